#pragma once

namespace vt {
class Engine;
}

namespace vt::rope {

// Registers the three rope level scenes ("AllLevelsNew_Gibbet 1" … " 3") as generators from
// the level table, and the arrow, dot and ghost templates they use. Call once per engine,
// after the component types are registered.
void registerRopeScenes(Engine& engine);

}  // namespace vt::rope
