#include "src/rope/levels/rope_scenes.h"

#include <memory>

#include "engine/core/engine.h"
#include "src/core/store_keys.h"
#include "src/levels/file_stamps.h"
#include "src/levels/level_files.h"
#include "src/rope/levels/level_builder.h"
#include "src/rope/levels/scene_look.h"

namespace vt::rope {

namespace {
std::shared_ptr<vt::levels::CachedDocument> cachedScene(const std::filesystem::path& assets,
                                                        const std::string& name, int first,
                                                        int last, int only) {
  std::string key = assets.string() + "|" + name;
  if (only != 0) key += "|" + std::to_string(only);
  return vt::levels::CachedDocument::shared(
      key,
      [assets, first, last, only] {
        std::vector<std::filesystem::path> files;
        for (int n = first; n <= last; ++n)
          if (only == 0 || n == only)
            files.push_back(vt::levels::levelFilePath(assets, levels::kGame, n));
        files.push_back(levels::sceneLooksPath(assets));
        return files;
      },
      [assets, first, last, only] { return levels::levelScene(assets, first, last, only); });
}
}  // namespace

void registerRopeScenes(Engine& engine, LevelScope scope) {
  // Built from the files, again whenever one of them changes (F5 shows a designer's edit).
  std::filesystem::path assets = engine.scenes().assetDir();
  for (int scene = 1; scene <= 3; ++scene) {
    int first = scene * 30 - 29, last = scene * 30;
    std::string name = "AllLevelsNew_Gibbet " + std::to_string(scene);
    if (scope == LevelScope::EveryLevel) {
      // Looked up at each load, not held here: only the last few documents are kept.
      engine.scenes().registerSharedScene(name, [assets, name, first, last] {
        return cachedScene(assets, name, first, last, 0)->share();
      });
      continue;
    }
    engine.scenes().registerSharedScene(name, [assets, name, first, last] {
      // Out of range (nothing chosen yet): the first level, as the sequencer opens it.
      int chosen = store_keys::myChoosenLvl.read();
      if (chosen < first || chosen > last) chosen = first;
      return cachedScene(assets, name, first, last, chosen)->share();
    });
  }
}

}  // namespace vt::rope
