// The slingshot level's timers in a fixture round: the countdown raises the end-of-level
// request below 1, the reward ring runs out and declines the extra-ball offer.

#include <gtest/gtest.h>

#include "app/register_all.h"

#include <string>
#include <vector>
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/register_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/render/register_types.h"
#include "engine/services/analytics.h"
#include "engine/store/store_access.h"
#include "engine/tween/register_types.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"
#include "src/core/global.h"
#include "src/core/register_types.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels/rope_scenes.h"
#include "src/rope/levels_handler.h"
#include "src/rope/register_types.h"
#include "src/rope/ui_manager.h"
#include "src/shell/in_level/countdowns.h"
#include "src/shell/in_level/register_types.h"
#include "src/sling/ad_statics.h"
#include "src/sling/game_manager.h"
#include "src/sling/register_types.h"
#include "src/text/register_types.h"

namespace vt {
namespace {

// Checks the timers of the slingshot level by ticking an engine in fixed steps of 1/60 s and
// measuring when something changes. The first fixture loads a small scene whose hidden offer panel
// starts its timers once it is shown. The second loads a real level and repeats the offer there,
// then checks the result panel's animation. Game over, the reward flags and the ball count are
// statics shared between tests, so both fixtures reset them when they finish.
constexpr double kStep = 1.0 / 60;

class InLevelTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPhysicsTypes();
    registerRenderTypes();
    registerUiTypes();
    registerShellInLevelTypes();
    // A static that outlives the engine: left true by an earlier test, it would end the
    // countdown's wait at once.
    rope::GameScript::isGameOver = false;
    ASSERT_TRUE(engine_.scenes().loadScene("Offer")) << engine_.scenes().lastError();
    // Gives the loaded scene one tick before any object in it is looked up.
    engine_.tick(kStep);
  }
  void TearDown() override {
    rope::GameScript::isGameOver = false;
    Global::rewardUsed = false;
  }
  // The second argument includes inactive objects, which is needed because the panels are hidden
  // when the tests look them up.
  GameObject* find(const char* path) { return engine_.world().findPath(path, true); }
  // Seconds from now until `done` holds (at most `limit`).
  double until(const std::function<bool()>& done, double limit) {
    // The condition is tested before each tick, so one that already holds gives 0. One that never
    // holds gives about `limit`, and the caller's check on the time then fails.
    double t = 0;
    while (!done() && t < limit) {
      engine_.tick(kStep);
      t += kStep;
    }
    return t;
  }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_FIXTURE_DIR "/shell"}};
};

TEST_F(InLevelTimers, CountDownFromOneAndAHalfEndsTheLevelAfterOneSecond) {
  // Showing the panel is what starts the countdown.
  find("Canvas/Offer")->setActive(true);
  Text* shown = find("Canvas/Offer/Count")->getComponent<Text>();
  engine_.tick(kStep);
  EXPECT_EQ(shown->text, "1.5");
  // The tick that showed 1.5 already used one step, so it is added to the measured time.
  double t = kStep + until([] { return rope::GameScript::isGameOver; }, 3);
  // One second takes 1.5 down to 0.5, the first value below 1. The margin of 2.5 steps, about 0.04
  // s, allows for the frames at either end.
  EXPECT_NEAR(t, 1.0, 2.5 * kStep);
  EXPECT_EQ(shown->text, "0.5");
}

TEST_F(InLevelTimers, RingRunsOutAfterALittleOverFiveSecondsAndDeclinesTheOffer) {
  GameObject* offer = find("Canvas/Offer");
  GameObject* failed = find("Canvas/Failed");
  offer->setActive(true);
  Image* ring = find("Canvas/Offer/Ring")->getComponent<Image>();
  RadialProgress* timer = find("Canvas/Offer/Ring")->getComponent<RadialProgress>();
  engine_.tick(kStep);
  // The ring gains 20 per second out of 100, so a single tick fills 20 / 60 / 100, about 0.0033.
  EXPECT_NEAR(ring->fillAmount, 20 * kStep / 100, 1e-4);
  // 240 more ticks make 241 in all: 241 / 60 * 20 is about 80.3, inside the 0.01 margin around
  // 0.8.
  for (int i = 0; i < 60 * 4; ++i) engine_.tick(kStep);
  EXPECT_TRUE(offer->activeSelf()) << "still offered at 4 s";
  EXPECT_NEAR(ring->fillAmount, 0.8f, 0.01f);
  // Adds the time already ticked above to what the wait measures.
  double t = 4 + kStep + until([&] { return !offer->activeSelf(); }, 3);
  // 100 at 20 per second takes 5 s. The tiny allowance is for rounding in the sum of steps, not
  // for an early finish.
  EXPECT_GT(t, 5.0 - 1e-6);
  EXPECT_LT(t, 5.1);
  EXPECT_TRUE(failed->activeSelf()) << "the level-failed panel replaces the offer";
  EXPECT_TRUE(find("Canvas/Failed/NoStar")->activeSelf());
  EXPECT_FLOAT_EQ(ring->fillAmount, 1);
  // The last step may carry the value past 100, while the drawn fill stops at 1.
  EXPECT_GE(timer->currentValue, 100);
}

TEST_F(InLevelTimers, RingThatLandsExactlyOnFullStillRunsOut) {
  GameObject* offer = find("Canvas/Offer");
  offer->setActive(true);
  RadialProgress* timer = find("Canvas/Offer/Ring")->getComponent<RadialProgress>();
  // Puts the value exactly on the limit, where a test for "greater than" or an advance only below
  // 100 could leave the ring full and the offer open.
  timer->currentValue = 100;
  engine_.tick(kStep);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_TRUE(find("Canvas/Failed")->activeSelf());
}

TEST_F(InLevelTimers, ReplayLoadingScreenReportsTheReplayAndRestartsTheLevel) {
  // The sink is global, so the previous one is kept and put back at the end of the test.
  auto previous = Analytics::setSink(std::make_unique<CaptureAnalytics>());
  // The cast holds because the sink installed just above is a CaptureAnalytics.
  auto* capture = static_cast<CaptureAnalytics*>(Analytics::sink());
  rope::GibbetGameScript::isReplay = false;
  rope::LevelsHandler_Gibbet::level = 17;
  ASSERT_TRUE(engine_.scenes().loadScene("ReplayLoading"));
  // The replay screen moves on to the level scene by itself; the wait gives up after 2 s.
  double t = until([&] { return engine_.scenes().activeSceneName() == "Target"; }, 2);
  EXPECT_LT(t, 0.5);
  EXPECT_TRUE(rope::GibbetGameScript::isReplay);
  // An assertion that stops the test, since the next lines index the first event. It also rules
  // out a second report.
  ASSERT_EQ(capture->events.size(), 1u);
  EXPECT_EQ(capture->events[0].name, "Replay_Corner");
  // The level set above goes out as text.
  EXPECT_EQ(capture->events[0].entries, (std::map<std::string, std::string>{{"Replay", "17"}}));
  rope::GibbetGameScript::isReplay = false;
  rope::LevelsHandler_Gibbet::level = 1;
  // Replacing the sink destroys the capturing one, so `capture` must not be used after this.
  Analytics::setSink(std::move(previous));
}

// A real slingshot level scene with every type and generated scene of the app.
class LevelPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    engine_.addSystem(std::make_unique<InputSystem>(engine_));
    engine_.addSystem(std::make_unique<PhysicsWorld>());
    engine_.addSystem(std::make_unique<TweenSystem>());
    app::registerGeneratedScenes(engine_);
    Global::rewardUsed = false;
    // Marks a reward as loaded for the level; as a static it is set back in TearDown.
    sling::AdScript::rewardLoaded = true;
    ASSERT_TRUE(engine_.scenes().loadScene("LEVEL2")) << engine_.scenes().lastError();
    // The round's manager is asked for only after a few ticks, when the scene is up and has made
    // it current.
    run(0.1);
    gm_ = sling::GameManager::current();
    ASSERT_NE(gm_, nullptr);
  }
  void TearDown() override {
    sling::AdScript::rewardLoaded = false;
    Global::rewardUsed = false;
    Global::count = 0;
    rope::GameScript::isGameOver = false;
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest tick. Without it a quotient just under a whole number would
    // lose one; 0.6 s gives 36 ticks and run(kStep) exactly one.
    for (int i = 0, n = int(seconds / kStep + 0.5); i < n; ++i) engine_.tick(kStep);
  }
  GameObject* find(const char* path) { return engine_.world().findPath(path, true); }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  sling::GameManager* gm_ = nullptr;
};

TEST_F(LevelPanels, ExtraBallOfferCountsDownAndRunsOut) {
  // The offer as the round makes it: its panel shown.
  GameObject* offer = find("Canvas/ExtraBall");
  offer->setActive(true);
  Text* seconds = find("Canvas/ExtraBall/Seconds")->getComponent<Text>();
  std::vector<std::string> shown;
  double t = 0;
  // The 8 s bound ends the loop if the offer never closes.
  while (offer->activeSelf() && t < 8) {
    run(kStep);
    t += kStep;
    // Keeps a text only when it differs from the last one, so the list is the sequence the player
    // sees and not one entry per frame.
    if (shown.empty() || shown.back() != seconds->text) shown.push_back(seconds->text);
  }
  EXPECT_FALSE(offer->activeSelf());
  // The ring of this level fills at 21 per second, so it is full after 100 / 21, about 4.76 s.
  EXPECT_NEAR(t, 100.0 / 21, 0.05) << "the ring runs out";
  EXPECT_TRUE(find("Canvas/LevelFailed")->activeSelf());
  // The step to 1 comes at about 4 s. The one to 0 would come at 5 s, after the ring has closed
  // the offer.
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_FALSE(rope::GameScript::isGameOver) << "declined before the countdown reached 0";
}

TEST_F(LevelPanels, ResultPanelAnimatesIn) {
  // Reaching the target exactly is enough for the result to be a win.
  Global::count = Global::target;
  gm_->checkResult();
  GameObject* ribbon = find("Canvas/LevelCleared/Ribbon");
  RectTransform* rect = ribbon->getComponent<RectTransform>();
  Vec2 home{0, 330};
  // After the first frame the ribbon must be higher than 330 + 300 = 630, so it is placed at its
  // starting point before it is ever seen at rest.
  run(kStep);
  EXPECT_GT(rect->anchoredPosition.y, home.y + 300) << "starts above the panel";
  run(0.6);
  EXPECT_NEAR(rect->anchoredPosition.y, home.y, 0.5f);
  EXPECT_NEAR(find("Canvas/LevelCleared/LevelNo")->transform().localScale().x, 1, 1e-3);
}

}  // namespace
}  // namespace vt
