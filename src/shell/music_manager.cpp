/*
 * Creates a looping music source on an object kept across scene loads, and silences it through its
 * volume rather than by stopping it.
 */
#include "src/shell/music_manager.h"

#include "engine/core/game_object.h"
#include "src/core/global_value.h"

namespace vt {

void MusicManager::Awake() {
  if (instance) destroy(&gameObject());
}

void MusicManager::Start() {
  instance = this;
  dontDestroyOnLoad(&gameObject());
  AudioSource& source = gameObject().addComponent<AudioSource>();
  source.loop = true;
  source.music = true;
  source.playOnAwake = true;
  // This level holds only until the first Update(), which sets 1 or 0.
  source.volume = 0.5f;
  source.clip = gameMusic;
  audioSource = &source;
  source.play();
}

void MusicManager::Update() {
  if (audioSource) audioSource->setVolume(GlobalValue::isMusic ? 1.0f : 0.0f);
}

}  // namespace vt
