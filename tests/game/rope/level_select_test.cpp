// The rope game's level selection in the real menu scene, and the how-to-play screen.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/services/ad_system.h"
#include "engine/services/ads.h"
#include "engine/ui/button.h"
#include "src/core/global_value.h"
#include "src/core/store_keys.h"
#include "src/rope/levels_handler.h"
#include "src/rope/menu/level_choose.h"
#include "src/rope/text_bridge.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

// Drives the menu and how-to-play scenes through their buttons and reads the results from the
// object tree and the stored keys. A test writes the keys it needs first and then calls
// openLevels(), which loads the menu and presses Play, so that the panel is built from those
// values. Objects are found by path even while inactive, which lets a test check panels before
// they show.
class LevelSelect : public RopeTest {
 protected:
  LevelSelect() {
    engine.addSystem(std::make_unique<AdSystem>());
    // Stand-ins for the loading screens, so that what a button opens can be read.
    for (const char* name :
         {"loadingscreen", "loadingscreen_all_level_1", "loadingscreen_all_level_2"})
      engine.scenes().registerScene(name, [] {
        // An empty scene has nothing in it that could move on to another one, so its name stays
        // readable as the active scene.
        return nlohmann::json{{"objects", nlohmann::json::array()}};
      });
  }
  void openLevels() {
    ASSERT_TRUE(engine.scenes().loadScene("Main Menu_Gibbet"));
    frames(2);
    click("Canvas/MenuPanel/Play");
    frames(2);
  }
  GameObject* find(const std::string& path) { return world().findPath(path, true); }
  GameObject* button(int level) {
    // Pages hold 24 levels, and the integer division starts from zero: level 24 gives 23 / 24 + 1
    // = 1, level 25 gives 2 and level 90 gives 4.
    int page = (level - 1) / 24 + 1;
    return find("Canvas/LevelPanel/Strip/Page" + std::to_string(page) + "/" +
                std::to_string(level));
  }
  bool shown(GameObject* o) { return o && o->activeSelf(); }
  bool childShown(int level, int index) {
    return shown(&button(level)->transform().getChild(index)->gameObject());
  }
  void click(const std::string& path) {
    GameObject* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    // Invokes the button directly, so neither pointer position nor what lies on top of it matters.
    o->getComponent<Button>()->click();
  }
  float stripX() { return find("Canvas/LevelPanel/Strip")->transform().localPosition().x; }
  LevelChoose& screen() { return *find("Canvas/LevelPanel")->getComponent<LevelChoose>(); }
};

TEST_F(LevelSelect, WithNothingStoredOnlyLevelOneIsOpen) {
  openLevels();
  // 24 and 25 lie on either side of a page break, so locks are checked beyond the first page too.
  for (int level : {1, 2, 24, 25, 90}) {
    SCOPED_TRACE(level);
    auto* pick = button(level)->getComponent<LevelPick>();
    EXPECT_EQ(pick->available, level == 1);
    EXPECT_EQ(childShown(level, 6), level != 1);  // the lock
    EXPECT_EQ(childShown(level, 5), level == 1);  // the number
  }
  EXPECT_EQ(textOf(find("Canvas/LevelPanel/Stars/Value")), "0/50");
  EXPECT_EQ(textOf(find("Canvas/LevelPanel/Score/Value")), "0");
  EXPECT_EQ(textOf(find("Canvas/LevelPanel/Coins/Value")), "0");
}

TEST_F(LevelSelect, ButtonsShowTheStoredStarsAndPerfectMarks) {
  store_keys::levelReached.write(4);
  // The list is indexed by level number, so entry 0 belongs to none of these levels and entry 4
  // holds the zero for level 4. The child shown does not follow the star count: one star shows
  // child 3 and two show child 1.
  store_keys::levelStars.write(std::vector<int>{0, 1, 2, 3, 0});
  store_keys::perfectLevel(3).write(1);
  store_keys::levelScore(2).write(40);
  store_keys::coins.write(1230);
  openLevels();
  struct Case {
    int level;
    bool child1, child2, child3;
  };
  for (Case c :
       {Case{1, false, false, true}, Case{2, true, false, false}, Case{3, false, true, false}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(childShown(c.level, 1), c.child1);
    EXPECT_EQ(childShown(c.level, 2), c.child2);
    EXPECT_EQ(childShown(c.level, 3), c.child3);
    EXPECT_FALSE(childShown(c.level, 4));
  }
  // No stars stored: the scene's own look.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(childShown(4, i), i == 0) << i;
  EXPECT_EQ(textOf(find("Canvas/LevelPanel/Stars/Value")), "1/50");
  EXPECT_EQ(textOf(find("Canvas/LevelPanel/Score/Value")), "40");
  EXPECT_EQ(textOf(find("Canvas/LevelPanel/Coins/Value")), "1230");
}

TEST_F(LevelSelect, PagesSlideOneAtATimeAndStopAtTheEnds) {
  openLevels();
  // On the first page there is nothing before it, so the strip must stay at 0.
  click("Canvas/LevelPanel/Previous");
  seconds(1);
  EXPECT_EQ(stripX(), 0);
  click("Canvas/LevelPanel/Next");
  frames(1);
  click("Canvas/LevelPanel/Next");  // ignored while sliding
  seconds(1.5);
  EXPECT_FALSE(screen().moving);
  // Two presses a frame apart move the strip by a single page width of 1920.
  EXPECT_EQ(stripX(), -1920);
  // From page 2 the first two presses reach -3840 and -5760, the fourth page, and the other two
  // change nothing. Each wait lets the slide finish, as a press during it would be ignored.
  for (int i = 0; i < 4; ++i) {
    click("Canvas/LevelPanel/Next");
    seconds(1.5);
  }
  EXPECT_EQ(stripX(), -5760);
}

TEST_F(LevelSelect, ALevelButtonStoresItsLevelAndOpensItsLoadingScreen) {
  // Opens levels up to 31, which leaves 32 as the first locked one.
  store_keys::levelReached.write(31);
  openLevels();
  struct Case {
    int level;
    const char* screen;
  };
  for (Case c : {Case{31, "loadingscreen_all_level_1"}, Case{2, "loadingscreen"}}) {
    SCOPED_TRACE(c.level);
    auto* pick = button(c.level)->getComponent<LevelPick>();
    pick->LoadLevel();
    EXPECT_EQ(store_keys::myChoosenLvl.read(), c.level);
    EXPECT_EQ(LevelsHandler_Gibbet::level, c.level);
    // The load runs in the background, so the active scene is read after a wait and not right
    // after the call.
    ASSERT_NE(pick->loadingOperation, nullptr);
    seconds(0.5);
    EXPECT_EQ(engine.scenes().activeSceneName(), c.screen);
    // The loading screen has replaced the menu and its buttons, so the menu is opened again for
    // the next case and for the locked level below.
    openLevels();
  }
  // A locked level opens nothing.
  button(32)->getComponent<LevelPick>()->LoadLevel();
  // Still the 2 written by the last case, so the locked button did not touch the stored choice.
  EXPECT_EQ(store_keys::myChoosenLvl.read(), 2);
}

TEST_F(LevelSelect, BackReturnsToTheStartPanel) {
  openLevels();
  EXPECT_FALSE(find("Canvas/MenuPanel")->activeSelf());
  click("Canvas/LevelPanel/Back");
  EXPECT_TRUE(find("Canvas/MenuPanel")->activeSelf());
  EXPECT_TRUE(find("Canvas/Environment")->activeSelf());
  EXPECT_FALSE(find("Canvas/LevelPanel")->activeSelf());
}

TEST_F(LevelSelect, TheExitButtonOpensTheExitPanelAfterTheInterstitial) {
  ASSERT_TRUE(engine.scenes().loadScene("Main Menu_Gibbet"));
  frames(2);
  GameObject* panel = find("Canvas/ExitPanel");
  click("Canvas/MenuPanel/Exit");
  // The panel waits for the ad step, which ends in a later frame even when there is nothing to
  // show.
  EXPECT_FALSE(panel->activeSelf());
  frames(3);  // no ad to show: the panel follows at once
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(find("Canvas/MenuPanel/Exit")->activeSelf());
  click("Canvas/ExitPanel/Panel/No");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(find("Canvas/MenuPanel/Exit")->activeSelf());
  Ads::reset();
}

TEST_F(LevelSelect, TheHowToPlayOkButtonComesAfterThreeSeconds) {
  ASSERT_TRUE(engine.scenes().loadScene("TutorialGibbets"));
  frames(2);
  GameObject* ok = find("Canvas/HowToPlay/Ok");
  EXPECT_EQ(textOf(find("Canvas/HowToPlay/Ribbon/Title")), "How to Play ");
  // With the two frames above this makes about 2.83 s, just short of the three seconds; the next
  // 0.3 s pass them.
  seconds(2.8);
  EXPECT_FALSE(ok->activeSelf());
  seconds(0.3);
  EXPECT_TRUE(ok->activeSelf());
  // A value other than 1, so that reading 1 afterwards proves the button wrote it.
  store_keys::myChoosenLvl.write(7);
  ok->getComponent<Button>()->click();
  seconds(0.2);
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
  EXPECT_EQ(store_keys::myChoosenLvl.read(), 1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "loadingscreen");
}

}  // namespace
}  // namespace vt::rope::test
