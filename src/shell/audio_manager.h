#pragma once
// The slingshot game's audio bank: twelve outputs taken from the audio sources on its own
// object, in attached order. One bank lives for the whole run; later copies destroy themselves.
// The menu music plays only on the slingshot menus and tutorial, and only while "SOUND" is 1.

#include "engine/audio/components/audio_source.h"
#include "engine/core/ref.h"

namespace vt {

class AudioManager : public Component {
 public:
  static inline Ref<AudioManager> instance;
  static AudioManager* Instance() { return instance.get(); }

  Ref<AudioSource> audio;  // declared by the game, never assigned
  Ref<AudioSource> BGMusic, Nmusic, Dmusic, Smusic, LevClear, LevFail, ClickSound, SlingPull,
      GroundTap, WoodTap, bottleBottle, ballToBottle;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Scenes whose menu music the bank plays.
  static bool isMenuScene(const std::string& scene);
};

}  // namespace vt
