/*
 * Passes each frame's unscaled time step to Ads::update().
 */
#include "engine/services/ad_system.h"

#include "engine/core/engine.h"
#include "engine/services/ads.h"

namespace vt {

void AdSystem::onUpdate(Engine& engine) {
  Ads::update(engine.time().unscaledDeltaTime);
}

}  // namespace vt
