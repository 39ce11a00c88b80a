#include "src/rope/levels/rope_scenes.h"

#include "engine/core/engine.h"
#include "src/rope/levels/level_builder.h"

namespace vt::rope {

void registerRopeScenes(Engine& engine) {
  PrefabLibrary& prefabs = engine.scenes().prefabs();
  prefabs.add(levels::kArrowPrefab, levels::arrowPrefab());
  prefabs.add(levels::kTrajectoryDotPrefab, levels::trajectoryDotPrefab());
  prefabs.add(levels::kGhostPrefab, levels::ghostPrefab());
  engine.scenes().registerScene("AllLevelsNew_Gibbet 1", [] { return levels::levelScene(1, 30); });
  engine.scenes().registerScene("AllLevelsNew_Gibbet 2", [] { return levels::levelScene(31, 60); });
  engine.scenes().registerScene("AllLevelsNew_Gibbet 3", [] { return levels::levelScene(61, 90); });
}

}  // namespace vt::rope
