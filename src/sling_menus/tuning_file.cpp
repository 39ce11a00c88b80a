/*
 * Turns the body of the tuning file into a GameConfig that starts from the defaults.
 * readTuningFile() parses the text, then walks kKeys and hands each value it finds to take(),
 * which checks it and stores it through a member pointer. A body that does not parse or is no
 * object leaves `config` empty, while a single bad value only adds a message to `problems`.
 */
#include "src/sling_menus/tuning_file.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/reader_error.h"

namespace vt::sling_menus {

namespace {

constexpr const char* kFileName = "mrvConfig.json";

enum class Kind { Count, Seconds, Bool };

// The kind decides which of the three member pointers take() follows, so a table row must set the
// one that matches its kind; the others stay null and are not touched.
struct Key {
  const char* name;
  Kind kind;
  int GameConfig::*whole = nullptr;
  float GameConfig::*fraction = nullptr;
  bool GameConfig::*flag = nullptr;
};

// In the order of GameConfig's fields.
const Key kKeys[] = {
    {"adGap1", Kind::Count, &GameConfig::adGap1},
    {"adGap2", Kind::Count, &GameConfig::adGap2},
    {"adGap3", Kind::Count, &GameConfig::adGap3},
    {"adGap4", Kind::Count, &GameConfig::adGap4},
    {"const1", Kind::Seconds, nullptr, &GameConfig::const1},
    {"retryCount1", Kind::Count, &GameConfig::retryCount1},
    {"retryCount2", Kind::Count, &GameConfig::retryCount2},
    {"retryCount3", Kind::Count, &GameConfig::retryCount3},
    {"retryCount4", Kind::Count, &GameConfig::retryCount4},
    {"backFillAds", Kind::Bool, nullptr, nullptr, &GameConfig::backFillAds},
    {"useAnalytics", Kind::Bool, nullptr, nullptr, &GameConfig::useAnalytics},
    {"useIAP", Kind::Bool, nullptr, nullptr, &GameConfig::useIAP},
    {"bannerLevel", Kind::Count, &GameConfig::bannerLevel},
    {"backFillAdGap", Kind::Count, &GameConfig::backFillAdGap},
    {"backFillAdGapToContinue", Kind::Count, &GameConfig::backFillAdGapToContinue},
};

// Keeps messages short: at most 40 bytes of the value's compact JSON, then "...". The replace
// handler keeps dump() from throwing on invalid UTF-8.
std::string shown(const nlohmann::json& v) {
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}

// Empty when `value` fits the key (and was stored), else what is wrong with it.
std::string take(const Key& key, const nlohmann::json& value, GameConfig& config) {
  switch (key.kind) {
    case Kind::Count: {
      // Goes by how the number is written: 3 passes, 3.0 is a float to the parser and is refused.
      if (!value.is_number_integer()) return "must be a whole number, not " + shown(value);
      // The parser stores non-negative integers as unsigned, so these are compared as uint64_t; a
      // huge one read as int64_t could turn negative. 2147483647 is the largest accepted value,
      // 2147483648 is refused.
      if (value.is_number_unsigned()
              ? value.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
              : value.get<int64_t>() < 0 || value.get<int64_t>() > std::numeric_limits<int>::max())
        return "must be from 0 to " + std::to_string(std::numeric_limits<int>::max()) + ", not " +
               shown(value);
      config.*key.whole = int(value.get<int64_t>());
      return "";
    }
    case Kind::Seconds: {
      if (!value.is_number()) return "must be a number, not " + shown(value);
      double d = value.get<double>();
      // The range is checked as a double, before narrowing, because converting a value beyond
      // float's range is undefined. Whole numbers are accepted here too.
      if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max())
        return "must be 0 or more, not " + shown(value);
      config.*key.fraction = float(d);
      return "";
    }
    case Kind::Bool:
      if (!value.is_boolean()) return "must be true or false, not " + shown(value);
      config.*key.flag = value.get<bool>();
      return "";
  }
  return "unknown kind";
}

}  // namespace

TuningFileRead readTuningFile(std::string_view body) {
  TuningFileRead out;
  nlohmann::json doc;
  bool parsed = guardReader(kFileName, out.error, [&] {
    doc = nlohmann::json::parse(body);
    return true;
  });
  if (!parsed) return out;
  if (!doc.is_object()) {
    out.error = readerErrorText(kFileName, "", "must hold a JSON object, not " + shown(doc));
    return out;
  }
  // With {"adGap1": 5, "adGap2": -1}, adGap1 becomes 5, adGap2 keeps its default and one problem
  // is listed; the config is still returned. An empty object gives plain defaults and no problems.
  GameConfig config;
  for (const Key& key : kKeys) {
    auto it = doc.find(key.name);
    if (it == doc.end()) continue;
    std::string wrong = take(key, *it, config);
    if (!wrong.empty())
      out.problems.push_back(
          readerErrorText(kFileName, key.name, wrong + "; the built-in value stays"));
  }
  out.config = config;
  return out;
}

}  // namespace vt::sling_menus
