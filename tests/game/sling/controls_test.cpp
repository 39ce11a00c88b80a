// The in-level controls, the build-up, the result-panel buttons and the level's ad pacing, in
// small fixture scenes and in the generated level scenes.

#include <gtest/gtest.h>

#include "engine/audio/register_types.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/register_types.h"
#include "engine/services/ad_system.h"
#include "engine/services/ads.h"
#include "engine/services/test_ads.h"
#include "engine/store/store_access.h"
#include "engine/ui/button.h"
#include "engine/ui/register_types.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/sling/ads/ad_script.h"
#include "src/sling/ads/pop_up_manager.h"
#include "src/sling/controls/game_play_controller.h"
#include "src/sling/controls/level_buildup.h"
#include "src/sling/controls/menuctrl.h"
#include "src/sling/game_manager.h"
#include "src/sling/register_types.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

using rope::GameScript;

TEST(AdGap, ByLevelInOrder) {
  Global::AdGap1 = 61;
  Global::AdGap2 = 56;
  Global::AdGap3 = 51;
  Global::AdGap4 = 49;
  Global::const1 = 30;
  struct Case {
    int level;
    bool launchAdShown;
    float previous, gap;
  };
  // Level 1 gives 0 before the launch ad and 120 + 30 = 150 after it, the previous gap plus
  // const1. Levels 2 and 4 take AdGap1, 5 and 12 AdGap2, 113 and 151 AdGap3, and 13, 36, 213 and
  // 225 AdGap4. For 0, 37 and 152 the previous gap comes back unchanged.
  const Case cases[] = {
      {1, false, 120, 0},  {1, true, 120, 150}, {2, false, 7, 61},   {4, true, 7, 61},
      {5, false, 7, 56},   {12, false, 7, 56},  {113, false, 7, 51}, {151, false, 7, 51},
      {13, false, 7, 49},  {36, false, 7, 49},  {213, false, 7, 49}, {225, false, 7, 49},
      {37, false, 77, 77}, {0, false, 33, 33},  {152, true, 9, 9},
  };
  for (const Case& c : cases) {
    Global::isLaunchAdDisplayed = c.launchAdShown;
    EXPECT_FLOAT_EQ(AdScript::gapFor(c.level, c.previous), c.gap) << "level " << c.level;
  }
  // The flag is a global that outlives this test, so it is put back for the tests that run after
  // it.
  Global::isLaunchAdDisplayed = false;
}

TEST(AdGap, DueOnlyWhenStrictlyLongerThanTheGap) {
  Global::currentLevel = 5;
  Global::AdGap2 = 55;
  Global::lastAdDisplayTime = 10;
  // Level 5 uses AdGap2. At 65 exactly 55 seconds have passed since the ad at 10, which equals the
  // gap and is not enough; at 65.5 it is 55.5 and the ad is due.
  EXPECT_FALSE(AdScript::interstitialDue(65));
  EXPECT_TRUE(AdScript::interstitialDue(65.5f));
  Global::currentLevel = 1;
  Global::isLaunchAdDisplayed = false;
  EXPECT_TRUE(AdScript::interstitialDue(10.01f)) << "level 1 before the launch ad: gap 0";
  Global::currentLevel = 0;
  Global::lastAdDisplayTime = 0;
}

TEST(ContinueLinks, TheLevelAfterEachWorldEnd) {
  // Four levels jump instead of counting up: 12 to 113, 24 to 213, 150 to 13 and 224 to 25. The ad
  // script and the menu each answer this question, and both must give the same scene, or the way
  // on would depend on whether a video was offered.
  const std::pair<int, const char*> cases[] = {{12, "LEVEL113"},
                                               {24, "LEVEL213"},
                                               {150, "LEVEL13"},
                                               {224, "LEVEL25"},
                                               {5, "LEVEL6"},
                                               {113, "LEVEL114"},
                                               {35, "LEVEL36"},
                                               // the last level: back to the level choice
                                               {36, "LEVEL_SELECT_new"}};
  for (auto [level, scene] : cases) {
    EXPECT_EQ(AdScript::continueScene(level), scene) << level;
    EXPECT_EQ(menuctrl::nextLevelScene(level), scene) << level;
  }
}

// Two kinds of test share this fixture: some build a few bare objects with object() and
// controller(), others load a whole level scene with loadLevel() and press its buttons with tap().
class Controls : public SlingTest {
 protected:
  // The component types and the scenes are registered here, before the body of a test can load a
  // level.
  Controls() {
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerSlingScenes(engine);
    // The level grid lives in the menus library; here it only has to exist.
    engine.scenes().registerScene("LEVEL_SELECT_new", [] {
      return nlohmann::json{{"objects", nlohmann::json::array()}};
    });
  }
  GameObject& object(const char* name, bool active = true) {
    GameObject& o = engine.world().createObject(name);
    o.setActive(active);
    return o;
  }
  // Wires the controller by hand to stand-alone objects, with the pause panel hidden as at the
  // start of a round. Tests tick once after this call before they look at which button shows.
  GamePlayController& controller() {
    GamePlayController& c = object("Controls").addComponent<GamePlayController>();
    c.sound = &object("Sound");
    c.mute = &object("Mute");
    c.pauseBtn = &object("Pause");
    c.replayBtn = &object("Replay");
    c.gamePausePanel = &object("PausePanel", false);
    return c;
  }
  // A failed ASSERT leaves only this helper and not the test that called it, so the test runs on
  // with the failure recorded. The same holds for tap(). The tick gives the loaded scene its first
  // frame.
  void loadLevel(int level) {
    ASSERT_TRUE(engine.scenes().loadScene("LEVEL" + std::to_string(level)))
        << engine.scenes().lastError();
    tick();
  }
  // Calls the button's click directly, without a touch or a raycast. It proves that the button is
  // visible and wired, not that nothing lies on top of it.
  void tap(const char* path) {
    GameObject* o = engine.world().find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->getComponent<Button>()->click();
  }
};

TEST_F(Controls, FirstLaunchShowsSoundAndStoresIt) {
  struct Case {
    std::optional<int> stored;
    bool soundShown;
    int after;
  };
  // With no stored value the sound button shows and 1 is written. Of the stored values 1 means on,
  // while 0 and 7 both show the mute button and stay as they are.
  for (Case c :
       {Case{std::nullopt, true, 1}, Case{1, true, 1}, Case{0, false, 0}, Case{7, false, 7}}) {
    if (c.stored)
      store_keys::slingSound.write(*c.stored);
    else
      store().deleteKey(store_keys::slingSound.name);
    // Each pass adds another controller with its own buttons to the same world, so the checks go
    // through gp and not through a lookup by name.
    GamePlayController& gp = controller();
    tick();
    EXPECT_EQ(gp.sound->activeSelf(), c.soundShown);
    EXPECT_EQ(gp.mute->activeSelf(), !c.soundShown);
    EXPECT_EQ(store_keys::slingSound.read(), c.after);
    EXPECT_TRUE(store_keys::slingSound.exists());
  }
}

// The click plays only while the stored value is 1. Mute() therefore has to play it before writing
// 0, and Sound() finds 0 and stays silent before writing 1, which leaves the count at 1.
TEST_F(Controls, MuteClicksBeforeSilencingAndSoundWhileMutedDoesNot) {
  store_keys::slingSound.write(1);
  GamePlayController& gp = controller();
  tick();
  gp.Mute();
  EXPECT_EQ(bank.count("ClickSound"), 1);
  EXPECT_EQ(store_keys::slingSound.read(), 0);
  EXPECT_TRUE(gp.mute->activeSelf());
  gp.Sound();
  EXPECT_EQ(bank.count("ClickSound"), 1) << "judged on the value before the change";
  EXPECT_EQ(store_keys::slingSound.read(), 1);
  EXPECT_TRUE(gp.sound->activeSelf());
}

TEST_F(Controls, PauseStopsTheClockAndResumeAndLeavingRestartIt) {
  GamePlayController& gp = controller();
  tick();
  gp.pause();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(gp.gamePausePanel->activeSelf());
  EXPECT_FALSE(gp.pauseBtn->activeSelf());
  EXPECT_FALSE(gp.replayBtn->activeSelf());
  gp.resume();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(gp.gamePausePanel->activeSelf());
  EXPECT_TRUE(gp.replayBtn->activeSelf());
  // Paused a second time so that the clock stands still when GoBack() is called; otherwise the
  // check of the time scale after it would prove nothing.
  gp.pause();
  Global::noOfTries = 4;
  gp.GoBack();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Global::noOfTries, 0);
  // The new scene becomes active during a tick, not inside GoBack().
  tick();
  EXPECT_EQ(engine.scenes().activeSceneName(), "LEVEL_SELECT_new");
}

TEST_F(Controls, BuildUpShowsPieceKAtKTimesAFifthOfASecond) {
  // Level 1 would hold the build-up back until the tutorial is done, so another level is used to
  // measure the timing.
  Global::currentLevel = 2;
  GameObject& root = object("Buildup");
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 10; ++i) {
    GameObject& piece = object(("Piece " + std::to_string(i + 1)).c_str());
    // The pieces are attached before the component is added, so that it finds them under its
    // object when it starts.
    piece.transform().setParent(&root.transform());
    pieces.push_back(&piece);
  }
  LevelBuildup& buildup = root.addComponent<LevelBuildup>();
  tick();
  ASSERT_EQ(buildup.objs.size(), 11u) << "the build-up itself, then its pieces";
  // -1 marks a piece not yet seen. The loop notes the first frame in which each piece is active
  // and ends with the last piece, or after 200 frames if that one does not appear.
  std::vector<float> shownAt(10, -1);
  float start = Time::time();
  for (int frame = 0; frame < 200 && shownAt.back() < 0; ++frame) {
    for (int i = 0; i < 10; ++i)
      if (shownAt[size_t(i)] < 0 && pieces[size_t(i)]->activeSelf())
        shownAt[size_t(i)] = Time::time() - start;
    tick();
  }
  // Entry 0 of objs is the root, so the first piece is entry 1 and shows at 0.2 s, and the tenth
  // shows at 2.0 s. The tolerance allows for times being read once per frame.
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(shownAt[size_t(i)], 0.2f * float(i + 1), 0.03f) << "piece " << i + 1;
}

TEST_F(Controls, BuildUpOfLevelOneWaitsForTheTutorial) {
  Global::currentLevel = 1;
  Global::tutorialDisplaye = false;
  GameObject& root = object("Buildup");
  GameObject& piece = object("Piece");
  piece.transform().setParent(&root.transform());
  root.addComponent<LevelBuildup>();
  // Without the tutorial the piece would have shown after a fraction of a second, so three seconds
  // are enough to tell that it is being held back.
  advance(3);
  EXPECT_FALSE(piece.activeSelf());
}

TEST_F(Controls, TutorialPagesThenTheFirstBallAndTheBuildUp) {
  Global::tutorialDisplaye = false;
  loadLevel(1);
  advance(1);
  EXPECT_EQ(GameManager::gameState, GameState::Start) << "waits for the tutorial";
  GameManager* gm = GameManager::current();
  ASSERT_TRUE(gm && !gm->pigs.empty());
  GameObject* firstBottle = gm->pigs.front().get();
  EXPECT_FALSE(firstBottle->activeSelf()) << "the build-up hides the pieces";
  // The page is looked up before the tap and kept in a Ref, because find() returns null for an
  // object once it is hidden.
  Ref<GameObject> page1(engine.world().find("Canvas/Tuto 2"));
  tap("Canvas/Done");
  EXPECT_FALSE(page1->activeSelf());
  EXPECT_TRUE(engine.world().find("Canvas/Tuto 3")->activeSelf());
  EXPECT_EQ(GameManager::gameState, GameState::Start);
  // The first tap only turned the page and left the round in Start. This second one ends the
  // tutorial: the button goes, the HUD appears, and the first ball and the build-up both start.
  tap("Canvas/Done");
  EXPECT_EQ(engine.world().find("Canvas/Done"), nullptr) << "hidden";
  EXPECT_TRUE(engine.world().find("Canvas/HUD/Pause")->activeSelf());
  EXPECT_EQ(GameManager::gameState, GameState::BirdMovingToSlingshot);
  advance(3);
  EXPECT_TRUE(firstBottle->activeSelf());
}

TEST_F(Controls, ReplayOfLevelOneSkipsTheTutorial) {
  Global::tutorialDisplaye = false;
  loadLevel(1);
  // Two taps, one for each tutorial page, bring the level into play so that the HUD's replay
  // button can be pressed.
  tap("Canvas/Done");
  tap("Canvas/Done");
  advance(1);
  tap("Canvas/HUD/Replay");
  EXPECT_TRUE(Global::tutorialDisplaye);
  EXPECT_TRUE(GameScript::isReplay);
  EXPECT_EQ(GameScript::sceneName, "LEVEL1");
  // No ad layer in tests: nothing is due-and-shown, so the pacing reloads the level itself.
  advance(1);
  EXPECT_FALSE(GameScript::isReplay) << "the reloaded level cleared the request";
  EXPECT_EQ(engine.scenes().activeSceneName(), "LEVEL1");
  EXPECT_EQ(engine.world().find("Canvas/Tuto 2"), nullptr) << "hidden";
  EXPECT_NE(GameManager::gameState, GameState::Start);
}

TEST_F(Controls, GameOverShowsTheEndButtonsWhenNoAdIsDue) {
  loadLevel(2);
  tick();
  // With the last ad set to this moment the time passed is about zero, which is not longer than
  // the gap, so the end buttons come without an ad.
  Global::lastAdDisplayTime = Time::time();
  GameScript::isGameOver = true;
  tick();
  GameManager* gm = GameManager::current();
  ASSERT_NE(gm, nullptr);
  for (const ObjectRef* b : {&gm->retry, &gm->menu, &gm->failMenu, &gm->failRetry})
    EXPECT_TRUE((*b)->activeSelf()) << (*b)->name();
  GameScript::isGameOver = false;
  Global::lastAdDisplayTime = 0;
}

TEST_F(Controls, ResultPanelButtonsRetryGoOnAndGoBack) {
  struct Case {
    const char* what;
    // A pointer to member and not a button, because each pass loads a level with a new GameManager
    // and the button has to be taken from that one.
    ObjectRef GameManager::*button;
    int level;
    const char* scene;
  };
  const Case cases[] = {{"next", &GameManager::levelup, 1, "LEVEL2"},
                        {"retry", &GameManager::retry, 3, "LEVEL3"},
                        {"failed menu", &GameManager::failMenu, 2, "LEVEL_SELECT_new"},
                        {"next after 11", &GameManager::levelup, 11, "LEVEL12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadLevel(c.level);
    GameManager* gm = GameManager::current();
    ASSERT_NE(gm, nullptr);
    GameObject* button = (gm->*c.button).get();
    ASSERT_NE(button, nullptr);
    // The round is not played to its end here, so the panel around the button and the button
    // itself are switched on by hand.
    button->transform().parent()->gameObject().setActive(true);
    button->setActive(true);
    button->getComponent<Button>()->click();
    tick();
    EXPECT_EQ(engine.scenes().activeSceneName(), c.scene);
  }
}

TEST_F(Controls, NextLevelOffersTheContinueVideoOnlyWhenOneIsReadyAndDue) {
  Global::currentLevel = 4;
  Global::backFillAdGapToContinue = 180;
  menuctrl& m = object("Panel").addComponent<menuctrl>();
  Global::isRewardVidAvail = true;
  Global::lastAdDisplayTime = Time::time();
  // The video is ready but the last ad was just now. The second call has 181 seconds behind it,
  // more than the 180 needed, but no video; the third meets both conditions.
  m.NextLevel(0);
  EXPECT_FALSE(Global::isContinuePopActive) << "an ad was shown a moment ago";
  Global::lastAdDisplayTime = Time::time() - 181;
  Global::isRewardVidAvail = false;
  m.NextLevel(0);
  EXPECT_FALSE(Global::isContinuePopActive) << "no video ready";
  Global::isRewardVidAvail = true;
  m.NextLevel(0);
  EXPECT_TRUE(Global::isContinuePopActive);
  Global::isContinuePopActive = false;
  Global::isRewardVidAvail = false;
  Global::lastAdDisplayTime = 0;
}

TEST_F(Controls, SkipAndContinuePopUpsComeFromTheirTemplates) {
  loadLevel(3);
  tick();
  // The continue pop-up exists, hidden, soon after the level starts, while the skip button and its
  // video pop-up are not created until isSkipActive is set.
  ASSERT_TRUE(PopUpManager::continueVideoPup);
  EXPECT_FALSE(PopUpManager::continueVideoPup->activeSelf());
  EXPECT_FALSE(PopUpManager::skipbtn);
  Global::isSkipActive = true;
  tick();
  ASSERT_TRUE(PopUpManager::skipbtn && PopUpManager::watchVideoPup);
  EXPECT_TRUE(PopUpManager::skipbtn->activeSelf());
  EXPECT_FALSE(PopUpManager::watchVideoPup->activeSelf());
  // The skip button and its pop-up take turns: opening the pop-up hides the button, and closing it
  // brings the button back.
  PopUpManager::skipbtn->getComponent<Button>()->click();
  EXPECT_TRUE(PopUpManager::watchVideoPup->activeSelf());
  EXPECT_FALSE(PopUpManager::skipbtn->activeSelf());
  engine.world()
      .findPath("Canvas/PopUps/WatchVideoPopUp(Clone)/Panel/Close", true)
      ->getComponent<Button>()
      ->click();
  EXPECT_FALSE(PopUpManager::watchVideoPup->activeSelf());
  EXPECT_TRUE(PopUpManager::skipbtn->activeSelf());
  Global::isContinuePopActive = true;
  tick();
  EXPECT_TRUE(PopUpManager::continueVideoPup->activeSelf());
  // Declining the video goes on to the next level all the same.
  engine.world()
      .findPath("Canvas/PopUps/ContinueVideoPopUp(Clone)/Panel/Close", true)
      ->getComponent<Button>()
      ->click();
  tick();
  EXPECT_EQ(engine.scenes().activeSceneName(), "LEVEL4");
  EXPECT_FALSE(Global::isContinuePopActive);
}

class LevelAds : public Controls {
 protected:
  LevelAds() {
    auto backend = std::make_unique<TestAds>();
    // The raw pointer is taken before the move, since Ads owns the backend from then on. It stays
    // valid until the destructor calls Ads::reset(), so tests can steer the ads through it.
    ads = backend.get();
    Ads::setBackend(std::move(backend));
    engine.addSystem(std::make_unique<AdSystem>());
  }
  ~LevelAds() override { Ads::reset(); }
  TestAds* ads = nullptr;
};

TEST_F(LevelAds, AReplayWithAnAdDueReloadsOnceTheAdIsClosed) {
  loadLevel(2);
  tick();
  // Puts the last ad more than a thousand seconds back, far beyond the gap, so the replay has to
  // show an interstitial before it reloads.
  Global::lastAdDisplayTime = -1000;
  tick();
  engine.world().findPath("Canvas/HUD/Replay", true)->getComponent<Button>()->click();
  advance(1);
  ASSERT_TRUE(ads->isOpen());
  EXPECT_EQ(ads->openKind(), AdKind::Interstitial);
  // The scene is called LEVEL2 before and after, so the name cannot show a reload. The Ref turns
  // empty when the old level's GameManager is destroyed, and that does.
  Ref<GameManager> before(GameManager::current());
  ads->finish();
  advance(0.5f);
  EXPECT_FALSE(before) << "the level was loaded again";
  EXPECT_EQ(engine.scenes().activeSceneName(), "LEVEL2");
  EXPECT_FALSE(GameScript::isReplay);
}

TEST_F(LevelAds, TheExtraBallVideoWatchedToTheEndGivesTheBall) {
  ads->setReady(AdKind::Rewarded, true);
  loadLevel(2);
  tick();
  EXPECT_TRUE(AdScript::rewardLoaded) << "readiness comes from the ad layer";
  EXPECT_TRUE(Global::isRewardVidAvail);
  // The state changes within this call, but the ad is open only after the next tick.
  engine.world().findObjectOfType<AdScript>()->watchRewardVideo();
  EXPECT_EQ(GameManager::gameState, GameState::Rewared_Video_Started);
  tick();
  ASSERT_TRUE(ads->isOpen());
  ads->finish();
  tick(2);
  // After two ticks the round may still be in RewardedBall or may already have moved on to bring
  // the ball to the slingshot, so both states are accepted.
  EXPECT_TRUE(GameManager::gameState == GameState::RewardedBall ||
              GameManager::gameState == GameState::BirdMovingToSlingshot);
  EXPECT_TRUE(AdScript::hideSkipRewardBtn);
}

TEST_F(LevelAds, AVideoClosedEarlyLeavesTheOfferIncomplete) {
  ads->setReady(AdKind::Rewarded, true);
  loadLevel(2);
  tick();
  engine.world().findObjectOfType<AdScript>()->watchRewardVideo();
  tick();
  ASSERT_TRUE(ads->isOpen());
  // close() ends the video without the reward, where finish() in the test above grants it.
  ads->close();
  tick();
  EXPECT_EQ(GameManager::gameState, GameState::Rewared_Video_InCompleted);
}

}  // namespace
}  // namespace vt::sling::testing

namespace vt::sling::testing {
namespace {

// The skip-level video opens the level after; past a world's last level, where that level's
// next-level button goes (no level 151, 225 or 37 exists).
TEST_F(Controls, TheSkipLevelVideoOpensTheLevelAfterOrWhereTheNextButtonGoes) {
  const std::pair<int, const char*> cases[] = {
      {5, "LEVEL6"}, {150, "LEVEL13"}, {224, "LEVEL25"}, {36, "LEVEL_SELECT_new"}};
  for (auto [level, scene] : cases) {
    SCOPED_TRACE(level);
    loadLevel(level);
    tick();
    // Counted before the reward so that an attempt to load a level that does not exist is noticed,
    // even if the right scene is opened in the end.
    uint64_t refused = engine.scenes().refusedLoads();
    // With both flags false the RewardedBall state is taken as the reward of the skip-level video.
    // They are globals that loading and earlier passes may change, so they are set again for each
    // level.
    AdScript::hideSkipRewardBtn = false;
    AdScript::continueReward = false;
    GameManager::gameState = GameState::RewardedBall;
    tick(2);
    EXPECT_EQ(engine.scenes().activeSceneName(), scene);
    EXPECT_EQ(engine.scenes().refusedLoads(), refused) << engine.scenes().lastError();
    // The skipped level is saved with one star.
    EXPECT_EQ(store_keys::slingLevelStars(level).read(), 1);
  }
}

}  // namespace
}  // namespace vt::sling::testing
