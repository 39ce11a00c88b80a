#pragma once
// The look of each rope level scene: which backdrop and ground prefabs it places, read from
// assets/levels/rope/scenes.json, so each scene of levels can have its own landscape:
//   {"looks": [{"scene": 2, "background": "rope/BackgroundDusk", "ground": "rope/GroundDusk"}]}
// A scene without an entry (or without the file) keeps the first scene's daylight look.

#include <filesystem>
#include <string>

namespace vt::rope::levels {

inline constexpr const char* kLooksFileLabel = "levels/rope/scenes.json";

struct SceneLook {
  std::string background = "rope/Background";
  std::string ground = "rope/Ground";
};

std::filesystem::path sceneLooksPath(const std::filesystem::path& assetDir);
// The look of level scene `scene` (1, 2, 3). Throws levels::FileError naming the file and the
// entry at fault.
SceneLook sceneLook(const std::filesystem::path& assetDir, int scene);

}  // namespace vt::rope::levels
