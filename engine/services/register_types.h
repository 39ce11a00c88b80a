#pragma once

namespace vt {

// Registers the components of the services' own UI (house ad cards and banner, the toast,
// the rate popup's panel) under their prefab names, and the static classes "Ads" and
// "RatePopup" for the driver's call-static; idempotent.
void registerServiceTypes();

}  // namespace vt
