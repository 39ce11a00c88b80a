#pragma once
// The player's choices (sound volume, music, fullscreen, reduce motion) live in the settings
// file next to the app's other settings: the --settings file, else settings.json in the data
// folder. They are read at start and written back, other keys kept, whenever they change.

#include <filesystem>
#include <string>

#include "app/settings.h"
#include "engine/core/preferences.h"

namespace vt::app {

inline constexpr const char* kDataDirSettingsName = "settings.json";

PlayerPreferences preferencesFrom(const Settings& settings);

// Writes `preferences` into `file` (created when missing; its other keys kept), through a
// temporary file so a crash never leaves half a file. False with `error` naming the file.
bool savePreferences(const std::filesystem::path& file, const PlayerPreferences& preferences,
                     std::string& error);

}  // namespace vt::app
