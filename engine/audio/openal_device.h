#pragma once
// Sound through OpenAL (Soft): the default output device, one context, a fixed pool of
// sources (one per voice slot) and one buffer per clip, uploaded the first time the clip is
// played and freed once the clip itself is gone. Voices play unattenuated at the listener
// (a 2D game has no positional sound).
//
// Only one OpenAlDevice may exist at a time (the OpenAL context is process-wide).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_device.h"
#include "engine/audio/voice_slots.h"

namespace vt::audio {

// The device or its context could not be created; what() says which step failed.
class AudioDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OpenAlDevice final : public AudioDevice {
 public:
  // Opens the default device. Throws AudioDeviceError if there is none, if it cannot be
  // set up, or if another OpenAlDevice is alive.
  OpenAlDevice();
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  VoiceId play(const ClipPtr& clip, const VoiceParams& params) override;
  void stop(VoiceId id) override;
  void stopAll() override;
  bool isPlaying(VoiceId id) const override;
  void setVolume(VoiceId id, float volume) override;
  void setPitch(VoiceId id, float pitch) override;
  void setLoop(VoiceId id, bool loop) override;
  void setListenerGain(float gain) override;
  float listenerGain() const override { return listenerGain_; }
  void pauseAll(bool paused) override;
  bool paused() const override { return paused_; }
  // Reclaims sources whose voice has finished and drops buffers of clips nobody holds.
  void update(double dtSeconds) override;
  std::string_view backendName() const override { return "openal"; }

  // The output device's name as OpenAL reports it.
  const std::string& deviceName() const { return deviceName_; }
  // Clips currently uploaded: shows that replaying a clip reuses its buffer.
  std::size_t cachedBufferCount() const { return buffers_.size(); }
  std::size_t voiceCapacity() const { return voices_.capacity(); }

 private:
  struct Voice {
    ClipPtr clip;
  };
  struct CachedBuffer {
    std::weak_ptr<const Clip> clip;
    std::uint32_t buffer = 0;
  };

  // 0 when the clip could not be uploaded.
  std::uint32_t bufferFor(const ClipPtr& clip);
  void endVoice(std::uint32_t slot);
  int sourceState(std::uint32_t slot) const;

  struct Handles;
  std::unique_ptr<Handles> al_;
  std::string deviceName_;
  VoiceSlots<Voice> voices_;
  std::unordered_map<const Clip*, CachedBuffer> buffers_;
  float listenerGain_ = 1.0f;
  bool paused_ = false;
};

}  // namespace vt::audio
