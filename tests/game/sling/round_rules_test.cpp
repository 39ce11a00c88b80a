/*
 * Checks the rules of a round that need no scene: star rating and its saving, shown level number,
 * retry tier, music, world and waiting times. The functions are called directly with tables of
 * inputs, most of them placed at the ends of level ranges, where an off-by-one would show. The
 * shared state involved is the store, which keeps the best rating, and the retry counts in Global.
 */
#include "src/sling/round_rules.h"

#include <gtest/gtest.h>

#include "engine/store/store_access.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"

namespace vt::sling {
namespace {

TEST(StarRule, RatingByBallsLeft) {
  struct Case {
    int left;
    bool alwaysThree;
    int stars;
  };
  // With 2 or more balls left the rating is 3, with 1 it is 2, with 0 or fewer it is 1. A left of
  // -1 means the extra ball was thrown as well. The always-three switch overrides the count.
  for (Case c : {Case{3, false, 3}, Case{2, false, 3}, Case{1, false, 2}, Case{0, false, 1},
                 Case{-1, false, 1}, Case{0, true, 3}, Case{-1, true, 3}})
    EXPECT_EQ(rules::starRating(c.left, c.alwaysThree), c.stars) << "left " << c.left;
}

TEST(StarRule, StoredRatingNeverGoesDown) {
  setStore(nullptr);
  IntKey key = store_keys::slingLevelStars(5);
  EXPECT_EQ(rules::saveStars(5, 1, {}), 2);
  EXPECT_EQ(key.read(), 2);
  // The return value is the rating just earned, not the stored one: this call returns 1 while the
  // key keeps its 2.
  EXPECT_EQ(rules::saveStars(5, 0, {}), 1);
  EXPECT_EQ(key.read(), 2);
  EXPECT_EQ(rules::saveStars(5, 2, {}), 3);
  EXPECT_EQ(key.read(), 3);
  // Cleared with the extra ball (left -1) on an always-3 level saves 3.
  EXPECT_EQ(rules::saveStars(135, -1, rules::kAlwaysThreeSaved), 3);
  EXPECT_EQ(store_keys::slingLevelStars(135).read(), 3);
}

TEST(LevelTables, ShownNumberAndRetryTier) {
  struct Case {
    int level, shown, tier;
  };
  // retryTier returns one of these counts, so four different values reveal which one was picked.
  Global::retryCount1 = 11;
  Global::retryCount2 = 12;
  Global::retryCount3 = 13;
  Global::retryCount4 = 14;
  // Shown numbers restart in each world, so 13 and 25 show as 1, while 113 and 213 both show as
  // 13. Forest levels move through three tiers, changing at 121 and 141; the Desert and Snow
  // levels here share the fourth.
  for (Case c : {Case{1, 1, 11}, Case{12, 12, 11}, Case{13, 1, 14}, Case{24, 12, 14},
                 Case{25, 1, 14}, Case{36, 12, 14}, Case{113, 13, 11}, Case{120, 20, 11},
                 Case{121, 21, 12}, Case{140, 40, 12}, Case{141, 41, 13}, Case{150, 50, 13},
                 Case{213, 13, 14}, Case{224, 24, 14}}) {
    EXPECT_EQ(rules::shownLevelNumber(c.level), c.shown) << c.level;
    EXPECT_EQ(rules::retryTier(c.level), c.tier) << c.level;
  }
  // The counts are statics that outlive this test, so they must not stay at 11 to 14.
  Global::retryCount1 = 3;
  Global::retryCount2 = 3;
  Global::retryCount3 = 2;
  Global::retryCount4 = 2;
}

TEST(LevelTables, MusicBySceneName) {
  using rules::Music;
  struct Case {
    const char* scene;
    Music music;
  };
  // Music depends on the exact scene name, not on the world: LEVEL222 is silent between two Desert
  // neighbours, and LEVEL01 and LEVEL1x match nothing.
  for (Case c :
       {Case{"LEVEL1", Music::Forest}, Case{"LEVEL12", Music::Forest},
        Case{"LEVEL116", Music::Forest}, Case{"LEVEL117", Music::None},
        Case{"LEVEL122", Music::None}, Case{"LEVEL150", Music::Forest},
        Case{"LEVEL13", Music::Desert}, Case{"LEVEL221", Music::Desert},
        Case{"LEVEL222", Music::None}, Case{"LEVEL223", Music::Desert},
        Case{"LEVEL25", Music::Snow}, Case{"LEVEL37", Music::None}, Case{"LEVEL01", Music::None},
        Case{"MainMenu", Music::None}, Case{"LEVEL1x", Music::None}})
    EXPECT_EQ(rules::musicForScene(c.scene), c.music) << c.scene;
}

TEST(LevelTables, WorldOfEachLevelAndItsCode) {
  using rules::World;
  struct Case {
    int level;
    World world;
    const char* code;
  };
  // Both ends of each range are probed, along with the levels just outside them, which have no
  // world and an empty code.
  for (Case c :
       {Case{1, World::Forest, "N"}, Case{12, World::Forest, "N"}, Case{113, World::Forest, "N"},
        Case{150, World::Forest, "N"}, Case{13, World::Desert, "D"}, Case{24, World::Desert, "D"},
        Case{213, World::Desert, "D"}, Case{224, World::Desert, "D"}, Case{25, World::Snow, "S"},
        Case{36, World::Snow, "S"}, Case{0, World::None, ""}, Case{37, World::None, ""},
        Case{112, World::None, ""}, Case{151, World::None, ""}, Case{225, World::None, ""}}) {
    EXPECT_EQ(rules::worldOf(c.level), c.world) << c.level;
    EXPECT_EQ(rules::worldCode(rules::worldOf(c.level)), c.code) << c.level;
  }
}

TEST(LevelTables, Waits) {
  EXPECT_EQ(rules::resultWaitSeconds(9), 5.5f);
  EXPECT_EQ(rules::resultWaitSeconds(10), 3.0f);
  EXPECT_EQ(rules::ballFlightLimit(118), 9.5f);
  EXPECT_EQ(rules::ballFlightLimit(223), 9.5f);
  EXPECT_EQ(rules::ballFlightLimit(1), 7.0f);
}

}  // namespace
}  // namespace vt::sling
