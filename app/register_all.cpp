#include "app/register_all.h"

#include "engine/core/engine.h"
#include "src/core/register_types.h"
#include "src/text/register_types.h"
#include "engine/audio/register_types.h"
#include "engine/tween/register_types.h"
#include "src/shell/register_types.h"

namespace vt::app {

void registerAllTypes() {
  registerCoreGameTypes();
  text::registerTextTypes();
  registerTweenTypes();
  registerAudioTypes();
  registerShellTypes();
}

void registerGeneratedScenes(Engine&) {}

}  // namespace vt::app
