#include "app/register_all.h"

#include "engine/core/engine.h"
#include "src/core/register_types.h"

namespace vt::app {

void registerAllTypes() {
  registerCoreGameTypes();
}

void registerGeneratedScenes(Engine&) {}

}  // namespace vt::app
