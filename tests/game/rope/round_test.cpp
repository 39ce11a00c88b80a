// The round manager, victims and the level sequencer: rescues and success, saved progress,
// the drain chains and their pause, death, and the level hand-overs.

#include <gmock/gmock.h>

#include <limits>

#include "engine/core/scene_manager.h"
#include "engine/render/register_types.h"
#include "engine/ui/register_types.h"
#include "src/core/global_value.h"
#include "src/core/store_keys.h"
#include "src/rope/hud_ui.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui_manager.h"
#include "src/shell/register_types.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

using gibbet::GameManager;
using State = GameManager::GameState;

// Runs whole rounds without physics. A test sets up the round, the victims and at times the
// screens. The first frames() call then lets Start run, and rescues, arrow contacts or the clock
// push the manager towards Success or Fail. Results are read from the manager, from the store and,
// after a delay, from the panels. Much of the state is static (the current manager, the shot, the
// sequencer's level), so values that Start overwrites have to be set after the first frame. The
// sequencer tests add level scenes and follow a chosen level through the store from one scene to
// the next.
class RoundTest : public RopeTest {
 protected:
  // A victim that does not hang (no physics needed for the rules).
  Victim& victim(const std::string& name, int value = 500) {
    GameObject& o = world().createObject(name);
    GameObject& bar = world().createObject("Bar", &o);
    // The fill has to be a child of the bar: a rescue hides the fill's parent, while the drain
    // scales the fill itself.
    GameObject& fill = world().createObject("Fill", &bar);
    auto& v = o.addComponent<Victim>();
    v.score = value;
    v.TimerBar = &fill;
    return v;
  }
  // A screen layer with its three panels and failure texts.
  UIManager& screens() {
    GameObject& o = world().createObject("UIManager");
    o.setActive(false);  // wired first, then woken like a scene object
    auto& ui = o.addComponent<UIManager>();
    for (auto [field, name] :
         {std::pair{&ui.GameSuccess, "GameSuccess"}, std::pair{&ui.GameFail, "GameFail"},
          std::pair{&ui.OutOfArrow, "OutOfArrow"},
          std::pair{&ui.LevelNoText_fail, "LevelNoText_fail"},
          std::pair{&ui.GameOverText_fail, "GameOverText_fail"}})
      *field = &world().createObject(name, &o);
    o.setActive(true);
    return ui;
  }
};

TEST_F(RoundTest, StartMakesTheLevelCurrentAndPlaying) {
  // The arguments are arrows, victims to save and level number; here 4, 1 and 7 come back in the
  // checks below.
  GameManager& manager = round(4, 1, 7);
  // Until its first frame the manager is still in Menu; Start makes it current and sets Playing.
  EXPECT_EQ(GameManager::CurrentState(), State::Menu);
  frames();
  EXPECT_EQ(GameManager::instance.get(), &manager);
  EXPECT_EQ(manager.state, State::Playing);
  EXPECT_EQ(GlobalValue::Gibbets_CurrentLevel, 7);
  EXPECT_EQ(GameManager::arrowCurrent(), 4);
}

TEST_F(RoundTest, TwoVictimsMustBothBeRescuedAndTheWinIsSaved) {
  GameManager& manager = round(3, 2, 5);
  engine.scenes().registerScene("SceneA", [] {
    return nlohmann::json{{"objects", nlohmann::json::array()}};
  });
  Victim& first = victim("A");
  Victim& second = victim("B", 300);
  frames();
  // The win files its best score under this name, so it has to be in place before the last rescue.
  manager.levelName = "SceneA";
  first.Rescued();
  // One of two is saved, so the count goes from 2 to 1. The round plays on and the level reached
  // still reads 1.
  EXPECT_EQ(manager.state, State::Playing);
  EXPECT_EQ(manager.girlMustSave, 1);
  EXPECT_EQ(store_keys::levelReached.read(), 1);
  first.Rescued();  // a second report of the same victim counts nothing
  EXPECT_EQ(manager.girlMustSave, 1);
  EXPECT_EQ(manager.score, 500);
  second.Rescued();
  EXPECT_EQ(manager.state, State::Success);
  // 500 from the first victim plus 300 from the second. The repeated report added nothing, or this
  // would be 1300.
  EXPECT_EQ(manager.score, 800);
  EXPECT_EQ(store_keys::sceneBestScore("SceneA").read(), 800);
  // Winning level 5 opens the next one, so 5 + 1 = 6 is stored.
  EXPECT_EQ(store_keys::levelReached.read(), 6);
  EXPECT_FALSE(first.TimerBar->transform().parent()->gameObject().activeSelf());
}

TEST_F(RoundTest, LevelReachedIsNeverLoweredAndBestScoresAreKeptPerScene) {
  // Higher than the 4 + 1 = 5 that each win below would store, so every pass has to leave the 12
  // alone.
  store_keys::levelReached.write(12);
  store_keys::sceneBestScore("AllLevelsNew_Gibbet 1").write(900);
  struct Case {
    const char* scene;
    int score;
    int bestAfter;
  };
  // The three cases in turn: 400 stays under the stored 900, 400 is the first score of a scene
  // without an entry, and 950 beats 900.
  for (Case c : {Case{"AllLevelsNew_Gibbet 1", 400, 900}, Case{"AllLevelsNew_Gibbet 2", 400, 400},
                 Case{"AllLevelsNew_Gibbet 1", 950, 950}}) {
    GameManager& manager = round(3, 1, 4);
    frames();
    manager.levelName = c.scene;
    manager.score = c.score;
    // The static call reports a rescue without a victim, so it adds no score and the value set
    // above is what gets compared. With one to save, a single call wins.
    GameManager::Rescued();
    EXPECT_EQ(store_keys::sceneBestScore(c.scene).read(), c.bestAfter) << c.scene;
    EXPECT_EQ(store_keys::levelReached.read(), 12);
    // The old manager has to be gone before the next pass, because the static calls go to
    // whichever manager is current.
    destroy(&manager.gameObject());
    frames();
  }
  // The last pass wrote 950 for the first scene; the second scene's entry is untouched by it.
  EXPECT_EQ(store_keys::sceneBestScore("AllLevelsNew_Gibbet 2").read(), 400);
}

TEST_F(RoundTest, SuccessShowsThePanelAndLateArrowContactsDoNotReportFailure) {
  round(1, 1, 3);
  UIManager& ui = screens();
  Victim& v = victim("A");
  frames();
  // Stands for the last arrow being spent by the very shot that cuts the rope, so the win and the
  // empty quiver meet.
  GameManager::setArrowCurrent(0);
  v.Rescued();
  GameManager::ArrowFinish();  // the contact of the arrow that cut the rope
  // The panel comes up with a delay after the win; 0.6 s is enough to see it.
  seconds(0.6);
  EXPECT_TRUE(ui.GameSuccess->activeSelf());
  EXPECT_FALSE(ui.OutOfArrow->activeSelf());
  // The win pays 100 coins, and the late contact neither takes them back nor pays again.
  EXPECT_EQ(store_keys::coins.read(), 100);
  for (auto& e : analytics->events) EXPECT_EQ(e.name.find("GameFailed"), std::string::npos);
}

TEST_F(RoundTest, OutOfArrowsWithoutAWinShowsTheOfferAfterThreeSeconds) {
  // No arrows from the start, so one reported contact is enough to begin the wait.
  round(0, 1, 2);
  UIManager& ui = screens();
  frames();
  GameManager::ArrowFinish();
  EXPECT_EQ(GameManager::CurrentState(), State::Playing);
  // The two waits bracket the delay: nothing at 2.9 s, the offer at 3.1 s. Until then the round
  // counts as Playing, which leaves time for a rope that is still about to give.
  seconds(2.9);
  EXPECT_FALSE(ui.OutOfArrow->activeSelf());
  seconds(0.2);
  EXPECT_TRUE(ui.OutOfArrow->activeSelf());
  seconds(0.6);  // no reward video ready: the failure panel follows
  EXPECT_TRUE(ui.GameFail->activeSelf());
}

TEST_F(RoundTest, FailAfterSuccessStillFailsWithThePanelAndTexts) {
  round(2, 1, 9);
  UIManager& ui = screens();
  victim("A").Rescued();  // before Start: the count is not yet the current round's
  frames();
  // Start has set the count to this round's single victim, so this one report wins whatever was
  // reported before it.
  GameManager::Rescued();
  EXPECT_EQ(GameManager::CurrentState(), State::Success);
  // Success is not final: a failure reported afterwards replaces it and brings up its own panel.
  GameManager::Fail();
  EXPECT_EQ(GameManager::CurrentState(), State::Fail);
  seconds(0.6);
  EXPECT_TRUE(ui.GameFail->activeSelf());
  EXPECT_EQ(textOf(ui.LevelNoText_fail.get()), "9");
  EXPECT_EQ(textOf(ui.GameOverText_fail.get()), "Level Failed");
}

TEST_F(RoundTest, DrainTicksOncePerSecondAndEachHitAddsAChain) {
  GameManager& manager = round(3, 1);
  Victim& v = victim("A");
  v.timeToDie = 10;  // 0.1 per tick
  frames();
  seconds(2.0);
  // Full health is 1 and two ticks of 1/10 have passed: 1 - 0.2 = 0.8.
  EXPECT_NEAR(v.health, 0.8f, 1e-4);
  // Each hit takes 0.2 at once, so two bring 0.8 down to 0.4, and each also starts a drain chain
  // of its own beside the first.
  v.Damage();
  v.Damage();
  EXPECT_NEAR(v.health, 0.4f, 1e-4);
  // Three chains now: 0.3 per second.
  seconds(1.0);
  EXPECT_NEAR(v.health, 0.1f, 1e-4);
  // The bar shows health directly as the x scale of its fill.
  EXPECT_FLOAT_EQ(v.TimerBar->transform().localScale().x, v.health);
  manager.state = State::Pause;
  seconds(3.0);
  EXPECT_NEAR(v.health, 0.1f, 1e-4);  // paused: ticks take nothing but go on
  // The chains outlive the pause, so the drain resumes without being started again. Three ticks of
  // 0.1 against the remaining 0.1 stop at 0 and do not go negative.
  manager.state = State::Playing;
  seconds(1.0);
  EXPECT_FLOAT_EQ(v.health, 0);
}

TEST_F(RoundTest, AVictimWhoseHealthRunsOutDiesAndFailsTheRound) {
  round(3, 1);
  UIManager& ui = screens();
  Victim& v = victim("A");
  // Half the health per tick, so the second tick empties it at 2 s; the extra 0.05 s below makes
  // sure that tick has run.
  v.timeToDie = 2;
  frames();
  seconds(2.05);
  EXPECT_FLOAT_EQ(v.health, 0);
  EXPECT_FALSE(v.isDead);  // limp for a moment first
  // Death follows within a second of the health running out, and it is the death that fails the
  // round.
  seconds(1.0);
  EXPECT_TRUE(v.isDead);
  EXPECT_EQ(GameManager::CurrentState(), State::Fail);
  seconds(0.6);
  EXPECT_TRUE(ui.GameFail->activeSelf());
}

TEST_F(RoundTest, ARescueAtZeroHealthCountsAndScoresNothing) {
  GameManager& manager = round(3, 1);
  Victim& v = victim("A");
  // A single tick takes all the health, so at 1.05 s the victim is at zero but not yet dead, the
  // only window in which this rescue can happen.
  v.timeToDie = 1;
  frames();
  seconds(1.05);
  EXPECT_FLOAT_EQ(v.health, 0);
  v.Rescued();
  EXPECT_EQ(manager.state, State::Success);
  // The victim is worth 500, yet nothing is added at zero health, although the rescue still wins
  // the round.
  EXPECT_EQ(manager.score, 0);
  // Longer than the moment between zero health and death, so a death still pending after the
  // rescue would show here.
  seconds(2);
  EXPECT_FALSE(v.isDead);
}

TEST_F(RoundTest, IsPerfectWritesTheMarkOnlyWhenAsked) {
  GameManager& manager = round(3, 1, 8);
  frames();
  // The mark needs 1000 points. At 999 the answer is false and no entry is created at all, not
  // even a zero.
  manager.score = 999;
  EXPECT_FALSE(GameManager::isPerfect());
  EXPECT_FALSE(store_keys::perfectLevel(8).exists());
  manager.score = 1000;
  // The question itself stores the mark, under the round's level number; reaching 1000 alone
  // writes nothing.
  EXPECT_TRUE(GameManager::isPerfect());
  EXPECT_EQ(store_keys::perfectLevel(8).read(), 1);
}

TEST_F(RoundTest, HudShowsTheLevelTheArrowsAndTheLastShot) {
  round(4, 1, 12);
  LevelsHandler_Gibbet::level = 12;
  GameObject& hud = world().createObject("HUD");
  // Kept asleep until its three targets are set, so the component never wakes with empty
  // references.
  hud.setActive(false);
  auto& ui = hud.addComponent<UI>();
  ui.levelName = &world().createObject("LevelName", &hud);
  ui.arrow = &world().createObject("Arrows", &hud);
  ui.score = &world().createObject("Shot", &hud);
  hud.setActive(true);
  // The shot lives in statics of BowManager. The readout prints force, the vector with one decimal
  // and the angle, each on its own line.
  BowManager::Force = 360;
  BowManager::Angel = {0, 0, 45};
  BowManager::Angle = 45;
  frames();
  EXPECT_EQ(textOf(ui.levelName.get()), "Level 12");
  EXPECT_EQ(textOf(ui.arrow.get()), "4");
  EXPECT_EQ(textOf(ui.score.get()), "360\n(0.0, 0.0, 45.0)\n45");
  GameManager::setArrowCurrent(3);
  frames();
  EXPECT_EQ(textOf(ui.arrow.get()), "3");
  // The readout follows every change of the shot, down to a zero's sign.
  BowManager::Force = 120;
  frames();
  EXPECT_EQ(textOf(ui.score.get()), "120\n(0.0, 0.0, 45.0)\n45");
  // A negative zero equals zero in a comparison but prints with its sign, so the text has to read
  // -0.0.
  BowManager::Angel = {0, 0, -0.0f};
  frames();
  EXPECT_EQ(textOf(ui.score.get()), "120\n(0.0, 0.0, -0.0)\n45");
  // A new target object shows the unchanged values at once.
  world().destroy(*ui.score.get());
  frames();
  ui.score = &world().createObject("Shot", &hud);
  // Here the old label still exists and only the reference moves to another object.
  ui.arrow = &world().createObject("Arrows", &hud);
  frames();
  EXPECT_EQ(textOf(ui.score.get()), "120\n(0.0, 0.0, -0.0)\n45");
  EXPECT_EQ(textOf(ui.arrow.get()), "3");
}

// A level scene of `count` plain level objects with a sequencer, under `name`.
nlohmann::json levelScene(int first, int count) {
  nlohmann::json objects = nlohmann::json::array();
  nlohmann::json refs = nlohmann::json::array();
  // Level n sits at index n - 1 in every scene, so the levels of earlier scenes are filled with
  // nulls. levelScene(31, 30) gives 30 nulls and then Lvl31 at index 30.
  for (int i = 1; i < first; ++i) refs.push_back(nullptr);
  for (int n = first; n < first + count; ++n) {
    // Levels start inactive; the sequencer wakes the one to be played, so a level active from the
    // start would show up as a second one.
    objects.push_back({{"name", "Lvl" + std::to_string(n)}, {"active", false}});
    refs.push_back("Lvl" + std::to_string(n));
  }
  objects.push_back({{"name", "LevelsHandler"},
                     {"components", {{{"type", "LevelsHandler_Gibbet"}, {"levels", refs}}}}});
  return {{"objects", objects}};
}

// Sets up three scenes of 30 levels each: 1 to 30, 31 to 60 and 61 to 90. The levels are bare
// objects, so a test sees the sequencer's choice simply by asking which of them are active.
class SequencerTest : public RoundTest {
 protected:
  SequencerTest() {
    // The loading screens between the level scenes are scenes of UI and shell components.
    registerRenderTypes();
    registerUiTypes();
    registerShellTypes();
    engine.scenes().registerScene("AllLevelsNew_Gibbet 1", [] { return levelScene(1, 30); });
    engine.scenes().registerScene("AllLevelsNew_Gibbet 2", [] { return levelScene(31, 30); });
    engine.scenes().registerScene("AllLevelsNew_Gibbet 3", [] { return levelScene(61, 30); });
  }
  void open(const std::string& scene, int chosen) {
    // Has to be stored before the load, because the new scene's sequencer takes its level from
    // here.
    store_keys::myChoosenLvl.write(chosen);
    ASSERT_TRUE(engine.scenes().loadScene(scene));
    frames(2);
  }
  std::vector<std::string> activeLevels() {
    std::vector<std::string> out;
    // Matches names that begin with "Lvl", which leaves out the LevelsHandler object itself.
    for (GameObject* o : world().allObjects(false))
      if (o->name().rfind("Lvl", 0) == 0) out.push_back(o->name());
    return out;
  }
};

TEST_F(SequencerTest, OpensTheStoredLevelAndMirrorsItIntoTheStore) {
  open("AllLevelsNew_Gibbet 2", 45);
  EXPECT_EQ(LevelsHandler_Gibbet::level, 45);
  EXPECT_THAT(activeLevels(), ::testing::ElementsAre("Lvl45"));
  EXPECT_EQ(store_keys::lvlNumber.read(), 45);
}

TEST_F(SequencerTest, NothingOrNoRealLevelChosenOpensLevelOne) {
  // 91 is one past the last level of the last scene. The two int limits also catch index
  // arithmetic such as chosen - 1, which would overflow at the minimum.
  for (int chosen : {0, -5, 91, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(chosen);
    open("AllLevelsNew_Gibbet 1", chosen);
    EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
    EXPECT_THAT(activeLevels(), ::testing::ElementsAre("Lvl1"));
  }
}

// Counters a save or a script can push to their limits stay there instead of wrapping.
TEST_F(RoundTest, CountersAtTheirLimitsSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Ten below the limit, so the 100 coins of the win would overflow a plain addition.
  store_keys::coins.write(kMax - 10);
  round(1, 1, 3);
  screens();
  Victim& v = victim("A");
  frames();
  // Set after Start, which gives the count its normal value. Taking one off the minimum would wrap
  // to the largest int and leave the round unwinnable.
  GameManager::setGirlCurrent(std::numeric_limits<int>::min());
  v.Rescued();  // one fewer to save than the least there can be: the round is won
  EXPECT_EQ(GameManager::girlCurrent(), std::numeric_limits<int>::min());
  seconds(0.6);
  EXPECT_EQ(store_keys::coins.read(), kMax);
  LevelsHandler_Gibbet::level = kMax;
  GameObject& o = world().createObject("Sequencer");
  // This sequencer has no level objects, so the step has to cope with an empty list as well as
  // with a level that cannot be raised.
  o.addComponent<LevelsHandler_Gibbet>().ShowNextLevel();
  EXPECT_EQ(LevelsHandler_Gibbet::level, kMax);
  EXPECT_EQ(world().errorCount(), 0u);
}

TEST_F(SequencerTest, NextWithinASceneSwapsTheLevelObjects) {
  open("AllLevelsNew_Gibbet 1", 12);
  LevelsHandler_Gibbet::NextLevel();
  // The swap happens inside the call. Only the stored level number needs a frame to catch up.
  EXPECT_EQ(LevelsHandler_Gibbet::level, 13);
  EXPECT_THAT(activeLevels(), ::testing::ElementsAre("Lvl13"));
  frames();
  EXPECT_EQ(store_keys::lvlNumber.read(), 13);
  EXPECT_EQ(engine.scenes().activeSceneName(), "AllLevelsNew_Gibbet 1");
}

TEST_F(SequencerTest, NextAtASceneBoundaryHandsOverThroughTheStore) {
  struct Case {
    const char* scene;
    int from;
    const char* screen;
    const char* nextScene;
  };
  // Both boundaries are the last level of a scene, 30 and 60; each has its own loading screen
  // leading to the next scene.
  for (Case c :
       {Case{"AllLevelsNew_Gibbet 1", 30, "loadingscreen_all_level_1", "AllLevelsNew_Gibbet 2"},
        Case{"AllLevelsNew_Gibbet 2", 60, "loadingscreen_all_level_2", "AllLevelsNew_Gibbet 3"}}) {
    SCOPED_TRACE(c.from);
    open(c.scene, c.from);
    LevelsHandler_Gibbet::NextLevel();
    // Level objects do not survive the scene change, so the next number, for example 31, travels
    // through the store.
    EXPECT_EQ(store_keys::myChoosenLvl.read(), c.from + 1);
    EXPECT_TRUE(activeLevels().empty());  // the old scene shows nothing more
    frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), c.screen);
    // The loading screen moves on by itself. The 60-frame bound turns a screen that never leaves
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 60 && engine.scenes().activeSceneName() == c.screen; ++i) frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), c.nextScene);
    frames(1);  // the new scene's sequencer opens the stored level
    EXPECT_EQ(LevelsHandler_Gibbet::level, c.from + 1);
    EXPECT_THAT(activeLevels(), ::testing::ElementsAre("Lvl" + std::to_string(c.from + 1)));
  }
}

TEST_F(SequencerTest, ImmediateNextShowsBothLevelsForAMoment) {
  open("AllLevelsNew_Gibbet 1", 4);
  GameManager::immediateNext = true;
  LevelsHandler_Gibbet::NextLevel();
  // The next level joins about three seconds after the call while the old one stays; by 4.55 s
  // only the new one is left.
  seconds(3.05);
  EXPECT_THAT(activeLevels(), ::testing::UnorderedElementsAre("Lvl4", "Lvl5"));
  seconds(1.5);
  EXPECT_THAT(activeLevels(), ::testing::ElementsAre("Lvl5"));
}

}  // namespace
}  // namespace vt::rope::test
