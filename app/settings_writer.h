#pragma once
// Writes keys of the settings file the game keeps for the player (the window's size, the
// player's choices), keeping every other key as it stands.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace vt::app {

// Sets every key of the object `values` in `file` (made, with its folder, when missing). The
// file is replaced whole through a temporary file, so a crash leaves the old or the new one. A
// file that cannot be read or is not a JSON object is left alone: false with `error` naming it.
bool writeSettingsValues(const std::filesystem::path& file, const nlohmann::json& values,
                         std::string& error);

inline bool writeSettingsValue(const std::filesystem::path& file, const std::string& key,
                               const nlohmann::json& value, std::string& error) {
  return writeSettingsValues(file, nlohmann::json{{key, value}}, error);
}

}  // namespace vt::app
