#pragma once

namespace vt::ads {

// Registers VeltraneShareAndRate, ShareAndRate and Notify under their scene names; idempotent.
void registerAdsTypes();

}  // namespace vt::ads
