#include "src/rope/levels/rope_scenes.h"

#include <memory>

#include "engine/core/engine.h"
#include "src/levels/file_stamps.h"
#include "src/levels/level_files.h"
#include "src/rope/levels/level_builder.h"

namespace vt::rope {

void registerRopeScenes(Engine& engine) {
  // Built from the files, again whenever one of them changes (F5 shows a designer's edit).
  std::filesystem::path assets = engine.scenes().assetDir();
  for (int scene = 1; scene <= 3; ++scene) {
    int first = scene * 30 - 29, last = scene * 30;
    std::string name = "AllLevelsNew_Gibbet " + std::to_string(scene);
    auto cached = vt::levels::CachedDocument::shared(
        assets.string() + "|" + name,
        [assets, first, last] {
          std::vector<std::filesystem::path> files;
          for (int n = first; n <= last; ++n)
            files.push_back(vt::levels::levelFilePath(assets, levels::kGame, n));
          return files;
        },
        [assets, first, last] { return levels::levelScene(assets, first, last); });
    engine.scenes().registerScene(name, [cached] { return cached->get(); });
  }
}

}  // namespace vt::rope
