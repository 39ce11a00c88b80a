#include "app/settings.h"

#include <fstream>
#include <map>

namespace vt::app {

namespace {
enum class Kind { String, Object, Bool };
const std::map<std::string, Kind>& knownKeys() {
  static const std::map<std::string, Kind> keys = {
      {"dataDir", Kind::String},         {"language", Kind::String},
      {"tuningHost", Kind::String},      {"adsBackend", Kind::String},
      {"servicesBackend", Kind::String}, {"adUnitIds", Kind::Object},
      {"appPackageId", Kind::String},    {"siblingPackageId", Kind::String},
      {"proPackageId", Kind::String},    {"webStorePages", Kind::Object},
      {"analytics", Kind::Bool},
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
  }
  return "";
}
}  // namespace

bool loadSettings(const std::filesystem::path& file, Settings& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "settings file " + file.string() + ": cannot be read";
    return false;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    error = "settings file " + file.string() + ": not valid JSON: " + e.what();
    return false;
  }
  if (!doc.is_object()) {
    error = "settings file " + file.string() + ": must hold a JSON object";
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    auto it = knownKeys().find(key);
    if (it == knownKeys().end()) {
      error = "settings file " + file.string() + ": unknown key '" + key + "'";
      return false;
    }
    if (!hasKind(value, it->second)) {
      error = "settings file " + file.string() + ": '" + key + "' must be " + kindName(it->second);
      return false;
    }
  }
  if (doc.contains("dataDir")) out.dataDir = doc["dataDir"].get<std::string>();
  if (doc.contains("language")) out.language = doc["language"].get<std::string>();
  out.values = std::move(doc);
  return true;
}

}  // namespace vt::app
