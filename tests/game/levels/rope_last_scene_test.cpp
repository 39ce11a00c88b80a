// The end of the rope game in its real third scene: the success panel counts 74 as the last
// level (its next button names the end and moves on by itself instead of asking for an ad),
// the levels after it still play one by one, and next on 90 leaves through the loading screen
// after the last level.

#include <gtest/gtest.h>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/core/scene_names.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui_manager.h"

namespace vt::rope::test {
namespace {

struct NextPress {
  int level;
  bool asksForAnAd;   // the press leaves the advance to the ad component
  bool namesTheEnd;   // the success title reads " ALL Levels Finished"
  const char* scene;  // where the game is a frame after the press
};

void PrintTo(const NextPress& c, std::ostream* os) {
  *os << "next on level " << c.level;
}

class RopeLastScene : public ::testing::TestWithParam<NextPress> {};

TEST_P(RopeLastScene, NextFollowsTheEndOfTheSuccessPanelAndOfTheLevels) {
  const NextPress& c = GetParam();
  harness::HeadlessGame game;
  store_keys::myChoosenLvl.write(c.level);
  ASSERT_TRUE(game.load(scene_names::kRopeLevels3)) << game.error();
  game.tick(1.0 / 60, 3);
  ASSERT_EQ(LevelsHandler_Gibbet::level, c.level);
  UIManager* ui = UIManager::instiance.get();
  ASSERT_NE(ui, nullptr);

  GibbetGameScript::isGameOver = false;
  ui->NextLevel();
  EXPECT_EQ(GibbetGameScript::isGameOver, c.asksForAnAd);
  EXPECT_EQ(textOf(ui->GameOverText_success.get()) == " ALL Levels Finished", c.namesTheEnd);
  if (c.asksForAnAd) return;  // the ad component's own tests follow the request

  EXPECT_EQ(LevelsHandler_Gibbet::level, c.level + 1) << "one level on per press";
  game.tick(1.0 / 60, 1);
  EXPECT_EQ(game.engine().scenes().activeSceneName(), c.scene);
  if (c.level < 90) {
    GameObject* next = find("Lvl" + std::to_string(c.level + 1));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeInHierarchy());
    EXPECT_FALSE(find("Lvl" + std::to_string(c.level)));  // hidden, so lookups miss it
  } else {
    EXPECT_EQ(store_keys::myChoosenLvl.read(), 91);
  }
}

std::string pressName(const ::testing::TestParamInfo<NextPress>& press) {
  return "Level" + std::to_string(press.param.level);
}

INSTANTIATE_TEST_SUITE_P(Presses, RopeLastScene,
                         ::testing::Values(NextPress{73, true, false, scene_names::kRopeLevels3},
                                           NextPress{74, false, true, scene_names::kRopeLevels3},
                                           NextPress{75, false, true, scene_names::kRopeLevels3},
                                           NextPress{89, false, true, scene_names::kRopeLevels3},
                                           NextPress{90, false, true,
                                                     scene_names::kLoadingScreenLevels3}),
                         pressName);

}  // namespace
}  // namespace vt::rope::test
