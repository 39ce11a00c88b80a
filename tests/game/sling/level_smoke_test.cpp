/*
 * Loads levels 1 to 12 in turn on one engine and checks that each brings a ball to play and
 * becomes the current level.
 */
#include <gtest/gtest.h>

#include "src/core/global.h"
#include "src/sling/bot/level_player.h"
#include "src/sling/game_manager.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

class LevelSmoke : public SlingTest {};

TEST_F(LevelSmoke, EveryLevelLoadsAndBringsItsFirstBall) {
  // Level 1 holds its first ball back until this flag is set.
  Global::tutorialDisplaye = true;
  bot::LevelPlayer player(engine, input());
  for (int level = 1; level <= 12; ++level) {
    ASSERT_TRUE(player.load(level)) << level << ": " << player.lastError();
    EXPECT_TRUE(player.waitForBall()) << level;
    EXPECT_EQ(Global::currentLevel, level);
  }
}

}  // namespace
}  // namespace vt::sling::testing
