// The rope game's result screens, pause panels and interstitial pacing, in a small level scene
// built from the real screens prefab: three level objects and their sequencer.

#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/services/ad_system.h"
#include "engine/services/ads.h"
#include "engine/services/test_ads.h"
#include "engine/ui/button.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/rope/ads/reward_ads.h"
#include "src/rope/gad_script.h"
#include "src/rope/game_manager.h"
#include "src/rope/hud_ui.h"
#include "src/rope/levels_handler.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui/pause_panels.h"
#include "src/rope/ui/round_end_panels.h"
#include "src/rope/ui_manager.h"
#include "src/shell/sound_manager.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

using gibbet::GameManager;
using State = GameManager::GameState;

// Runs the real screens on a scene with three one-victim, three-arrow levels. A test usually calls
// open() and then drives the round through GameManager's static calls, the panel buttons and a
// test ad backend whose ads it ends by hand: finish() for watched, close() for broken off.
class RoundEnd : public RopeTest {
 protected:
  RoundEnd() {
    engine.scenes().registerScene("AllLevelsNew_Gibbet 1", [] {
      nlohmann::json objects = nlohmann::json::array(
          {{{"prefab", "rope/LevelScreens"}}, {{"prefab", "rope/LevelSound"}}});
      nlohmann::json levels = nlohmann::json::array();
      for (int n = 1; n <= 3; ++n) {
        std::string name = "Lvl" + std::to_string(n);
        // Every level starts inactive; the handler below receives their names in order and brings
        // up the chosen one.
        objects.push_back({{"name", name},
                           {"active", false},
                           {"components",
                            {{{"type", "GIBBET.GameManager"},
                              {"levelNumber", n},
                              {"girlMustSave", 1},
                              {"arrowAvailable", 3}}}}});
        levels.push_back(name);
      }
      objects.push_back({{"name", "LevelsHandler"},
                         {"components", {{{"type", "LevelsHandler_Gibbet"}, {"levels", levels}}}}});
      objects.push_back(
          {{"name", "GibbetGameScript"}, {"components", {{{"type", "GibbetGameScript"}}}}});
      return nlohmann::json{{"objects", objects}};
    });
    // These statics outlive a test. With the last ad at 0 and an interval of 120 s, no timed
    // interstitial comes due in the few seconds a test plays unless it moves the time back.
    Global::lastAdDisplayTime = 0;
    Global::AdInterval = 120;
    engine.addSystem(std::make_unique<AdSystem>());
    auto backend = std::make_unique<TestAds>();
    ads = backend.get();
    Ads::setBackend(std::move(backend));
  }
  ~RoundEnd() override { Ads::reset(); }
  int interstitialsAsked() {
    int n = 0;
    // Counts requests, not ads shown, so a request that finds no ad ready counts too.
    for (const AdRequest& r : Ads::requests()) n += r.kind == AdKind::Interstitial;
    return n;
  }

  void open(int level = 1) {
    // The level choice travels through the store, so it must be written before the scene loads and
    // reads it.
    store_keys::myChoosenLvl.write(level);
    ASSERT_TRUE(engine.scenes().loadScene("AllLevelsNew_Gibbet 1"));
    frames(3);
    ASSERT_NE(UIManager::instiance.get(), nullptr);
  }
  UIManager& ui() { return *UIManager::instiance; }
  // The true makes the search include inactive objects, so a null result means the object is gone
  // and not just hidden.
  GameObject* find(const std::string& path) { return world().findPath("LevelUI/" + path, true); }
  bool shown(const std::string& path) {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  // Hides RopeTest::press(Vec2), so tests here inject pointer events directly. The click goes
  // straight to the component without a hit test, hence the check that the button is visible
  // first. A failed ASSERT leaves only this helper, not the calling test.
  void press(const std::string& buttonPath) {
    GameObject* o = find(buttonPath);
    ASSERT_NE(o, nullptr) << buttonPath;
    ASSERT_TRUE(o->activeInHierarchy()) << buttonPath;
    o->getComponent<Button>()->click();
    frames();
  }
  // A won round: the last victim rescued with `arrowsLeft` arrows left.
  void win(int arrowsLeft) {
    // Each level needs one rescue, so a single Rescued() ends the round; the arrows must be set
    // first because the stars are worked out from them. The wait covers the delay before the panel
    // appears.
    GameManager::setArrowCurrent(arrowsLeft);
    GameManager::Rescued();
    seconds(0.6);
  }
  int shownStars() {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += shown("Screens/GameSuccess/Panel/Star" + std::to_string(i));
    return n;
  }
  TestAds* ads = nullptr;
  // Adds the three flags; a sum above 1 means that result panels overlap.
  int resultPanelsShown() {
    return shown("Screens/GameSuccess") + shown("Screens/GameFail") + shown("Screens/OutOfArrow");
  }
};

TEST_F(RoundEnd, StarsFollowTheArrowsLeftAndTheBestIsKept) {
  struct Case {
    int arrowsLeft, earned;
  };
  // One star for winning plus one per arrow left, capped at three: 0 gives 1, 1 gives 2, and both
  // 2 and 5 give 3.
  for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{5, 3}})
    EXPECT_EQ(UIGameSuccess::starsFor(c.arrowsLeft), c.earned) << c.arrowsLeft;

  open(2);
  win(5);
  seconds(2.5);  // the three stars bounce in 0.7 s apart
  EXPECT_EQ(shownStars(), 3);
  EXPECT_EQ(store_keys::levelStars.read()[2], 3);
  EXPECT_EQ(textOf(find("Screens/GameSuccess/Panel/Ribbon/Title")), "Level Finished");
  EXPECT_EQ(textOf(find("Screens/GameSuccess/Panel/LevelNo")), "2");

  // The same level again with no arrow left: one star shows, the stored best stays.
  open(2);
  win(0);
  seconds(2.5);
  EXPECT_EQ(shownStars(), 1);
  EXPECT_EQ(store_keys::levelStars.read()[2], 3);
  // Hiding the panel hides its stars.
  find("Screens/GameSuccess")->setActive(false);
  for (int i = 1; i <= 3; ++i)
    EXPECT_FALSE(find("Screens/GameSuccess/Panel/Star" + std::to_string(i))->activeSelf());
}

TEST_F(RoundEnd, EachWinAdds100CoinsAndTheCounterClimbsInTensToThem) {
  store_keys::coins.write(0);
  open();
  std::vector<std::string> shownValues;
  // Ends the round by hand instead of through win(), whose 0.6 s wait would run frames without
  // sampling the counter.
  GameManager::setArrowCurrent(1);
  GameManager::Rescued();
  for (int i = 0; i < 120; ++i) {
    std::string v = textOf(find("HUD/Coins/Value"));
    // Keeps only changes, so the list shows each value the player sees: 0, 10, 20 up to 100. A
    // jump past a step would show up as a missing entry.
    if (shownValues.empty() || shownValues.back() != v) shownValues.push_back(v);
    frames();
  }
  EXPECT_EQ(store_keys::coins.read(), 100);
  std::vector<std::string> expected{"0"};
  for (int c = 10; c <= 100; c += 10) expected.push_back(std::to_string(c));
  EXPECT_EQ(shownValues, expected);
  EXPECT_EQ(textOf(find("Screens/GameSuccess/Panel/Coins")), "100");

  // Coins never wrap.
  store_keys::coins.write(INT_MAX - 50);
  // INT_MAX - 50 + 100 would overflow; the sum stops at INT_MAX instead.
  UIManager::addCoins(100);
  EXPECT_EQ(store_keys::coins.read(), INT_MAX);
}

TEST_F(RoundEnd, OutOfArrowsShowsTheOfferThenTheFailurePanelOneAtATime) {
  open();
  GameManager::setArrowCurrent(0);
  ui().ShowOutOfArrow();
  ui().ShowOutOfArrow();  // a second report starts a second flow
  // The offer comes about 3 s after the report: nothing at 2.9 s, visible at 3.1 s, replaced by
  // 3.7 s.
  seconds(2.9);
  EXPECT_EQ(resultPanelsShown(), 0);
  seconds(0.2);
  EXPECT_TRUE(shown("Screens/OutOfArrow"));
  seconds(0.6);  // no video is ready: the failure panel takes the offer's place
  EXPECT_TRUE(shown("Screens/GameFail"));
  EXPECT_EQ(resultPanelsShown(), 1);
  EXPECT_EQ(textOf(find("Screens/GameFail/Panel/Ribbon/Title")), "Level Failed");
  // The extra second gives the second flow time to put up a panel of its own; the count stays at
  // 1.
  seconds(1);
  EXPECT_EQ(resultPanelsShown(), 1);
}

TEST_F(RoundEnd, AWinWhileTheLastArrowFliesLeavesOnlyTheSuccessPanel) {
  open();
  GameManager::setArrowCurrent(0);
  ui().ShowOutOfArrow();
  // The win falls inside the 3 s wait of the out-of-arrow flow. By the last check 4.6 s have
  // passed, so that flow has come due and given way to the win.
  seconds(1);
  win(0);
  seconds(3);
  EXPECT_TRUE(shown("Screens/GameSuccess"));
  EXPECT_EQ(resultPanelsShown(), 1);
}

TEST_F(RoundEnd, NextAdvancesExactlyOncePerPressAndRenamesTheHud) {
  open();
  EXPECT_EQ(textOf(find("HUD/LevelName/Value")), "Level 1");
  for (int expected : {2, 3}) {
    win(2);
    press("Screens/GameSuccess/Panel/Next");
    frames(2);
    EXPECT_EQ(LevelsHandler_Gibbet::level, expected);
    EXPECT_EQ(GameManager::instance->levelNumber, expected);
    EXPECT_FALSE(shown("Screens/GameSuccess"));
    EXPECT_FALSE(GibbetGameScript::isGameOver);
    EXPECT_EQ(textOf(find("HUD/LevelName/Value")), "Level " + std::to_string(expected));
    // The new level's own out-of-arrow flow is not blocked by the last one's panel.
    GameManager::setArrowCurrent(0);
    ui().ShowOutOfArrow();
    seconds(3.7);
    EXPECT_TRUE(shown("Screens/GameFail"));
    find("Screens/GameFail")->setActive(false);
  }
}

TEST_F(RoundEnd, EveryThirdNextPressShowsAnInterstitialAndStartsCountingAgain) {
  store_keys::adsAfter.write(0);
  open();
  std::vector<int> counts, interstitials;
  for (int i = 0; i < 4; ++i) {
    ui().NextLevel();
    counts.push_back(store_keys::adsAfter.read());
    interstitials.push_back(interstitialsAsked());
    frames(2);
    if (ads->isOpen()) ads->finish();
    frames(2);
  }
  // The stored counter goes back to 0 on the third press, the one that asks for the ad; the fourth
  // counts from 1 again and the number of requests stays at 1.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(interstitials, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(RoundEnd, NextOnLevel74NamesTheEndAndAdvancesByItself) {
  open();
  LevelsHandler_Gibbet::level = 74;
  ui().NextLevel();
  EXPECT_FALSE(GibbetGameScript::isGameOver);
  // The level goes up within the call itself, although the scene has no object for level 75, and
  // the frames below show that it does not go up again.
  EXPECT_EQ(LevelsHandler_Gibbet::level, 75);
  EXPECT_EQ(textOf(find("Screens/GameSuccess/Panel/Ribbon/Title")), " ALL Levels Finished");
  frames(2);
  EXPECT_EQ(LevelsHandler_Gibbet::level, 75);
}

TEST_F(RoundEnd, TheFirstLaunchSwitchesSoundOnAndTheButtonsFlipIt) {
  store_keys::once.write(0);
  store_keys::sound.write(0);
  open();
  EXPECT_EQ(store_keys::sound.read(), 1);
  EXPECT_EQ(store_keys::once.read(), 1);
  EXPECT_EQ(SoundRecord::listenerVolume, 1);
  // Soundon stores 0 and Soundoff stores 1: each handler leaves the state it is named after.
  ui().Soundon();
  EXPECT_EQ(store_keys::sound.read(), 0);
  ui().Soundoff();
  EXPECT_EQ(store_keys::sound.read(), 1);
  // Later launches keep the player's choice.
  store_keys::sound.write(0);
  open();
  EXPECT_EQ(store_keys::sound.read(), 0);
  EXPECT_EQ(SoundRecord::listenerVolume, 0);
}

TEST_F(RoundEnd, ResultSoundsPlayThroughTheScenesSoundPlayer) {
  open();
  SoundRecord::played.clear();
  win(1);
  EXPECT_NE(std::find(SoundRecord::played.begin(), SoundRecord::played.end(), "level_success"),
            SoundRecord::played.end());
  ASSERT_NE(SoundManager::instance.get(), nullptr);
  EXPECT_GT(SoundManager::SoundVolume(), 0);  // the effects output is not muted
}

TEST_F(RoundEnd, TheGapBeforeAnInterstitialFollowsTheLevel) {
  struct Case {
    int level;
    float gap;
  };
  for (Case c : {Case{1, 120}, Case{2, 120}, Case{3, 90}, Case{10, 90}, Case{11, 75}, Case{30, 60},
                 Case{31, 50}, Case{90, 50}})
    EXPECT_EQ(GAdScript::gapForLevel(c.level, 7), c.gap) << c.level;
  // Level 0 lies outside the table and returns the second argument; 7 differs from all the gaps
  // above, so it cannot be mistaken for one.
  EXPECT_EQ(GAdScript::gapForLevel(0, 7), 7);
}

TEST_F(RoundEnd, ADueInterstitialShowsBeforeTheNextLevelAndNoAdLetsTheGameGoOn) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready);
    ads->setReady(AdKind::Interstitial, ready);
    open();
    Global::lastAdDisplayTime = -1000;  // long ago: due
    win(1);
    int before = interstitialsAsked();
    press("Screens/GameSuccess/Panel/Next");
    EXPECT_EQ(LevelsHandler_Gibbet::level, 1);  // the ad comes 0.4 s later
    seconds(0.5);
    // The request is made even with no ad ready. In that case nothing opens and the level moves on
    // by itself, while an open ad holds level 1 until finish().
    EXPECT_EQ(interstitialsAsked(), before + 1);
    if (ready) {
      ASSERT_TRUE(ads->isOpen());
      EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
      ads->finish();
    }
    frames(2);
    EXPECT_EQ(LevelsHandler_Gibbet::level, 2);
    EXPECT_FALSE(shown("Screens/GameSuccess"));
    EXPECT_EQ(textOf(find("HUD/LevelName/Value")), "Level 2");
  }
}

TEST_F(RoundEnd, ReplayOpensTheLevelInFrontOfThePlayerAgain) {
  open();
  win(1);
  press("Screens/GameSuccess/Panel/Next");
  frames(2);
  ASSERT_EQ(LevelsHandler_Gibbet::level, 2);
  press("HUD/Replay");
  frames(3);
  // open() stored level 1, so reading 2 here shows that the stored choice has followed the player;
  // otherwise the reload would bring back level 1.
  EXPECT_EQ(store_keys::myChoosenLvl.read(), 2);
  EXPECT_EQ(GameManager::instance->levelNumber, 2);
  EXPECT_EQ(GameManager::arrowCurrent(), 3);
}

TEST_F(RoundEnd, AFinishedSkipVideoSkipsTheLevelAndAnAbortedOneDoesNothing) {
  ads->setReady(AdKind::Rewarded, true);
  open();
  GameManager::Fail();
  seconds(0.6);
  ASSERT_TRUE(shown("Screens/GameFail"));
  press("Screens/GameFail/Panel/Skip");
  frames(2);
  ASSERT_TRUE(ads->isOpen());
  ads->close();  // closed early
  frames(3);
  // A video closed early gives no reward: the level stays at 1 and the failure panel stays up, so
  // Skip can be pressed again.
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
  press("Screens/GameFail/Panel/Skip");
  frames(2);
  ASSERT_TRUE(ads->isOpen());
  ads->finish();
  frames(3);
  EXPECT_EQ(LevelsHandler_Gibbet::level, 2);
  EXPECT_EQ(GameManager::instance->levelNumber, 2);
}

TEST_F(RoundEnd, ARewardedContinuePutsThreeArrowsBackAndAMissingVideoFails) {
  ads->setReady(AdKind::Rewarded, true);
  open();
  bow();
  frames(2);
  GameManager::setArrowCurrent(0);
  ui().ShowOutOfArrow();
  seconds(3.5);
  ASSERT_TRUE(shown("Screens/OutOfArrow"));
  EXPECT_FALSE(shown("Screens/GameFail"));
  press("Screens/OutOfArrow/Panel/Watch");
  frames(2);
  ASSERT_TRUE(ads->isOpen());
  ads->finish();
  frames(3);
  EXPECT_EQ(GameManager::arrowCurrent(), 3);
  EXPECT_FALSE(shown("Screens/OutOfArrow"));
  EXPECT_TRUE(GRewardPopUp::RewardPopupObj && GRewardPopUp::RewardPopupObj->activeInHierarchy());
  seconds(1);
  EXPECT_EQ(resultPanelsShown(), 0);

  // Closed early: no arrows, the failure panel.
  GameManager::setArrowCurrent(0);
  ui().ShowOutOfArrow();
  seconds(3.5);
  press("Screens/OutOfArrow/Panel/Watch");
  frames(2);
  ads->close();
  seconds(0.7);
  EXPECT_EQ(GameManager::arrowCurrent(), 0);
  EXPECT_TRUE(shown("Screens/GameFail"));
}

TEST_F(RoundEnd, ThePauseButtonStopsTheRoundAndTheBackKeyStopsTheClock) {
  open();
  press("HUD/PauseButton");
  EXPECT_EQ(GameManager::CurrentState(), State::Pause);
  EXPECT_TRUE(shown("Pause/PausePanel"));
  EXPECT_TRUE(shown("Pause/Dark"));
  EXPECT_FALSE(shown("HUD/PauseButton"));
  EXPECT_EQ(Time::timeScale(), 1);  // arrows in flight fly on
  press("Pause/PausePanel/Panel/Resume");
  EXPECT_EQ(GameManager::CurrentState(), State::Playing);
  EXPECT_FALSE(shown("Pause/PausePanel"));
  EXPECT_TRUE(shown("HUD/PauseButton"));

  auto* back = find("BackPause")->getComponent<NewPause>();
  back->PauseGame();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(shown("BackPause/PausePanel"));
  // The time scale is 0 at this point, yet the button still works, because clicks and frames do
  // not depend on scaled time.
  press("BackPause/PausePanel/Panel/Continue");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown("BackPause/PausePanel"));
}

TEST_F(RoundEnd, LevelFiftyShowsItsInstructionsUntilATouchAndItsOwnCaption) {
  LevelsHandler_Gibbet::level = 50;
  open(50);
  ASSERT_TRUE(shown("SpecialInstructions"));
  ui().ShowGameFail();
  seconds(0.6);
  EXPECT_EQ(textOf(find("Screens/GameFail/Panel/Caption")), "All Levels Cleared");
  input->injectPointer(PointerAction::Down, 640, 360);
  frames(2);
  // Null even in a search that includes inactive objects, so the touch destroys the instructions
  // and does not just hide them.
  EXPECT_EQ(find("SpecialInstructions"), nullptr);
  // Lifts the pointer again so that the second half does not start with a touch held down.
  input->injectPointer(PointerAction::Up, 640, 360);
  LevelsHandler_Gibbet::level = 3;
  open(3);
  EXPECT_FALSE(shown("SpecialInstructions"));
  ui().ShowGameFail();
  seconds(0.6);
  EXPECT_EQ(textOf(find("Screens/GameFail/Panel/Caption")), "Try again!");
}

TEST_F(RoundEnd, TheLevelOneHintGoesAwayOnLaterLevels) {
  open(1);
  EXPECT_NE(find("Tutorial"), nullptr);
  EXPECT_FALSE(textOf(find("Tutorial/Text1")).empty());
  open(2);
  EXPECT_EQ(find("Tutorial"), nullptr);
}

}  // namespace
}  // namespace vt::rope::test

namespace vt::rope::test {
namespace {

TEST_F(RoundEnd, AnAdPageShowsTheServicesAdAndReturnsToTheLevelLeft) {
  for (const char* scene : {"AdViewScene", "InterstitialAdScene"}) {
    SCOPED_TRACE(scene);
    // An empty scene is enough as the target, since the test checks only which scene is active
    // after Return.
    engine.scenes().registerScene("loadingscreen_all_level_1", [] {
      return nlohmann::json{{"objects", nlohmann::json::array()}};
    });
    store_keys::lvlNumber.write(33);
    ASSERT_TRUE(engine.scenes().loadScene(scene));
    frames(3);
    ASSERT_TRUE(ads->isOpen());
    // The ad pages have their own canvas, so find(), which looks under LevelUI, does not apply.
    GameObject* back = world().findPath("Canvas/Page/Panel/Return", true);
    EXPECT_FALSE(back->activeSelf());
    ads->finish();
    frames(2);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(textOf(world().findPath("Canvas/Page/Panel/Status", true)), "Thanks for watching!");
    back->getComponent<Button>()->click();
    seconds(0.3);
    // Return hands the 33 from lvlNumber on to myChoosenLvl, the key open() uses to choose a
    // level.
    EXPECT_EQ(store_keys::myChoosenLvl.read(), 33);
    EXPECT_EQ(engine.scenes().activeSceneName(), "loadingscreen_all_level_1");
  }
}

}  // namespace
}  // namespace vt::rope::test
