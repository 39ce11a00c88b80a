#pragma once
// A named piece of 16-bit PCM audio. Clips never change once made and are shared between
// every voice that plays them, so they are handed around as ClipPtr. A clip may make its
// samples on first use: its shape (channels, rate, length) is known at once, so what only
// needs the length (a silent device timing its voices) never pays for them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

  // A clip of `frames` frames whose samples `make` returns on first use (called once, from
  // whichever thread asks first; the others wait). Same validation as above. samples() throws
  // std::logic_error naming the clip when `make` returns another length, and passes on what
  // `make` throws (a later call tries again).
  using SampleMaker = std::function<std::vector<std::int16_t>()>;
  Clip(std::string name, int channels, int sampleRate, std::size_t frames, SampleMaker make);

  // Converts float samples (nominal range -1..1) to 16 bits; values outside are clamped.
  // Same validation as the constructor, and throws std::invalid_argument naming the clip and
  // the sample when a sample is NaN or infinite (a broken generator, never silently patched).
  static std::shared_ptr<const Clip> fromFloat(std::string name, int channels, int sampleRate,
                                               std::span<const float> samples);
  // The conversion fromFloat does, with the same check; `name` is for the message.
  static std::vector<std::int16_t> pcmFromFloat(const std::string& name,
                                                std::span<const float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frameCount() const { return frames_; }
  double durationSeconds() const { return double(frameCount()) / sampleRate_; }
  // Interleaved samples, made now if they are not yet.
  std::span<const std::int16_t> samples() const;
  // True once the samples exist (always for a clip made from samples).
  bool samplesReady() const;

  // Sample of `channel` at `frame` as a float in -1..1 (no bounds check beyond debug asserts).
  float sampleAt(std::size_t frame, int channel) const;

 private:
  void validate() const;
  std::string name_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  mutable SampleMaker make_;
  mutable std::once_flag made_;
  mutable std::vector<std::int16_t> samples_;
  mutable std::atomic<bool> ready_{false};
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace vt::audio
