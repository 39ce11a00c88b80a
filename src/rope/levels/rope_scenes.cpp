#include "src/rope/levels/rope_scenes.h"

#include "engine/core/engine.h"
#include "src/rope/levels/level_builder.h"

namespace vt::rope {

void registerRopeScenes(Engine& engine) {
  // Read from the files at every load, so a designer's edit shows on the next load (F5).
  std::filesystem::path assets = engine.scenes().assetDir();
  for (int scene = 1; scene <= 3; ++scene)
    engine.scenes().registerScene("AllLevelsNew_Gibbet " + std::to_string(scene), [assets, scene] {
      return levels::levelScene(assets, scene * 30 - 29, scene * 30);
    });
}

}  // namespace vt::rope
