#include "app/scene_reload.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"

namespace vt::app {

bool reloadActiveScene(Engine& engine) {
  std::string scene = engine.scenes().activeSceneName();
  if (scene.empty()) return false;
  // The rope level scenes open on the chosen level; the one showing is the one to keep.
  int level = rope::LevelsHandler_Gibbet::level;
  if (rope::LevelsHandler_Gibbet::levelSceneFor(level) == scene)
    store_keys::myChoosenLvl.write(level);
  engine.scenes().prefabs().forgetFiles();
  bool accepted = engine.scenes().loadScene(scene);
  if (accepted) logInfo("scene", "reloaded '{}' from disk", scene);
  return accepted;
}

}  // namespace vt::app
