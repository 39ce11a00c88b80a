#pragma once
// The rope game's persistent music player: the first one lives across scenes, later ones
// destroy themselves; its volume follows GlobalValue::isMusic every frame.

#include "engine/audio/components/audio_source.h"
#include "engine/core/ref.h"

namespace vt {

class MusicManager : public Component {
 public:
  static inline Ref<MusicManager> instance;
  AudioClipRef gameMusic;
  Ref<AudioSource> audioSource;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace vt
