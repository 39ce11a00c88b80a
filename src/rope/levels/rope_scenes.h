#pragma once

namespace vt {
class Engine;
}

namespace vt::rope {

// Registers the three rope level scenes ("AllLevelsNew_Gibbet 1" … " 3"), built from the level
// files of the engine's asset folder whenever they load. Call once per engine, after the
// component types are registered.
void registerRopeScenes(Engine& engine);

}  // namespace vt::rope
