// The monkey's view of the game: the scenes it must visit (the game's table and every level's
// own scene) and the random progress it can start from, which must be a store a player could
// have reached, the same for the same seed, and varied enough over seeds to open every world.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "app/monkey_progress.h"
#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_access.h"
#include "src/core/scene_names.h"
#include "src/core/store_keys.h"
#include "src/levels/level_files.h"

namespace vt::app {
namespace {

TEST(MonkeyScenes, AreTheSceneTableAndEveryLevelsOwnScene) {
  registerAllTypes();
  Engine engine{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  registerGeneratedScenes(engine);
  std::vector<std::string> scenes = gameScenes(engine.scenes());
  // The set comparison below ignores order and repeats, so order is checked here and repeats by
  // the size check after it.
  EXPECT_TRUE(std::is_sorted(scenes.begin(), scenes.end()));
  std::set<std::string> expected(scene_names::kAll.begin(), scene_names::kAll.end());
  // Only the sling levels add scenes of their own, one per level file, named by the prefix and the
  // number. Rope levels add none here.
  for (int level : levels::levelNumbers(VT_TEST_ASSET_DIR, "sling"))
    expected.insert(scene_names::kSlingLevelPrefix + std::to_string(level));
  EXPECT_EQ(std::set<std::string>(scenes.begin(), scenes.end()), expected);
  EXPECT_EQ(scenes.size(), expected.size()) << "each once";
  for (const std::string& name : scenes) EXPECT_TRUE(engine.scenes().hasScene(name)) << name;
}

// Every binding in the scene and prefab files: {component, operation, file}.
void collectBindings(const nlohmann::json& node, const std::string& file,
                     std::vector<std::array<std::string, 3>>& out) {
  // Walks the whole JSON tree. A node that is itself a binding is still descended into, so nested
  // bindings are found too, and plain values end the recursion.
  if (node.is_object()) {
    // Both keys must be present before they are read, because the node is const and indexing a
    // missing key is not allowed. Both must also be strings, or the conversion to std::string
    // would throw.
    if (node.contains("component") && node.contains("operation") && node["component"].is_string() &&
        node["operation"].is_string())
      out.push_back({node["component"], node["operation"], file});
    for (const auto& [key, value] : node.items()) collectBindings(value, file, out);
  } else if (node.is_array()) {
    for (const auto& value : node) collectBindings(value, file, out);
  }
}

TEST(MonkeyScenes, TheScenesNothingOpensAreStillOpenedByNothing) {
  std::vector<std::array<std::string, 3>> bindings;
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VT_TEST_ASSET_DIR) / folder))
      if (entry.path().extension() == ".json")
        collectBindings(nlohmann::json::parse(std::ifstream(entry.path())), entry.path().string(),
                        bindings);
  // With no bindings collected, the loop below would pass without comparing anything, so a scan
  // that finds too little stops the test here.
  ASSERT_GT(bindings.size(), 100u) << "the scan finds the game's buttons";
  struct Opener {
    const char* scene;
    const char* component;
    const char* operation;
  };
  // Component and operation are matched together: "NextScene" stands in two rows and tells them
  // apart only with its component.
  for (Opener o : {Opener{"AdViewScene", "UIManager", "NextScene"},
                   Opener{"InterstitialAdScene", "rewardad", "NextScene"},
                   Opener{"All_LevelsCatapult", "LevelMenuController", "PlayGame"}}) {
    SCOPED_TRACE(o.scene);
    EXPECT_NE(
        std::find(std::begin(kScenesOpenedByNothing), std::end(kScenesOpenedByNothing), o.scene),
        std::end(kScenesOpenedByNothing));
    for (const auto& [component, operation, file] : bindings)
      EXPECT_FALSE(component == o.component && operation == o.operation)
          << file << " opens it now: take it out of kScenesOpenedByNothing";
  }
  // Three different scenes were each found in the list, so a size of three means it holds nothing
  // else. A fourth entry fails here until it gets its own row above.
  EXPECT_EQ(std::size(kScenesOpenedByNothing), 3u) << "each listed one has its opener above";
}

// Both ends count: starsOf(13, 24) adds up twelve levels.
int starsOf(int from, int to) {
  int total = 0;
  for (int level = from; level <= to; ++level) total += store_keys::slingLevelStars(level).read();
  return total;
}

TEST(MonkeyProgress, IsAPlayersStoreTheSameForASeedAndOpensEveryWorldOverSeeds) {
  const std::vector<int> sling = levels::levelNumbers(VT_TEST_ASSET_DIR, "sling");
  // Taking the last element as the highest level relies on levelNumbers returning a non-empty,
  // ascending list. The check on deepestSling at the end relies on the same.
  const int lastRope = levels::levelNumbers(VT_TEST_ASSET_DIR, "rope").back();
  std::set<int> reachedRope;
  int desertOpen = 0, snowOpen = 0, deepestSling = 0;
  std::vector<std::map<std::string, StoreValue>> stores;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    setStore(KeyValueStore::inMemory());
    writeMonkeyProgress(seed, VT_TEST_ASSET_DIR);
    std::map<std::string, StoreValue> written = store().entries();
    // The second write needs an empty store as well, or keys left from the first could hide a
    // difference. This store stays installed, and the reads below go through it.
    setStore(KeyValueStore::inMemory());
    writeMonkeyProgress(seed, VT_TEST_ASSET_DIR);
    EXPECT_EQ(store().entries(), written) << "the same seed, the same store";
    // Counted before this seed's store is added, otherwise it would always find itself.
    EXPECT_EQ(std::count(stores.begin(), stores.end(), written), 0) << "its own store";
    stores.push_back(written);

    int reached = store_keys::levelReached.read();
    EXPECT_GE(reached, 1);
    EXPECT_LE(reached, lastRope);
    reachedRope.insert(reached);
    // Stars by level number, as a won round keeps them: every level before the reached one won.
    std::vector<int> ropeStars = store_keys::levelStars.read();
    // The index is the level number, so slot 0 belongs to no level and must stay 0. With reached
    // at 4, slots 1 to 3 need one to three stars, and slot 4 onwards must be 0.
    for (int level = 0; level < int(ropeStars.size()); ++level) {
      int stars = ropeStars[size_t(level)];
      if (level >= 1 && level < reached)
        EXPECT_TRUE(stars >= 1 && stars <= 3) << "rope level " << level << ": " << stars;
      else
        EXPECT_EQ(stars, 0) << "rope level " << level << " is not won yet";
    }
    for (int level : sling) {
      // A level not yet cleared has no key at all, so a stored 0 fails the range check below.
      if (!store_keys::slingLevelStars(level).exists()) continue;
      int stars = store_keys::slingLevelStars(level).read();
      EXPECT_TRUE(stars >= 1 && stars <= 3) << "level " << level << ": " << stars;
      // 0 means the level has no prerequisite. Checking one step back is enough, since a gap in
      // the chain shows up at the level right after it.
      int before = slingPrerequisite(level);
      EXPECT_TRUE(before == 0 || store_keys::slingLevelStars(before).exists())
          << "level " << level << " cleared before " << before;
      deepestSling = std::max(deepestSling, level);
    }
    // The world gates as the world menu counts them.
    int forest = starsOf(1, 12) + starsOf(113, 150), desert = starsOf(13, 24) + starsOf(213, 224);
    // At three stars a level at most, 80 stars take at least 27 of the 50 levels summed for
    // forest, and 40 take at least 14 of desert's 24.
    if (forest >= 80) ++desertOpen;
    if (desert >= 40) ++snowOpen;
  }
  // The set is ordered, so its first element is the lowest level reached over the 40 seeds and its
  // last the highest.
  EXPECT_LT(*reachedRope.begin(), 10) << "some runs start early";
  EXPECT_GT(*reachedRope.rbegin(), 60) << "some runs reach the third rope scene";
  EXPECT_GE(desertOpen, 4);
  EXPECT_GE(snowOpen, 2);
  EXPECT_EQ(deepestSling, sling.back());
  // Takes the last seed's store out, so its progress does not carry over into another test in this
  // process.
  setStore(nullptr);
}

TEST(MonkeyProgress, PrerequisitesFollowTheLevelGrid) {
  struct Case {
    int level, before;
  };
  // Within a run the prerequisite is the level before. The extra runs branch off instead: 113
  // follows 12, as 13 does, and 213 follows 24, as 25 does.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{13, 12}, Case{113, 12}, Case{114, 113}, Case{213, 24},
                 Case{25, 24}, Case{224, 223}})
    EXPECT_EQ(slingPrerequisite(c.level), c.before) << c.level;
}

}  // namespace
}  // namespace vt::app
