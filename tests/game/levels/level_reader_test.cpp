// Level files: bad input is refused with one message naming file and field, a running game
// keeps its scene when a level file breaks, and a level may hold any object or prefab.

#include <gmock/gmock.h>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "src/levels/record_reader.h"
#include "src/rope/bow_string.h"
#include "src/rope/levels/level_builder.h"
#include "src/rope/levels/level_layout.h"
#include "src/sling/game_manager.h"
#include "src/sling/levels/level_layout.h"
#include "tests/game/levels/level_test_support.h"

namespace vt::levels::test {
namespace {

using ::testing::HasSubstr;

// One broken level file and the error it must give. The message is matched as a part of the full
// text, and its path starts at levels/, not at the temporary folder.
struct BadCase {
  const char* what;
  const char* game;
  const char* file;  // under levels/<game>/; empty: no file at all
  const char* text;
  const char* message;
};

// clang-format off
const BadCase kBadCases[] = {
  {"missing file", "rope", "", "", "levels/rope/005.json: no such level file"},
  {"syntax error", "rope", "005.json", R"({"level": 5, "arrows": 3,)", "levels/rope/005.json: not valid JSON"},
  {"not an object", "sling", "005.json", "[1, 2]", "levels/sling/005.json: expected an object, got array"},
  {"wrong type", "rope", "005.json",
   R"({"level": 5, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": "long"}]})",
   "levels/rope/005.json: victims[0]: rope: expected a number, got string"},
  {"negative count", "rope", "005.json",
   R"({"level": 5, "arrows": -1, "victims": [{"body": "girl", "x": 1, "rope": 2}]})",
   "levels/rope/005.json: arrows: must be 1 or more"},
  {"negative balls", "sling", "005.json",
   R"({"level": 5, "target": 1, "balls": -2, "throwSpeed": 7, "maxCameraX": 12})",
   "levels/sling/005.json: balls: must be 1 to 6"},
  {"more balls than the heap holds", "sling", "005.json",
   R"({"level": 5, "target": 1, "balls": 7, "throwSpeed": 7, "maxCameraX": 12})",
   "levels/sling/005.json: balls: must be 1 to 6"},
  {"count out of range", "rope", "005.json",
   R"({"level": 5, "arrows": 4294967297, "victims": [{"body": "girl", "x": 1, "rope": 2}]})",
   "levels/rope/005.json: arrows: out of range"},
  {"victim outside the play area", "rope", "005.json",
   R"({"level": 5, "arrows": 3, "victims": [{"body": "man", "x": 12, "rope": 2}]})",
   "levels/rope/005.json: layout: victim 1 leaves the view"},
  {"level number not the file's", "rope", "005.json",
   R"({"level": 6, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": 2}]})",
   "levels/rope/005.json: level: 6 does not match the file name"},
  {"unknown key", "rope", "005.json",
   R"({"level": 5, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": 2}], "brids": []})",
   "levels/rope/005.json: brids: unknown key"},
  {"unknown nested key", "rope", "005.json",
   R"({"level": 5, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": 2, "tpo": 4}]})",
   "levels/rope/005.json: victims[0]: tpo: unknown key"},
  {"unknown kind", "rope", "005.json",
   R"({"level": 5, "arrows": 3, "victims": [{"body": "cat", "x": 1, "rope": 2}]})",
   "levels/rope/005.json: victims[0]: body: 'cat' is not one of girl, man, dog"},
  {"a colour on a stand", "sling", "005.json",
   R"({"level": 5, "target": 1, "balls": 3, "throwSpeed": 7, "maxCameraX": 12,
       "pieces": [{"kind": "table", "x": 15, "colour": "green"}, {"kind": "bottle", "x": 15, "y": -4.18}]})",
   "levels/sling/005.json: pieces[0]: colour: unknown key"},
  {"fewer bottles than the target", "sling", "005.json",
   R"({"level": 5, "target": 2, "balls": 3, "throwSpeed": 7, "maxCameraX": 12,
       "pieces": [{"kind": "table", "x": 15}, {"kind": "bottle", "x": 15, "y": -4.18}]})",
   "levels/sling/005.json: layout: fewer bottles than the target 2"},
  {"a bottle out of the camera's reach", "sling", "005.json",
   R"({"level": 5, "target": 1, "balls": 3, "throwSpeed": 7, "maxCameraX": 12,
       "pieces": [{"kind": "bottle", "x": 30, "y": -5.5}]})",
   "levels/sling/005.json: layout: pieces[0] (bottle) is beyond the camera's reach"},
  {"a bottle in the water", "sling", "005.json",
   R"({"level": 5, "target": 1, "balls": 3, "throwSpeed": 7, "maxCameraX": 12, "water": {"from": 14, "to": 18},
       "pieces": [{"kind": "bottle", "x": 15, "y": -5.5}]})",
   "levels/sling/005.json: layout: pieces[0] (bottle) stands in the water"},
  {"a bottle on the ground", "sling", "005.json",
   R"({"level": 5, "target": 1, "balls": 3, "throwSpeed": 7, "maxCameraX": 12,
       "pieces": [{"kind": "bottle", "x": 15, "y": -5.5}]})",
   "levels/sling/005.json: layout: pieces[0] (bottle) stands on the ground, where it counts at once"},
  {"objects not a list", "rope", "005.json",
   R"({"level": 5, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": 2}], "objects": {}})",
   "levels/rope/005.json: objects: expected a list, got object"},
};
// clang-format on

std::string loadError(const std::filesystem::path& assets, const std::string& game, int number) {
  // The loaded level is thrown away, as the error text is what counts. An exception of another
  // type is not caught here and fails the test.
  try {
    if (game == "rope")
      rope::levels::loadLevel(assets, number);
    else
      sling::levels::loadLevel(assets, number);
  } catch (const FileError& e) {
    return e.what();
  }
  // Empty means the file was accepted. No expected message is empty, so a bad file that loads
  // makes its row fail.
  return "";
}

TEST(LevelFiles, BadInputGivesOneMessageNamingFileAndField) {
  TempAssets assets("bad_cases");
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.what);
    // All rows share one folder, so the file left by the previous row of the same game goes first.
    // Otherwise a row that writes nothing could read an old file. Removing a file that is not
    // there is no error.
    std::filesystem::remove(assets.dir() / "levels" / c.game / "005.json");
    // An empty file name means the row wants no file at all.
    if (*c.file) assets.write(c.game, c.file, c.text);
    // Level 5 is asked for throughout, to go with 005.json. The row whose text says level 6 checks
    // that the two numbers must agree.
    EXPECT_THAT(loadError(assets.dir(), c.game, 5), HasSubstr(c.message));
  }
}

TEST(LevelFiles, AGapInARopeSceneNamesTheMissingFile) {
  TempAssets assets("gap");
  // Levels 1 and 3 exist and 2 does not, so the gap lies between two good files and cannot pass
  // for the end of the list.
  assets.copy("rope", "001.json");
  assets.copy("rope", "003.json");
  try {
    rope::levels::levelScene(assets.dir(), 1, 30);
    // Without this, a call that throws nothing would skip the catch block and the test would pass.
    ADD_FAILURE() << "built a scene with level 2 missing";
  } catch (const FileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("levels/rope/002.json: no such level file"));
  }
}

TEST(LevelFiles, CommentsAndDefaultsReadAsDocumented) {
  TempAssets assets("comments");
  // Keys that start with "//" are accepted as notes, both at the top and inside a victim, where
  // other unknown keys such as "brids" or "tpo" are refused.
  assets.write("rope", "005.json",
               R"({"// about": "one girl", "level": 5, "arrows": 3,
                   "victims": [{"body": "girl", "x": 1, "rope": 2, "// why": "teaches aiming"}]})");
  rope::levels::LevelLayout level = rope::levels::loadLevel(assets.dir(), 5);
  EXPECT_EQ(level.arrows, 3);
  ASSERT_EQ(level.victims.size(), 1u);
  // The file leaves out top, timeToDie and bowX, so these three values are the reader's defaults.
  EXPECT_FLOAT_EQ(level.victims[0].top, 4.2f);
  EXPECT_FLOAT_EQ(level.victims[0].timeToDie, 30);
  EXPECT_FLOAT_EQ(level.bowX, -7.5f);
  // The numbers come from the files in the folder: 005.json is the single one written, so the list
  // is just 5.
  EXPECT_EQ(rope::levels::levelNumbers(assets.dir()), std::vector<int>{5});
}

TEST(LevelFiles, ARunningGameRefusesABrokenLevelAndKeepsItsScene) {
  TempAssets assets("running");
  assets.copy("sling", "001.json");
  assets.copy("rope", "001.json");
  // The game reads from the temporary folder, so the files rewritten below are what its next loads
  // see.
  harness::HeadlessGame game({.assetDir = assets.dir()});
  ASSERT_TRUE(game.load("LEVEL1")) << game.error();
  game.tick(0.02);
  // Kept to compare with the manager found after the failed loads.
  sling::GameManager* running = sling::GameManager::current();
  ASSERT_NE(running, nullptr);

  // This text is valid JSON with a string where a count belongs, so it fails while fields are
  // read. The rope file below is cut short and fails earlier, in the parser. Both ways of failing
  // must leave the scene alone.
  assets.write("sling", "001.json",
               R"({"level": 1, "target": 1, "balls": "three", "throwSpeed": 7, "maxCameraX": 12})");
  EXPECT_FALSE(game.load("LEVEL1"));
  EXPECT_THAT(game.error(), HasSubstr("levels/sling/001.json: balls: expected an integer"));
  assets.write("rope", "001.json", "{\"level\": 1,");
  EXPECT_FALSE(game.load("AllLevelsNew_Gibbet 1"));
  EXPECT_THAT(game.error(), HasSubstr("levels/rope/001.json: not valid JSON"));

  // Runs on after the refusals, so that a scene switch left waiting by a failed load would show up
  // in the checks below.
  game.tick(0.02, 3);
  EXPECT_EQ(game.engine().scenes().activeSceneName(), "LEVEL1");
  // The name alone would not reveal a reload of the same level, so the manager's address is
  // compared as well.
  EXPECT_EQ(sling::GameManager::current(), running) << "the running level was not rebuilt";
}

// Two levels of one scene place the same free objects: an object with its own component and
// an id another component names, and a prefab instance with an override.
TEST(LevelFiles, LevelsHoldAnyObjectAndPrefabWithIdsKeptApart) {
  TempAssets assets("objects");
  // Both levels get this same text, so the id "sign" appears twice in one scene and "#sign" has
  // two possible targets unless ids are kept apart by level.
  const char* objects = R"(
    "objects": [
      {"name": "Sign", "id": "sign", "transform": {"position": [2, 3]},
       "components": [{"type": "SpriteRenderer", "sprite": "rope/post"}]},
      {"name": "Pointer", "components": [{"type": "BowString", "pos1": "#sign"}]},
      {"prefab": "rope/Ghost", "name": "Spook", "transform": {"position": [-1, 1]},
       "overrides": [{"path": "", "component": "SpriteRenderer", "fields": {"sortingOrder": 9}}]}
    ])";
  // The level number has to match the file name, so n goes into both: for 2, "002.json" holds
  // "level": 2. The comma after the victims list joins the objects text on.
  for (int n : {1, 2})
    assets.write(
        "rope", "00" + std::to_string(n) + ".json",
        "{\"level\": " + std::to_string(n) +
            ", \"arrows\": 3, \"victims\": [{\"body\": \"girl\", \"x\": 1, \"rope\": 2}]," +
            objects + "}");
  harness::HeadlessGame game({.assetDir = assets.dir()});
  nlohmann::json doc = rope::levels::levelScene(assets.dir(), 1, 30);
  // Built directly instead of through game.load, because the result gives the root objects to look
  // into and an error text.
  BuildResult built =
      buildScene(game.engine().world(), doc, "test scene", game.engine().scenes().prefabs());
  ASSERT_TRUE(built.ok()) << built.error;
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    GameObject* level = nullptr;
    // The scene has a root for each level, named Lvl1 and Lvl2. The searches below start from the
    // matching root, so they cannot find the other level's objects of the same name.
    for (GameObject* root : built.roots)
      if (root->name() == "Lvl" + std::to_string(n)) level = root;
    ASSERT_NE(level, nullptr);
    Transform* sign = level->transform().find("Sign");
    Transform* pointer = level->transform().find("Pointer");
    Transform* spook = level->transform().find("Spook");
    ASSERT_TRUE(sign && pointer && spook);
    // For Lvl2 the pointer must hold Lvl2's own Sign; if ids were shared, one of the two rounds
    // would find the other level's.
    EXPECT_EQ(pointer->gameObject().getComponent<rope::BowString>()->pos1.get(),
              &sign->gameObject())
        << "a level's #id names its own object";
    // The override has an empty path, which means the prefab's root, so the new sorting order
    // shows on Spook itself.
    EXPECT_EQ(spook->gameObject().getComponent<SpriteRenderer>()->sortingOrder, 9);
  }
  // These roots were built for inspection and are dropped before the same game is asked to load a
  // scene.
  game.engine().world().discardStaged(built.roots);

  // The file is well formed but names a component type that does not exist, so the error comes
  // from building the scene and gives the object's path, Lvl2/Odd.
  assets.write("rope", "002.json",
               R"({"level": 2, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": 2}],
                   "objects": [{"name": "Odd", "components": [{"type": "NoSuchThing"}]}]})");
  // Level 1 is asked for and its file is good, yet the load fails: a rope scene holds its other
  // levels too, so one broken level refuses the whole scene.
  EXPECT_FALSE(game.load("AllLevelsNew_Gibbet 1"));
  EXPECT_THAT(game.error(), HasSubstr("Lvl2/Odd"));
  EXPECT_THAT(game.error(), HasSubstr("NoSuchThing"));
}

}  // namespace
}  // namespace vt::levels::test
