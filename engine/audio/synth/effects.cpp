#include "engine/audio/synth/effects.h"

#include <algorithm>
#include <array>

#include "engine/audio/synth/dsp.h"

namespace vt::audio::synth {

namespace {

constexpr std::size_t kCombCount = 5;

// Damped feedback combs in parallel: the body of the tail. All five run in one loop so their
// independent feedback chains overlap in the CPU instead of waiting on each other.
class CombBank {
 public:
  CombBank(const std::array<std::size_t, kCombCount>& lengths, float feedback, float damping)
      : feedback_(feedback), damping_(damping) {
    for (std::size_t c = 0; c < kCombCount; ++c)
      lines_[c].assign(std::max<std::size_t>(lengths[c], 1), 0.0f);
  }
  // Adds the bank's output for `count` input samples to `out`.
  void addTo(const float* input, float* out, std::size_t count) {
    std::array<float*, kCombCount> line;
    std::array<std::size_t, kCombCount> length;
    for (std::size_t c = 0; c < kCombCount; ++c) {
      line[c] = lines_[c].data();
      length[c] = lines_[c].size();
    }
    std::array<std::size_t, kCombCount> index = index_;
    std::array<float, kCombCount> filtered = filtered_;
    for (std::size_t i = 0; i < count; ++i) {
      float sum = 0.0f;
      for (std::size_t c = 0; c < kCombCount; ++c) {
        const float delayed = line[c][index[c]];
        filtered[c] = delayed * (1.0f - damping_) + filtered[c] * damping_;
        line[c][index[c]] = input[i] + filtered[c] * feedback_;
        if (++index[c] == length[c]) index[c] = 0;
        sum += delayed;
      }
      out[i] += sum;
    }
    index_ = index;
    filtered_ = filtered;
  }

 private:
  std::array<std::vector<float>, kCombCount> lines_;
  std::array<std::size_t, kCombCount> index_{};
  std::array<float, kCombCount> filtered_{};
  float feedback_;
  float damping_;
};

// Schroeder allpass: thickens the echo density without colouring the tone.
class Allpass {
 public:
  explicit Allpass(std::size_t length) : buffer_(std::max<std::size_t>(length, 1), 0.0f) {}
  void processInPlace(float* samples, std::size_t count) {
    float* line = buffer_.data();
    const std::size_t length = buffer_.size();
    std::size_t index = index_;
    for (std::size_t i = 0; i < count; ++i) {
      const float delayed = line[index];
      line[index] = samples[i] + delayed * 0.5f;
      if (++index == length) index = 0;
      samples[i] = delayed - samples[i];
    }
    index_ = index;
  }

 private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
};

class ReverbChannel {
 public:
  ReverbChannel(int sampleRate, const ReverbSettings& settings, std::size_t spread)
      : combs_(combLengths(sampleRate, spread),
               0.7f + 0.28f * std::clamp(settings.roomSize, 0.0f, 1.0f),
               std::clamp(settings.damping, 0.0f, 0.95f)) {
    constexpr std::array<std::size_t, 2> kAllpasses{556, 341};
    for (std::size_t length : kAllpasses) {
      allpasses_.emplace_back(std::size_t(double(length + spread) * sampleRate / 44100.0));
    }
  }

  // Adds the reverb of `input` times `gain` to `out`. The last `warmUp` samples of the input
  // run through first, unheard, so a loop's tail is already ringing at its start. Runs filter
  // by filter over the whole buffer: far quicker than sample by sample through all of them.
  void addTo(const Signal& input, std::size_t warmUp, float gain, Signal& out) {
    Signal warm(warmUp, 0.0f);
    Signal wet(input.size(), 0.0f);
    const float* warmInput = input.data() + (input.size() - warmUp);
    combs_.addTo(warmInput, warm.data(), warmUp);
    combs_.addTo(input.data(), wet.data(), input.size());
    for (Allpass& allpass : allpasses_) {
      allpass.processInPlace(warm.data(), warm.size());
      allpass.processInPlace(wet.data(), wet.size());
    }
    for (std::size_t i = 0; i < out.size() && i < wet.size(); ++i) out[i] += wet[i] * gain;
  }

 private:
  // Mutually prime delay lengths (in samples at 44.1 kHz) keep the tail free of flutter.
  static std::array<std::size_t, kCombCount> combLengths(int sampleRate, std::size_t spread) {
    constexpr std::array<std::size_t, kCombCount> kCombs{1116, 1188, 1277, 1356, 1491};
    std::array<std::size_t, kCombCount> lengths{};
    for (std::size_t c = 0; c < kCombCount; ++c) {
      lengths[c] = std::size_t(double(kCombs[c] + spread) * sampleRate / 44100.0);
    }
    return lengths;
  }

  CombBank combs_;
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
  const std::size_t warmUp =
      wrap ? std::min(input.size(), toSamples(kWarmUpSeconds, sampleRate)) : 0;
  // The comb bank sums five taps; scale so `wet` means roughly the tail's level.
  const float gain = settings.wet * 0.14f;
  ReverbChannel(sampleRate, settings, 0).addTo(input, warmUp, gain, left);
  ReverbChannel(sampleRate, settings, 23).addTo(input, warmUp, gain, right);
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
