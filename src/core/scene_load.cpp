/*
 * Passes a scene name to the current engine, if any.
 */
#include "src/core/scene_load.h"

#include "engine/core/engine.h"

namespace vt {

void loadScene(const std::string& name) {
  if (Engine* engine = Engine::current()) engine->scenes().loadScene(name);
}

}  // namespace vt
