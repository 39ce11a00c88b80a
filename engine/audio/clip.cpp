#include "engine/audio/clip.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vt::audio {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

std::int16_t toPcm16(float value) {
  const float scaled = std::round(value * 32767.0f);
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return std::int16_t(scaled);
}

}  // namespace

Clip::Clip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("clip '" + name_ + "': " + std::to_string(channels_) +
                                " channels, only mono or stereo is supported");
  }
  if (sampleRate_ < kMinRate || sampleRate_ > kMaxRate) {
    throw std::invalid_argument("clip '" + name_ + "': sample rate " + std::to_string(sampleRate_) +
                                " Hz is outside 8000..192000");
  }
  if (samples_.size() % std::size_t(channels_) != 0) {
    throw std::invalid_argument("clip '" + name_ + "': " + std::to_string(samples_.size()) +
                                " samples is not a whole number of stereo frames");
  }
}

std::shared_ptr<const Clip> Clip::fromFloat(std::string name, int channels, int sampleRate,
                                            std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (!std::isfinite(samples[i])) {
      throw std::invalid_argument("clip '" + name + "': sample " + std::to_string(i) +
                                  " is not a finite number");
    }
    pcm[i] = toPcm16(samples[i]);
  }
  return std::make_shared<const Clip>(std::move(name), channels, sampleRate, std::move(pcm));
}

float Clip::sampleAt(std::size_t frame, int channel) const {
  assert(channel >= 0 && channel < channels_);
  assert(frame < frameCount());
  return float(samples_[frame * std::size_t(channels_) + std::size_t(channel)]) / 32768.0f;
}

}  // namespace vt::audio
