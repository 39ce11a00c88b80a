#pragma once
// Writes one key of the settings file the game keeps for the player (the window's size),
// keeping every other key as it stands.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace vt::app {

// Sets `key` to `value` in `file` (made, with its folder, when missing). The file is replaced
// whole through a temporary file, so a crash leaves the old or the new one. A file that is not
// a JSON object is left alone: false with `error` naming the file.
bool writeSettingsValue(const std::filesystem::path& file, const std::string& key,
                        const nlohmann::json& value, std::string& error);

}  // namespace vt::app
