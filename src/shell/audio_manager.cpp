/*
 * Binds the audio sources on this object to named fields and keeps the menu music in step with the
 * active scene and the stored sound setting. Awake() decides which copy survives, Start() fills
 * the fields, and Update() does nothing until BGMusic is bound. Because Update() polls, a scene or
 * setting change needs no call to this class.
 */
#include "src/shell/audio_manager.h"

#include "engine/core/engine.h"
#include "src/core/scene_names.h"
#include "src/core/store_keys.h"

namespace vt {

void AudioManager::Awake() {
  if (instance && instance.get() != this) {
    destroy(&gameObject());
    return;
  }
  instance = this;
  dontDestroyOnLoad(&gameObject());
}

void AudioManager::Start() {
  std::vector<AudioSource*> outputs = gameObject().getComponents<AudioSource>();
  Ref<AudioSource>* fields[] = {&BGMusic,   &Nmusic,  &Dmusic,       &Smusic,
                                &LevClear,  &LevFail, &ClickSound,   &SlingPull,
                                &GroundTap, &WoodTap, &bottleBottle, &ballToBottle};
  // Position alone decides the binding: with three sources only BGMusic, Nmusic and Dmusic are set
  // and the rest are null. Inserting a source ahead of others shifts them all.
  for (size_t i = 0; i < std::size(fields); ++i)
    *fields[i] = i < outputs.size() ? outputs[i] : nullptr;
  // The menu music and the three world musics.
  for (Ref<AudioSource>* m : {&BGMusic, &Nmusic, &Dmusic, &Smusic})
    if (*m) (*m)->music = true;
  if (!BGMusic) return;
  if (store_keys::slingSound.read() != 1)
    BGMusic->stop();
  else if (!BGMusic->isPlaying())
    BGMusic->play();
}

bool AudioManager::isMenuScene(const std::string& scene) {
  return scene == scene_names::kSlingLevelSelect || scene == scene_names::kSlingMenu ||
         scene == scene_names::kSlingTutorial;
}

void AudioManager::Update() {
  if (!BGMusic) return;
  if (!isMenuScene(Engine::current()->scenes().activeSceneName())) {
    BGMusic->stop();
    return;
  }
  if (store_keys::slingSound.read() != 1) {
    BGMusic->stop();
    return;
  }
  if (!BGMusic->isPlaying()) BGMusic->play();
  for (Ref<AudioSource>* world : {&Nmusic, &Dmusic, &Smusic})
    if (*world) (*world)->stop();
}

}  // namespace vt
