/*
 * Answers the round's scene questions through handles and the current engine, tolerating either
 * being absent.
 */
#include "src/sling/scene_util.h"

#include "engine/core/engine.h"
#include "src/shell/scene_loader.h"

namespace vt::sling {

bool isShown(const ObjectRef& object) {
  GameObject* o = object.get();
  return o && o->activeSelf();
}

void setShown(const ObjectRef& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

const std::string& activeSceneName() {
  // Static because a reference to it is returned and has to outlive the call when no engine is
  // running.
  static const std::string kNone;
  Engine* engine = Engine::current();
  return engine ? engine->scenes().activeSceneName() : kNone;
}

void loadThroughLoader(const std::string& name) {
  SceneLoader::LoadAScene(name);
}

}  // namespace vt::sling
