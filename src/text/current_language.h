#pragma once
// The device's language at this moment, as one of the fourteen (or Unlisted).

#include "src/text/language.h"

namespace vt::text {

// Asks the device afresh on every call (the `--lang` override first, then the platform).
Language currentLanguage();

}  // namespace vt::text
