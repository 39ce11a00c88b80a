// Every scene the game names exists: the names of the scene-name table, every scene name spelt
// out in the game code (which must be one of the table's), and every scene a scene file names
// (loading-screen targets, hub entries, loader buttons). A typo or a missing scene fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "src/core/scene_names.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRoot = fs::path(VT_TEST_ASSET_DIR).parent_path();

// Scenes other work is still building. Each is reported as skipped by name until it lands;
// remove a name here as soon as its scene exists.
const std::set<std::string, std::less<>> kExpectedMissing = {};

class SceneNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { app::registerAllTypes(); }
  SceneNames() { app::registerGeneratedScenes(engine_); }
  bool exists(const std::string& name) { return engine_.scenes().hasScene(name); }
  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
};

class TableEntry : public SceneNames, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(TableEntry, NamesASceneThatExists) {
  std::string name(GetParam());
  if (kExpectedMissing.count(name)) {
    EXPECT_FALSE(exists(name)) << "'" << name << "' exists now: take it out of kExpectedMissing";
    if (!exists(name)) GTEST_SKIP() << "'" << name << "' is still being built";
  }
  EXPECT_TRUE(exists(name)) << "no scene '" << name << "'";
}

INSTANTIATE_TEST_SUITE_P(SceneNames, TableEntry, ::testing::ValuesIn(scene_names::kAll),
                         [](const auto& row) {
                           std::string id;
                           for (char c : row.param) id += std::isalnum(c) ? c : '_';
                           return id;
                         });

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Found {
  std::string name, where;
};

// String literals in the places game code puts a scene name: the argument of a scene load or
// lookup, a comparison with a scene name, an assignment to one. A plain scan rather than
// std::regex: its matcher recurses once per character and overflows the stack on long
// sources under the sanitizers.
class SceneLiteralScanner {
 public:
  explicit SceneLiteralScanner(std::string_view text) : t_(text) {}

  struct Match {
    size_t begin, nameBegin, nameEnd, end;
  };

  // Each kind scanned like a regex search: the leftmost match, then on from its end.
  std::vector<Match> all() const {
    std::vector<Match> out;
    for (auto kind : {&SceneLiteralScanner::loadCallAt, &SceneLiteralScanner::nameComparedAt,
                      &SceneLiteralScanner::literalComparedAt, &SceneLiteralScanner::assignmentAt})
      for (size_t p = 0; p < t_.size();)
        if (auto m = (this->*kind)(p)) {
          out.push_back(*m);
          p = m->end;
        } else {
          ++p;
        }
    return out;
  }

 private:
  static bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
  bool wordAt(size_t i) const { return i < t_.size() && isWord(t_[i]); }
  bool wordStartsAt(size_t i) const { return wordAt(i) && (i == 0 || !isWord(t_[i - 1])); }
  size_t wordEnd(size_t i) const {
    while (wordAt(i)) ++i;
    return i;
  }
  size_t skipSpace(size_t i) const {
    while (i < t_.size() && std::isspace(static_cast<unsigned char>(t_[i]))) ++i;
    return i;
  }
  bool sceneAt(size_t i) const {
    return (t_.substr(i, 5) == "scene" || t_.substr(i, 5) == "Scene");
  }
  bool containsScene(size_t from, size_t to) const {
    for (size_t i = from; i + 5 <= to; ++i)
      if (sceneAt(i)) return true;
    return false;
  }
  // `== ` or `!= ` with the spaces around it; the position after them.
  std::optional<size_t> comparisonAt(size_t i) const {
    i = skipSpace(i);
    if (i + 1 >= t_.size() || (t_[i] != '=' && t_[i] != '!') || t_[i + 1] != '=') return {};
    return skipSpace(i + 2);
  }
  // A string literal opening at i (no escapes: scene names have none).
  std::optional<Match> literalAt(size_t begin, size_t i) const {
    if (i >= t_.size() || t_[i] != '"') return {};
    size_t close = t_.find('"', i + 1);
    if (close == std::string_view::npos) return {};
    return Match{begin, i + 1, close, close + 1};
  }

  // loadScene("X"), hasScene( "X" ), ...
  std::optional<Match> loadCallAt(size_t p) const {
    if (!wordStartsAt(p)) return {};
    static constexpr std::string_view kCalls[] = {"loadScene", "loadSceneAsync", "LoadAScene",
                                                  "hasScene", "registerScene"};
    for (std::string_view call : kCalls) {
      if (t_.substr(p, call.size()) != call) continue;
      size_t i = skipSpace(p + call.size());
      if (i < t_.size() && t_[i] == '(')
        if (auto m = literalAt(p, skipSpace(i + 1))) return m;
    }
    return {};
  }
  // sceneName == "X", currentScene() != "X"
  std::optional<Match> nameComparedAt(size_t p) const {
    if (!sceneAt(p)) return {};
    size_t i = wordEnd(p + 5);
    if (t_.substr(i, 2) == "()") i += 2;
    if (auto after = comparisonAt(i)) return literalAt(p, *after);
    return {};
  }
  // "X" == sceneName, "X" != state->scene
  std::optional<Match> literalComparedAt(size_t p) const {
    auto lit = literalAt(p, p);
    if (!lit) return {};
    auto after = comparisonAt(lit->end);
    if (!after) return {};
    size_t i = *after;
    auto inRun = [&](char c) { return isWord(c) || c == '.' || c == '>' || c == '-'; };
    while (i < t_.size() && inRun(t_[i])) ++i;
    // The match runs to the last "scene" in the run.
    for (size_t s = i; s >= *after + 5; --s)
      if (sceneAt(s - 5)) return Match{p, lit->nameBegin, lit->nameEnd, s};
    return {};
  }
  // nextScene = "X", gameName = "X"
  std::optional<Match> assignmentAt(size_t p) const {
    if (!wordStartsAt(p)) return {};
    size_t end = wordEnd(p);
    if (!containsScene(p, end) && t_.substr(p, end - p) != "gameName") return {};
    size_t i = skipSpace(end);
    if (i >= t_.size() || t_[i] != '=') return {};
    return literalAt(p, skipSpace(i + 1));
  }

  std::string_view t_;
};

std::vector<Found> sceneLiteralsInCode() {
  std::vector<Found> found;
  for (const char* dir : {"src", "app"})
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
      fs::path p = entry.path();
      if (p.extension() != ".cpp" && p.extension() != ".h") continue;
      if (p.filename() == "scene_names.h") continue;  // checked entry by entry above
      std::string text = readText(p);
      for (const auto& m : SceneLiteralScanner(text).all()) {
        size_t line = 1 + size_t(std::count(text.begin(), text.begin() + m.begin, '\n'));
        found.push_back({text.substr(m.nameBegin, m.nameEnd - m.nameBegin),
                         fs::relative(p, kRoot).string() + ":" + std::to_string(line)});
      }
    }
  return found;
}

TEST_F(SceneNames, NamesSpeltOutInTheCodeAreTableNamesThatExist) {
  std::vector<Found> found = sceneLiteralsInCode();
  ASSERT_FALSE(found.empty()) << "the walk found no scene names at all: is " << kRoot
                              << " the source tree?";
  std::set<std::string_view> table(scene_names::kAll.begin(), scene_names::kAll.end());
  for (const Found& f : found) {
    if (f.name == scene_names::kSlingLevelPrefix) continue;  // "LEVEL" + a level number
    EXPECT_TRUE(table.count(f.name))
        << f.where << ": '" << f.name << "' is not in src/core/scene_names.h";
    if (kExpectedMissing.count(f.name)) continue;
    EXPECT_TRUE(exists(f.name)) << f.where << ": no scene '" << f.name << "'";
  }
}

// Scene names inside scene and prefab files: the fields that name a scene, and the string
// argument of a button that loads one.
void collectFromJson(const json& j, const std::string& where, std::vector<Found>& out) {
  static const std::set<std::string, std::less<>> kSceneFields = {"scenename", "gameName",
                                                                  "scene_name", "sceneName"};
  if (j.is_object()) {
    if (auto op = j.find("operation");
        op != j.end() && op->is_string() && (*op == "LoadAScene" || *op == "loadScene"))
      if (auto arg = j.find("argument"); arg != j.end() && arg->is_string())
        out.push_back({arg->get<std::string>(), where});
    for (auto& [key, value] : j.items()) {
      if (kSceneFields.count(key) && value.is_string())
        out.push_back({value.get<std::string>(), where});
      collectFromJson(value, where, out);
    }
  } else if (j.is_array()) {
    for (const json& e : j) collectFromJson(e, where, out);
  }
}

TEST_F(SceneNames, ScenesNamedByScenesExist) {
  std::vector<Found> found;
  for (const char* dir : {"assets/scenes", "assets/prefabs"}) {
    if (!fs::exists(kRoot / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
      if (entry.path().extension() != ".json") continue;
      json doc = json::parse(readText(entry.path()), nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << entry.path();
      collectFromJson(doc, fs::relative(entry.path(), kRoot).string(), found);
    }
  }
  ASSERT_FALSE(found.empty());
  for (const Found& f : found) {
    if (kExpectedMissing.count(f.name)) continue;
    EXPECT_TRUE(exists(f.name)) << f.where << ": no scene '" << f.name << "'";
  }
}

}  // namespace
}  // namespace vt
