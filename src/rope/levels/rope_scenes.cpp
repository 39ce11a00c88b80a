#include "src/rope/levels/rope_scenes.h"

#include "engine/core/engine.h"
#include "src/rope/levels/level_builder.h"

namespace vt::rope {

namespace {
// The table never changes while the process runs, so each scene is expanded once.
const nlohmann::json& sceneOf(int index) {
  static const nlohmann::json scenes[3] = {levels::levelScene(1, 30), levels::levelScene(31, 60),
                                           levels::levelScene(61, 90)};
  return scenes[index - 1];
}
}  // namespace

void registerRopeScenes(Engine& engine) {
  PrefabLibrary& prefabs = engine.scenes().prefabs();
  prefabs.add(levels::kArrowPrefab, levels::arrowPrefab());
  prefabs.add(levels::kTrajectoryDotPrefab, levels::trajectoryDotPrefab());
  prefabs.add(levels::kGhostPrefab, levels::ghostPrefab());
  engine.scenes().registerScene("AllLevelsNew_Gibbet 1", [] { return sceneOf(1); });
  engine.scenes().registerScene("AllLevelsNew_Gibbet 2", [] { return sceneOf(2); });
  engine.scenes().registerScene("AllLevelsNew_Gibbet 3", [] { return sceneOf(3); });
}

}  // namespace vt::rope
