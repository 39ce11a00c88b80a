/*
 * Reads the settings file as JSON and checks it against a fixed table of keys and their kinds.
 * Every key is checked before anything is stored in `out`. Then dataDir, language and windowSize
 * go into typed fields, and the whole document moves into `values` for later layers, which can
 * rely on the kinds. Each failure returns false with an error built from the file name, the key
 * and a message.
 */
#include "app/settings.h"

#include <fstream>
#include <system_error>

#include <map>
#include "engine/core/printable.h"
#include "engine/core/reader_error.h"

namespace vt::app {

namespace {
enum class Kind { String, Object, Bool, Fraction };
// A new setting must be listed here, or loadSettings refuses every file that contains it. A new
// Kind also needs a case in hasKind and in kindName.
const std::map<std::string, Kind>& knownKeys() {
  static const std::map<std::string, Kind> keys = {
      {"dataDir", Kind::String},
      {"language", Kind::String},
      {"tuningHost", Kind::String},
      {"adsBackend", Kind::String},
      {"servicesBackend", Kind::String},
      {"adUnitIds", Kind::Object},
      {"appPackageId", Kind::String},
      {"siblingPackageId", Kind::String},
      {"proPackageId", Kind::String},
      {"webStorePages", Kind::Object},
      {"analytics", Kind::Bool},
      {"windowSize", Kind::String},  // the window's last size, kept by the game
      {"presenter", Kind::String},   // how a window shows frames: software or accelerated
      // The player's choices (app/player_settings.h).
      {"soundVolume", Kind::Fraction},
      {"music", Kind::Bool},
      {"fullscreen", Kind::Bool},
      {"reduceMotion", Kind::Bool},
  };
  return keys;
}
bool hasKind(const nlohmann::json& v, Kind k) {
  switch (k) {
    case Kind::String:
      return v.is_string();
    case Kind::Object:
      return v.is_object();
    case Kind::Bool:
      return v.is_boolean();
    case Kind::Fraction:
      // Both ends count: 0 and 1 pass, 1.5 does not. is_number() comes first because get<double>()
      // throws on a string.
      return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
  }
  return false;
}
const char* kindName(Kind k) {
  switch (k) {
    case Kind::String:
      return "a string";
    case Kind::Object:
      return "an object";
    case Kind::Bool:
      return "true or false";
    case Kind::Fraction:
      return "a number from 0 to 1";
  }
  return "";
}
}  // namespace

bool loadSettings(const std::filesystem::path& file, Settings& out, std::string& error) {
  const std::string name = file.string();
  return guardReader(name, error, [&] {
    auto fail = [&](std::string_view key, std::string_view message) {
      error = readerErrorText(name, key, message);
      return false;
    };
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails later, when read, so it is told apart
    // here. With `ec` a missing file does not throw but falls through to the open check.
    if (std::filesystem::is_directory(file, ec)) return fail("", "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("", "cannot be read");
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception&) {
      // Where the JSON breaks, or which number is too large for a double.
      return fail("", "not valid JSON: " + describeCurrentException());
    }
    if (!doc.is_object()) return fail("", "must hold a JSON object");
    for (auto& [key, value] : doc.items()) {
      // The first bad key ends the load, so one error is reported at a time.
      auto it = knownKeys().find(key);
      if (it == knownKeys().end()) return fail("", "unknown key '" + printable(key) + "'");
      if (!hasKind(value, it->second))
        return fail(key, std::string("must be ") + kindName(it->second));
    }
    if (doc.contains("dataDir")) {
      // A relative folder is taken from where the settings file is, not from where the game
      // happened to be started.
      std::filesystem::path dir = doc["dataDir"].get<std::string>();
      if (dir.empty()) return fail("dataDir", "an empty folder name is not a folder");
      // With the settings in "/games/vt/settings.json", "data" becomes "/games/vt/data"; an
      // absolute folder is taken unchanged.
      out.dataDir = dir.is_relative() ? file.parent_path() / dir : dir;
    }
    if (doc.contains("language")) out.language = doc["language"].get<std::string>();
    if (doc.contains("windowSize")) {
      std::string sizeError;
      // A size that does not parse leaves windowSize empty and fails the load. dataDir and
      // language may already be set by then, so `out` can be partly filled when the result is
      // false.
      out.windowSize = parseFrameSize(doc["windowSize"].get<std::string>(), sizeError);
      if (!out.windowSize) return fail("windowSize", sizeError);
    }
    // Comes last because the lines above still read `doc`. The three typed keys stay in `values`
    // as well.
    out.values = std::move(doc);
    return true;
  });
}

}  // namespace vt::app
