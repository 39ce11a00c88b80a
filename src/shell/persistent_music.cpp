/*
 * Keeps menu sound objects alive across scene loads, using a static instance to turn away
 * duplicates.
 */
#include "src/shell/persistent_music.h"

#include "engine/core/engine.h"

namespace vt {

void musicscript::Start() {
  dontDestroyOnLoad(&gameObject());
  if (instance)
    destroy(&gameObject());
  else
    instance = &gameObject();
}

bool musicscript::isRopeLevelScene(const std::string& scene) {
  return scene.starts_with("AllLevelsNew_Gibbet");
}

void musicscript::Update() {
  // scenenameget takes the name stored one update earlier, so the object goes away on the update
  // after the one that first saw the level scene.
  scenenameget = scene_name;
  scene_name = Engine::current()->scenes().activeSceneName();
  if (isRopeLevelScene(scenenameget)) {
    if (ad) ad->setVolume(0);
    destroy(&gameObject());
  }
}

void BGSoundScript::Awake() {
  if (instance && instance.get() != this) {
    destroy(&gameObject());
    return;
  }
  instance = this;
  dontDestroyOnLoad(&gameObject());
}

}  // namespace vt
