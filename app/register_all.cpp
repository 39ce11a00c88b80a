#include "app/register_all.h"

#include "engine/core/engine.h"
#include "src/core/register_types.h"
#include "src/text/register_types.h"
#if VT_HAS_VT_TWEEN
#include "engine/tween/register_types.h"
#endif

namespace vt::app {

void registerAllTypes() {
  registerCoreGameTypes();
  text::registerTextTypes();
#if VT_HAS_VT_TWEEN
  registerTweenTypes();
#endif
}

void registerGeneratedScenes(Engine&) {}

}  // namespace vt::app
