// Each rope level scene places the backdrop and ground its entry in levels/rope/scenes.json
// names; a scene not listed keeps the daylight look, and a bad entry is refused naming it.

#include <gmock/gmock.h>

#include "src/levels/record_reader.h"
#include "src/rope/levels/level_builder.h"
#include "src/rope/levels/scene_look.h"
#include "tests/game/levels/level_test_support.h"

namespace vt::levels::test {
namespace {

using ::testing::HasSubstr;

// The prefab the built scene places under `name` at its top level.
std::string prefabOf(const nlohmann::json& scene, const std::string& name) {
  // A scene without an objects list throws here and fails the test. The first object with the name
  // decides, and one that has no prefab gives an empty string.
  for (const nlohmann::json& o : scene.at("objects"))
    if (o.value("name", "") == name) return o.value("prefab", "");
  // No object has the name. The empty string matches none of the expected prefabs, so a backdrop
  // that was not placed fails the comparison.
  return "";
}

TEST(SceneLook, EachLevelSceneTakesTheLookItsEntryNames) {
  const std::filesystem::path assets = VT_TEST_ASSET_DIR;
  // The level ranges stand for the scenes: 1 to 30 is the first, 31 to 60 the second and 61 to 90
  // the third.
  nlohmann::json first = rope::levels::levelScene(assets, 1, 30);
  nlohmann::json second = rope::levels::levelScene(assets, 31, 60);
  EXPECT_EQ(prefabOf(first, "Background"), "rope/Background");
  EXPECT_EQ(prefabOf(first, "Ground"), "rope/Ground");
  EXPECT_EQ(prefabOf(second, "Background"), "rope/BackgroundDusk");
  EXPECT_EQ(prefabOf(second, "Ground"), "rope/GroundDusk");
  nlohmann::json third = rope::levels::levelScene(assets, 61, 90);
  EXPECT_EQ(prefabOf(third, "Background"), "rope/BackgroundNight");
  EXPECT_EQ(prefabOf(third, "Ground"), "rope/GroundNight");
}

TEST(SceneLook, AnUnlistedSceneOrNoFileKeepsDaylight) {
  TempAssets assets("look_default");
  // TempAssets leaves levels/rope empty, so this first look is taken with no scenes.json at all.
  EXPECT_EQ(rope::levels::sceneLook(assets.dir(), 2).background, "rope/Background");
  assets.write(
      "rope", "scenes.json",
      R"({"looks": [{"scene": 2, "background": "rope/BackgroundDusk", "ground": "rope/GroundDusk"}]})");
  EXPECT_EQ(rope::levels::sceneLook(assets.dir(), 2).ground, "rope/GroundDusk");
  // The file now exists but lists scene 2 only, so scene 3 falls back to the default.
  EXPECT_EQ(rope::levels::sceneLook(assets.dir(), 3).ground, "rope/Ground");
}

TEST(SceneLook, ABadEntryIsRefusedNamingTheFileAndField) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"looks": [{"scene": 4, "background": "a", "ground": "b"}]})",
       "levels/rope/scenes.json: looks[0]: scene: must be 1, 2 or 3"},
      {R"({"looks": [{"scene": 2, "background": "a"}]})", "looks[0]: ground: missing"},
      {R"({"looks": [{"scene": 2, "background": "a", "ground": "b", "sky": "c"}]})", "sky"},
      {R"({"looks": [{"scene": 2, "background": "a", "ground": "b"}, {"scene": 2, "background": "a", "ground": "b"}]})",
       "looks[1]: scene: listed twice"},
      {R"({"looks": [)", "levels/rope/scenes.json: not valid JSON"},
  };
  TempAssets assets("look_bad");
  for (const Case& c : cases) {
    // Each case overwrites the same file, so no entry carries over from the case before.
    assets.write("rope", "scenes.json", c.text);
    try {
      // Asks for scene 1, which no case lists, so an entry has to be checked even when it belongs
      // to another scene.
      rope::levels::sceneLook(assets.dir(), 1);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const FileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

}  // namespace
}  // namespace vt::levels::test
