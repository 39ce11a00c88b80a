#pragma once
// The backend for headless runs and machines without sound output: nothing is heard, but
// voices start, run for their clip's duration / pitch of update() time and end exactly as
// they would on the OpenAL backend, so game logic that waits on isPlaying behaves the same.

#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/audio/voice_slots.h"

namespace vt::audio {

class SilentDevice final : public AudioDevice {
 public:
  SilentDevice() = default;

  VoiceId play(const ClipPtr& clip, const VoiceParams& params) override;
  void stop(VoiceId id) override;
  void stopAll() override;
  bool isPlaying(VoiceId id) const override;
  void setVolume(VoiceId id, float volume) override;
  void setPitch(VoiceId id, float pitch) override;
  void setLoop(VoiceId id, bool loop) override;
  void setListenerGain(float gain) override;
  float listenerGain() const override { return listenerGain_; }
  void pauseAll(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  // Advances every voice by dtSeconds * its pitch; nothing moves while paused.
  void update(double dtSeconds) override;
  std::string_view backendName() const override { return "silent"; }

  // Seconds into its clip the voice has reached (looping voices wrap), 0 for stale ids.
  double playbackPosition(VoiceId id) const;
  // The voice's current (clamped) volume, 0 for stale ids: lets tests see setter effects.
  float voiceVolume(VoiceId id) const;

 private:
  struct Voice {
    ClipPtr clip;
    double position = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
  };

  VoiceSlots<Voice> voices_{kMaxVoices};
  float listenerGain_ = 1.0f;
  bool paused_ = false;
};

}  // namespace vt::audio
