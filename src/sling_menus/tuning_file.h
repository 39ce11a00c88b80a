#pragma once
// Reads the remote tuning file (one JSON object) into a GameConfig. A key that is present with
// a value of the right type and range replaces the default; a missing key keeps it; a wrong
// type or an out-of-range value (negative gaps or counts, numbers beyond an int) keeps it too
// and is reported naming the key. Unknown keys are ignored, so the file may grow.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/game_config.h"

namespace vt::sling_menus {

struct TuningFileRead {
  std::optional<GameConfig> config;   // empty: the body is unusable, nothing may change
  std::string error;                  // why it is unusable
  std::vector<std::string> problems;  // keys that kept their default, one message each
};

TuningFileRead readTuningFile(std::string_view body);

}  // namespace vt::sling_menus
