#pragma once
// Every component type, static class and generated scene of the app, registered once.

namespace vt {
class Engine;
}

namespace vt::app {

void registerAllTypes();
// Scenes made by code rather than files (placeholders until their content exists).
void registerGeneratedScenes(Engine& engine);

}  // namespace vt::app
