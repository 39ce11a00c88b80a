// Every scene the game names exists: the names of the scene-name table, every scene name spelt
// out in the game code (which must be one of the table's), and every scene a scene file names
// (loading-screen targets, hub entries, loader buttons). A typo or a missing scene fails here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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
// lookup, a comparison with a scene name, an assignment to one.
std::vector<Found> sceneLiteralsInCode() {
  static const std::regex patterns[] = {
      std::regex(
          R"re(\b(?:loadScene|loadSceneAsync|LoadAScene|hasScene|registerScene)\s*\(\s*"([^"]*)")re"),
      std::regex(R"re([sS]cene\w*(?:\(\))?\s*[!=]=\s*"([^"]*)")re"),
      std::regex(R"re("([^"]*)"\s*[!=]=\s*[\w.>-]*[sS]cene)re"),
      std::regex(R"re(\b(?:\w*[sS]cene\w*|gameName)\s*=\s*"([^"]*)")re"),
  };
  std::vector<Found> found;
  for (const char* dir : {"src", "app"})
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
      fs::path p = entry.path();
      if (p.extension() != ".cpp" && p.extension() != ".h") continue;
      if (p.filename() == "scene_names.h") continue;  // checked entry by entry above
      std::string text = readText(p);
      for (const std::regex& re : patterns)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re);
             it != std::sregex_iterator(); ++it) {
          size_t line = 1 + size_t(std::count(text.begin(), text.begin() + it->position(), '\n'));
          found.push_back({(*it)[1], fs::relative(p, kRoot).string() + ":" + std::to_string(line)});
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
