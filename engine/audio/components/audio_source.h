#pragma once
// A sound output on an object: one clip with volume, pitch, looping and mute, started now,
// after a delay of game time, or as overlapping one-shots. Disabling the component or its
// object stops it; enabling it again replays a play-on-awake source.

#include <vector>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/audio/voice.h"
#include "engine/core/component.h"

namespace vt {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // Music plays silent while the player has music off (PlayerPreferences::music).
  bool music = false;

  void play();
  // Starts after `delay` seconds of game time (a stopped clock holds it).
  void playDelayed(float delay);
  // Plays `oneShot` over whatever this source plays, at volume × `volumeScale`.
  void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;
  // The device voice of the clip playing (not of one-shots); empty when none.
  audio::VoiceId voiceId() const { return voice_; }

  // Setters that also reach the voice already playing.
  void setVolume(float v);
  void setPitch(float p);
  void setLoop(bool l);
  void setMute(bool m);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float effectiveVolume(float scale = 1.0f) const;
  void applyToVoices();
  audio::VoiceId voice_;
  std::vector<std::pair<audio::VoiceId, float>> oneShots_;  // voice and its volume scale
  double delayedUntil_ = -1;                                // game time of a pending start
};

}  // namespace vt
