// F5: the active scene comes again from disk with the edit a designer just saved, on the level
// that was showing; a broken edit keeps the running scene.

#include <gmock/gmock.h>

#include "app/headless_game.h"
#include "app/scene_reload.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/physics/sprite_shatter.h"
#include "src/core/store_keys.h"
#include "src/levels/file_stamps.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/sling/game_manager.h"
#include "tests/game/levels/level_test_support.h"

namespace vt::levels::test {
namespace {

TEST(SceneReload, ARopeLevelComesBackEditedOnTheLevelShowing) {
  TempAssets assets("reload_rope");
  for (const char* file : {"001.json", "002.json", "003.json"}) assets.copy("rope", file);
  harness::HeadlessGame game({.assetDir = assets.dir()});
  store_keys::myChoosenLvl.write(1);
  ASSERT_TRUE(game.load("AllLevelsNew_Gibbet 1")) << game.error();
  game.tick(1.0 / 60, 3);
  // The player has moved on to level 2 inside the scene.
  rope::LevelsHandler_Gibbet::level = 2;
  assets.edit("levels/rope/002.json", "\"arrows\": 5", "\"arrows\": 4");
  ASSERT_TRUE(app::reloadActiveScene(game.engine())) << game.engine().scenes().lastError();
  game.tick(1.0 / 60, 3);
  auto* manager = gibbet::GameManager::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->levelNumber, 2);
  EXPECT_EQ(manager->arrowAvailable, 4);
}

TEST(SceneReload, PrefabEditsShowAndABrokenLevelKeepsTheScene) {
  TempAssets assets("reload_sling");
  assets.copy("sling", "001.json");
  harness::HeadlessGame game({.assetDir = assets.dir()});
  ASSERT_TRUE(game.load("LEVEL1")) << game.error();
  game.tick(0.02);
  assets.edit("prefabs/sling/Bottle.json", "\"pieces\": 6", "\"pieces\": 3");
  ASSERT_TRUE(app::reloadActiveScene(game.engine()));
  game.tick(0.02);
  auto bottles = game.engine().world().findGameObjectsWithTag("Pig");
  ASSERT_FALSE(bottles.empty());
  EXPECT_EQ(bottles.front()->getComponent<SpriteShatter>()->pieces, 3);

  sling::GameManager* running = sling::GameManager::current();
  assets.edit("levels/sling/001.json", "\"target\": 1", "\"target\": -1");
  EXPECT_FALSE(app::reloadActiveScene(game.engine()));
  EXPECT_THAT(game.engine().scenes().lastError(),
              ::testing::HasSubstr("levels/sling/001.json: target: must be 1 or more"));
  game.tick(0.02);
  EXPECT_EQ(sling::GameManager::current(), running);
}

// A long session keeps the documents of the last few scenes it opened, not of every level:
// one asked for again is not built again, the least recently asked for is let go.
TEST(CachedDocuments, OnlyTheMostRecentlyAskedForAreKept) {
  int builds = 0;
  auto ask = [&](size_t n) {
    return CachedDocument::shared(
               "cached-documents-test|" + std::to_string(n),
               [] { return std::vector<std::filesystem::path>{}; },
               [&builds, n] {
                 ++builds;
                 return nlohmann::json(n);
               })
        ->get();
  };
  for (size_t n = 0; n < CachedDocument::kKept; ++n) EXPECT_EQ(ask(n), n);
  EXPECT_EQ(ask(0), 0u);
  EXPECT_EQ(builds, int(CachedDocument::kKept)) << "kept";
  ask(CachedDocument::kKept);  // one too many: document 1 is now the least recent
  EXPECT_EQ(builds, int(CachedDocument::kKept) + 1);
  ask(0);
  EXPECT_EQ(builds, int(CachedDocument::kKept) + 1);
  ask(1);
  EXPECT_EQ(builds, int(CachedDocument::kKept) + 2) << "let go, so built again";
}

}  // namespace
}  // namespace vt::levels::test
