/*
 * Maps the player's preferences to and from JSON keys in the settings. Both directions must spell
 * the keys alike: a name changed on one side alone would make a saved choice read back as its
 * default.
 */
#include "app/player_settings.h"

#include "app/settings_writer.h"

namespace vt::app {

PlayerPreferences preferencesFrom(const Settings& settings) {
  const nlohmann::json& v = settings.values;
  PlayerPreferences p;
  // A key missing from the settings keeps the struct's own default.
  p.soundVolume = v.value("soundVolume", p.soundVolume);
  p.music = v.value("music", p.music);
  p.fullscreen = v.value("fullscreen", p.fullscreen);
  p.reduceMotion = v.value("reduceMotion", p.reduceMotion);
  return p;
}

bool savePreferences(const std::filesystem::path& file, const PlayerPreferences& p,
                     std::string& error) {
  return writeSettingsValues(file,
                             {{"soundVolume", p.soundVolume},
                              {"music", p.music},
                              {"fullscreen", p.fullscreen},
                              {"reduceMotion", p.reduceMotion}},
                             error);
}

}  // namespace vt::app
