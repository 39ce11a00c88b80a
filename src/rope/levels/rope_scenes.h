#pragma once

namespace vt {
class Engine;
}

namespace vt::rope {

// What a rope level scene holds: every level of its range (the game, which moves on to the
// next level inside the scene), or only the level chosen in the store when the scene opens
// (plays of one level: the solvers, the level checks). The chosen level is built exactly as
// in the full scene, so a play of it goes the same way.
enum class LevelScope { EveryLevel, ChosenLevel };

// Registers the three rope level scenes ("AllLevelsNew_Gibbet 1" … " 3"), built from the level
// files of the engine's asset folder whenever they load. Call once per engine, after the
// component types are registered.
void registerRopeScenes(Engine& engine, LevelScope scope = LevelScope::EveryLevel);

}  // namespace vt::rope
