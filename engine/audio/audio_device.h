#pragma once
// What the engine's audio components talk to: start voices from shared clips, adjust or stop
// them by id, set the master (listener) volume, pause everything while the app is in the
// background. Delayed starts are the caller's job (they run on game time).
//
// Main thread only. One device per process; it owns its voices, and each voice keeps its
// clip alive until it ends.

#include <memory>
#include <string_view>

#include "engine/audio/clip.h"
#include "engine/audio/voice.h"

namespace vt::audio {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts `clip` now (or, while paused, as soon as pauseAll(false) is called). Returns an
  // invalid id for a null or empty clip, or when every voice is a loop (see kMaxVoices).
  virtual VoiceId play(const ClipPtr& clip, const VoiceParams& params) = 0;

  // Ends the voice at once. Stale ids are ignored.
  virtual void stop(VoiceId id) = 0;
  virtual void stopAll() = 0;

  // True from play() until the voice is stopped or, if it does not loop, until its clip's
  // duration / pitch of unpaused time has passed. Voices held by pauseAll still count.
  virtual bool isPlaying(VoiceId id) const = 0;

  // Changes a live voice; no effect on stale ids. Values are clamped as in VoiceParams.
  virtual void setVolume(VoiceId id, float volume) = 0;
  virtual void setPitch(VoiceId id, float pitch) = 0;
  virtual void setLoop(VoiceId id, bool loop) = 0;

  // Master volume over every voice, 0..1 (clamped). Starts at 1.
  virtual void setListenerGain(float gain) = 0;
  virtual float listenerGain() const = 0;

  // Holds (true) or resumes (false) every voice where it is.
  virtual void pauseAll(bool paused) = 0;
  virtual bool paused() const = 0;

  // Once per frame with the real time since the last call: ends finished voices and frees
  // what they held.
  virtual void update(double dtSeconds) = 0;

  // "openal" or "silent", for logs and tests.
  virtual std::string_view backendName() const = 0;
};

}  // namespace vt::audio
