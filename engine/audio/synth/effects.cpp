#include "engine/audio/synth/effects.h"

#include <algorithm>
#include <array>

#include "engine/audio/synth/dsp.h"

namespace vt::audio::synth {

namespace {

// Damped feedback comb: the body of the tail.
class Comb {
 public:
  Comb(std::size_t length, float feedback, float damping)
      : buffer_(std::max<std::size_t>(length, 1), 0.0f), feedback_(feedback), damping_(damping) {}
  float process(float input) {
    const float output = buffer_[index_];
    filtered_ = output * (1.0f - damping_) + filtered_ * damping_;
    buffer_[index_] = input + filtered_ * feedback_;
    if (++index_ == buffer_.size()) index_ = 0;
    return output;
  }

 private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
  float feedback_;
  float damping_;
  float filtered_ = 0.0f;
};

// Schroeder allpass: thickens the echo density without colouring the tone.
class Allpass {
 public:
  explicit Allpass(std::size_t length) : buffer_(std::max<std::size_t>(length, 1), 0.0f) {}
  float process(float input) {
    const float delayed = buffer_[index_];
    buffer_[index_] = input + delayed * 0.5f;
    if (++index_ == buffer_.size()) index_ = 0;
    return delayed - input;
  }

 private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
};

class ReverbChannel {
 public:
  ReverbChannel(int sampleRate, const ReverbSettings& settings, std::size_t spread) {
    // Mutually prime delay lengths (in samples at 44.1 kHz) keep the tail free of flutter.
    constexpr std::array<std::size_t, 5> kCombs{1116, 1188, 1277, 1356, 1491};
    constexpr std::array<std::size_t, 2> kAllpasses{556, 341};
    const double scale = sampleRate / 44100.0;
    const float feedback = 0.7f + 0.28f * std::clamp(settings.roomSize, 0.0f, 1.0f);
    for (std::size_t length : kCombs) {
      combs_.emplace_back(std::size_t(double(length + spread) * scale), feedback,
                          std::clamp(settings.damping, 0.0f, 0.95f));
    }
    for (std::size_t length : kAllpasses) {
      allpasses_.emplace_back(std::size_t(double(length + spread) * scale));
    }
  }
  float process(float input) {
    float sum = 0.0f;
    for (Comb& comb : combs_) sum += comb.process(input);
    for (Allpass& allpass : allpasses_) sum = allpass.process(sum);
    return sum;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
};

// Longer than any tail these effects ring for (-60 dB); wrapped runs warm up over this much of
// the loop's end.
constexpr double kWarmUpSeconds = 4.0;

// Runs `body(i, write)` over every index. When wrapping, the loop's last few seconds run first
// without writing, so the tail they leave is already sounding at index 0.
template <class Body>
void runPasses(std::size_t length, bool wrap, int sampleRate, Body body) {
  if (wrap) {
    const std::size_t warmUp = std::min(length, toSamples(kWarmUpSeconds, sampleRate));
    for (std::size_t i = length - warmUp; i < length; ++i) body(i, false);
  }
  for (std::size_t i = 0; i < length; ++i) body(i, true);
}

}  // namespace

void addReverb(const Signal& input, Signal& left, Signal& right, int sampleRate,
               const ReverbSettings& settings, bool wrap) {
  ReverbChannel leftChannel(sampleRate, settings, 0);
  ReverbChannel rightChannel(sampleRate, settings, 23);
  // The comb bank sums five taps; scale so `wet` means roughly the tail's level.
  const float gain = settings.wet * 0.14f;
  runPasses(input.size(), wrap, sampleRate, [&](std::size_t i, bool write) {
    const float l = leftChannel.process(input[i]);
    const float r = rightChannel.process(input[i]);
    if (!write) return;
    left[i] += l * gain;
    right[i] += r * gain;
  });
}

void addEcho(const Signal& input, Signal& left, Signal& right, int sampleRate,
             const EchoSettings& settings, bool wrap) {
  const std::size_t delay = std::max<std::size_t>(1, toSamples(settings.delaySeconds, sampleRate));
  std::vector<float> line(delay, 0.0f);
  std::size_t index = 0;
  OnePole tone;
  tone.setCutoff(settings.toneHz, sampleRate);
  Signal repeats(input.size(), 0.0f);
  runPasses(input.size(), wrap, sampleRate, [&](std::size_t i, bool write) {
    const float delayed = line[index];
    line[index] = tone.lowpass(input[i] + delayed * settings.feedback);
    if (++index == delay) index = 0;
    if (write) repeats[i] = delayed;
  });
  // The right side hears the repeats half a delay later, for width.
  const std::size_t offset = std::min(delay / 2, input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    left[i] += repeats[i] * settings.wet;
    if (i >= offset) {
      right[i] += repeats[i - offset] * settings.wet;
    } else if (wrap) {
      right[i] += repeats[input.size() + i - offset] * settings.wet;
    }
  }
}

}  // namespace vt::audio::synth
