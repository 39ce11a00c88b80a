#pragma once
// The rewarded-video hand-shake state and the ad popups the round reads.

#include "src/sling/ads/ad_script.h"
#include "src/sling/ads/pop_up_manager.h"
