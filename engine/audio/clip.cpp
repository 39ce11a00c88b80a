/*
 * Holds 16-bit samples that are either given at construction or made by a callback on the first
 * call to samples(). Both constructors put the shape through the same checks, so a clip that
 * exists has one or two channels and a rate within range. Readers then go through ready_, which
 * tells whether samples_ can be read without entering the call_once. Float input is converted
 * first and then takes the path of given samples.
 */
#include "engine/audio/clip.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vt::audio {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// Clamps before the cast, which is undefined for a float beyond 16 bits: 1.2 scales to 39320.4 and
// ends at 32767.
std::int16_t toPcm16(float value) {
  const float scaled = std::round(value * 32767.0f);
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return std::int16_t(scaled);
}

}  // namespace

// frames_ is worked out before validate() runs, so its initializer tests the channels itself to
// avoid dividing by zero.
Clip::Clip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(channels == 1 || channels == 2 ? samples.size() / std::size_t(channels) : 0),
      samples_(std::move(samples)),
      ready_(true) {
  validate();
  if (samples_.size() % std::size_t(channels_) != 0) {
    throw std::invalid_argument("clip '" + name_ + "': " + std::to_string(samples_.size()) +
                                " samples is not a whole number of stereo frames");
  }
}

Clip::Clip(std::string name, int channels, int sampleRate, std::size_t frames, SampleMaker make)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      make_(std::move(make)) {
  validate();
  if (!make_) throw std::invalid_argument("clip '" + name_ + "': nothing makes its samples");
}

void Clip::validate() const {
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("clip '" + name_ + "': " + std::to_string(channels_) +
                                " channels, only mono or stereo is supported");
  }
  if (sampleRate_ < kMinRate || sampleRate_ > kMaxRate) {
    throw std::invalid_argument("clip '" + name_ + "': sample rate " + std::to_string(sampleRate_) +
                                " Hz is outside 8000..192000");
  }
}

// ready_ is set after samples_ is in place, so a thread that reads true also sees the finished
// vector. If make_ throws or the length is wrong, make_ stays and the call_once remains open for
// another try.
std::span<const std::int16_t> Clip::samples() const {
  if (!ready_.load(std::memory_order_acquire)) {
    std::call_once(made_, [this] {
      std::vector<std::int16_t> made = make_();
      if (made.size() != frames_ * std::size_t(channels_)) {
        throw std::logic_error("clip '" + name_ + "': made " + std::to_string(made.size()) +
                               " samples, its length is " +
                               std::to_string(frames_ * std::size_t(channels_)));
      }
      samples_ = std::move(made);
      make_ = nullptr;
      ready_.store(true, std::memory_order_release);
    });
  }
  return samples_;
}

bool Clip::samplesReady() const {
  return ready_.load(std::memory_order_acquire);
}

std::vector<std::int16_t> Clip::pcmFromFloat(const std::string& name,
                                             std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // NaN would fail both clamp comparisons in toPcm16 and reach the cast.
    if (!std::isfinite(samples[i])) {
      throw std::invalid_argument("clip '" + name + "': sample " + std::to_string(i) +
                                  " is not a finite number");
    }
    pcm[i] = toPcm16(samples[i]);
  }
  return pcm;
}

std::shared_ptr<const Clip> Clip::fromFloat(std::string name, int channels, int sampleRate,
                                            std::span<const float> samples) {
  std::vector<std::int16_t> pcm = pcmFromFloat(name, samples);
  return std::make_shared<const Clip>(std::move(name), channels, sampleRate, std::move(pcm));
}

float Clip::sampleAt(std::size_t frame, int channel) const {
  assert(channel >= 0 && channel < channels_);
  assert(frame < frameCount());
  // Stereo frame 3, channel 1 is index 3 * 2 + 1 = 7.
  return float(samples()[frame * std::size_t(channels_) + std::size_t(channel)]) / 32768.0f;
}

}  // namespace vt::audio
