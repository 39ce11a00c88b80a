#include "app/player_settings.h"

#include <fstream>
#include <system_error>

#include "engine/core/reader_error.h"

namespace vt::app {

PlayerPreferences preferencesFrom(const Settings& settings) {
  const nlohmann::json& v = settings.values;
  PlayerPreferences p;
  p.soundVolume = v.value("soundVolume", p.soundVolume);
  p.music = v.value("music", p.music);
  p.fullscreen = v.value("fullscreen", p.fullscreen);
  p.reduceMotion = v.value("reduceMotion", p.reduceMotion);
  return p;
}

bool savePreferences(const std::filesystem::path& file, const PlayerPreferences& p,
                     std::string& error) {
  namespace fs = std::filesystem;
  const std::string name = file.string();
  nlohmann::json doc = nlohmann::json::object();
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    doc = nlohmann::json::parse(in, nullptr, false);
    // The file was checked at start; one broken since is not overwritten blindly.
    if (doc.is_discarded() || !doc.is_object()) {
      error =
          readerErrorText(name, "", "no longer holds a JSON object; the choices were not saved");
      return false;
    }
  }
  doc["soundVolume"] = p.soundVolume;
  doc["music"] = p.music;
  doc["fullscreen"] = p.fullscreen;
  doc["reduceMotion"] = p.reduceMotion;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out.flush()) {
      error = readerErrorText(name, "", "cannot be written");
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = readerErrorText(name, "", "cannot be replaced: " + ec.message());
    return false;
  }
  return true;
}

}  // namespace vt::app
