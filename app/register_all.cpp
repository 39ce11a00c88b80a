/*
 * Fills the process-wide type registry with the engine's and the games' component types and static
 * classes, and gives an engine the scenes that are built by code. The two jobs have different
 * lifetimes: types are registered once per process, scenes on each call for the engine passed in.
 * Neither function calls the other.
 */
#include "app/register_all.h"

#include <mutex>

#include "engine/audio/register_types.h"
#include "engine/core/engine.h"
#include "engine/input/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/render/register_types.h"
#include "engine/services/register_types.h"
#include "engine/tween/register_types.h"
#include "engine/ui/register_types.h"
#include "src/ads/register_types.h"
#include "src/core/register_types.h"
#include "src/rope/levels/rope_scenes.h"
#include "src/rope/register_types.h"
#include "src/shell/in_level/register_types.h"
#include "src/shell/register_types.h"
#include "src/sling/register_types.h"
#include "src/sling_menus/register_types.h"
#include "src/sling_menus/tuning_download.h"
#include "src/text/register_types.h"

namespace vt::app {

namespace {
void registerEverything() {
  registerPhysicsTypes();
  registerRenderTypes();
  registerUiTypes();
  registerServiceTypes();
  registerInputTypes();
  registerAudioTypes();
  registerTweenTypes();
  registerCoreGameTypes();
  text::registerTextTypes();
  registerShellTypes();
  rope::registerRopeTypes();
  sling::registerSlingTypes();
  ads::registerAdsTypes();
  sling_menus::registerTuningDownloadStatics();
  sling_menus::registerSlingMenuTypes();
  registerShellInLevelTypes();
}

}  // namespace

void registerAllTypes() {
  // The registry is process-wide and keeps what it was given: the solvers start an engine per
  // play, and registering again would only look every name up once more.
  static std::once_flag once;
  // A second thread calling meanwhile waits here until the registration is done. If it throws, the
  // flag stays unset and the next call runs it again.
  std::call_once(once, registerEverything);
}

// No once flag here, since scenes belong to one engine. The scope narrows the rope scenes only.
void registerGeneratedScenes(Engine& engine, rope::LevelScope ropeScope) {
  rope::registerRopeScenes(engine, ropeScope);
  sling::registerSlingScenes(engine);
}

}  // namespace vt::app
