#pragma once
// How the rope menus open a scene through the scene loader.

#include <string>

namespace vt::rope {

void loadThroughSceneLoader(const std::string& scene);

}  // namespace vt::rope
