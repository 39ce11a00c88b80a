/*
 * Hands a scene name to the current engine's scene loader; without an engine it does nothing.
 */
#include "src/rope/menu/scene_open.h"

#include "engine/core/engine.h"

namespace vt::rope {

void loadThroughSceneLoader(const std::string& scene) {
  if (Engine* engine = Engine::current()) engine->scenes().loadScene(scene);
}

}  // namespace vt::rope
