#include "engine/core/engine.h"
#include "src/sling/levels/level_scene.h"
#include "src/sling/register_types.h"

namespace vt::sling {

void registerSlingScenes(Engine& engine) {
  // One scene per level file present at start, read again at every load (F5 shows an edit).
  std::filesystem::path assets = engine.scenes().assetDir();
  for (int level : levels::levelNumbers(assets))
    engine.scenes().registerScene("LEVEL" + std::to_string(level), [assets, level] {
      return levels::buildLevelScene(levels::loadLevel(assets, level));
    });
}

}  // namespace vt::sling
