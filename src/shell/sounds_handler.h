#pragma once
// The jingle player: a music output and two effect outputs with clip lists, muted by two
// static switches.

#include <vector>

#include "engine/audio/components/audio_source.h"
#include "engine/core/ref.h"

namespace vt {

class SoundsHandler : public Component {
 public:
  static inline Ref<SoundsHandler> Instance;
  static inline bool ismutemusic = false;
  static inline bool ismutesound = false;

  Ref<AudioSource> MusicSource, AudioSource1, AudioSource2;
  std::vector<AudioClipRef> music_clips, source1clips, source2clips;
  bool PlayMusicDefault = true;
  bool PlayMusicLoop = true;
  float bgMusicDelay = 0;

  void Awake() override;
  void PlaySource1Clip(int clipindex, float delayy);
  void PlaySource2Clip(int clipindex, float delayy);
  void PlayMusic(bool sloop, float _delay);
  void StopMusic();
  void EnableSounds();
  void DisableSounds();
  void EnableMusic();
  void DisableMusic();
};

}  // namespace vt
