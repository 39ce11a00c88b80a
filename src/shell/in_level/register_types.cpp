/*
 * Registers the in-level components by name, after the shell's and the sling game's own types. It
 * keeps no state of its own.
 */
#include "src/shell/in_level/register_types.h"

#include "engine/core/type_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/shell/in_level/countdowns.h"
#include "src/shell/in_level/loading_manager_replay.h"
#include "src/shell/register_types.h"
#include "src/sling/game_manager.h"
#include "src/sling/register_types.h"

namespace vt {

void registerShellInLevelTypes() {
  registerShellTypes();
  sling::registerSlingTypes();
  registerType<CountDown>("CountDown", [](TypeBuilder<CountDown>& t) {
    t.field("timeLeft", &CountDown::timeLeft)
        .field("countdown", &CountDown::countdown)
        .field("gm", &CountDown::gm);
  });
  registerType<RadialProgress>("RadialProgress", [](TypeBuilder<RadialProgress>& t) {
    t.field("LoadingBar", &RadialProgress::LoadingBar)
        .field("currentValue", &RadialProgress::currentValue)
        .field("speed", &RadialProgress::speed)
        .field("gm", &RadialProgress::gm);
  });
  // The base link points at loadingmanager, which registerShellTypes() has already registered by
  // now. The replay screen adds no fields, so scenename, the bar and the text are described only
  // on the base.
  registerType<loadingmanager_replay>(
      "loadingmanager_replay",
      [](TypeBuilder<loadingmanager_replay>& t) { t.base<loadingmanager>(); });
}

}  // namespace vt
