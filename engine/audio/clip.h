#pragma once
// A named piece of 16-bit PCM audio. Clips never change once made and are shared between
// every voice that plays them, so they are handed around as ClipPtr.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vt::audio {

class Clip {
 public:
  // `samples` is interleaved (L R L R ... for stereo). Throws std::invalid_argument naming the
  // clip when channels is not 1 or 2, the rate is outside 8000..192000 Hz, or the sample
  // count is not a whole number of frames.
  Clip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  // Converts float samples (nominal range -1..1) to 16 bits; values outside are clamped.
  // Same validation as the constructor, and throws std::invalid_argument naming the clip and
  // the sample when a sample is NaN or infinite (a broken generator, never silently patched).
  static std::shared_ptr<const Clip> fromFloat(std::string name, int channels, int sampleRate,
                                               std::span<const float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frameCount() const { return samples_.size() / std::size_t(channels_); }
  double durationSeconds() const { return double(frameCount()) / sampleRate_; }
  std::span<const std::int16_t> samples() const { return samples_; }

  // Sample of `channel` at `frame` as a float in -1..1 (no bounds check beyond debug asserts).
  float sampleAt(std::size_t frame, int channel) const;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace vt::audio
