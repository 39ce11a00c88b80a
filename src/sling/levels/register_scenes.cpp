#include <memory>

#include "engine/core/engine.h"
#include "src/levels/file_stamps.h"
#include "src/levels/level_files.h"
#include "src/sling/levels/level_scene.h"
#include "src/sling/register_types.h"

namespace vt::sling {

void registerSlingScenes(Engine& engine) {
  // One scene per level file present at start, built again whenever its file changes (F5).
  std::filesystem::path assets = engine.scenes().assetDir();
  for (int level : levels::levelNumbers(assets)) {
    std::string name = "LEVEL" + std::to_string(level);
    // Looked up at each load, not held here: only the last few levels' documents are kept.
    engine.scenes().registerSharedScene(name, [assets, level, name] {
      return vt::levels::CachedDocument::shared(
                 assets.string() + "|" + name,
                 [assets, level] {
                   return std::vector{vt::levels::levelFilePath(assets, levels::kGame, level)};
                 },
                 [assets, level] {
                   return levels::buildLevelScene(levels::loadLevel(assets, level));
                 })
          ->share();
    });
  }
}

}  // namespace vt::sling
