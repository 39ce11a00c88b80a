#pragma once
// Every component type, static class and generated scene of the app, registered once.

#include "src/rope/levels/rope_scenes.h"

namespace vt {
class Engine;
}

namespace vt::app {

void registerAllTypes();
// Scenes made by code rather than files (placeholders until their content exists).
void registerGeneratedScenes(Engine& engine,
                             rope::LevelScope ropeScope = rope::LevelScope::EveryLevel);

}  // namespace vt::app
