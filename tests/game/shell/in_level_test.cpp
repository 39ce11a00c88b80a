// The slingshot level's timers in a fixture round: the countdown raises the end-of-level
// request below 1, the reward ring runs out and declines the extra-ball offer.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/register_types.h"
#include "engine/render/register_types.h"
#include "engine/services/analytics.h"
#include "engine/ui/image.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"
#include "src/core/global.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/shell/in_level/countdowns.h"
#include "src/shell/in_level/register_types.h"
#include "src/sling/ad_statics.h"

namespace vt {
namespace {

constexpr double kStep = 1.0 / 60;

class InLevelTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPhysicsTypes();
    registerRenderTypes();
    registerUiTypes();
    registerShellInLevelTypes();
    rope::GameScript::isGameOver = false;
    ASSERT_TRUE(engine_.scenes().loadScene("Offer")) << engine_.scenes().lastError();
    engine_.tick(kStep);
  }
  void TearDown() override {
    rope::GameScript::isGameOver = false;
    Global::rewardUsed = false;
  }
  GameObject* find(const char* path) { return engine_.world().findPath(path, true); }
  // Seconds from now until `done` holds (at most `limit`).
  double until(const std::function<bool()>& done, double limit) {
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
  find("Canvas/Offer")->setActive(true);
  Text* shown = find("Canvas/Offer/Count")->getComponent<Text>();
  engine_.tick(kStep);
  EXPECT_EQ(shown->text, "1.5");
  double t = kStep + until([] { return rope::GameScript::isGameOver; }, 3);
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
  EXPECT_NEAR(ring->fillAmount, 20 * kStep / 100, 1e-4);
  for (int i = 0; i < 60 * 4; ++i) engine_.tick(kStep);
  EXPECT_TRUE(offer->activeSelf()) << "still offered at 4 s";
  EXPECT_NEAR(ring->fillAmount, 0.8f, 0.01f);
  double t = 4 + kStep + until([&] { return !offer->activeSelf(); }, 3);
  EXPECT_GT(t, 5.0 - 1e-6);
  EXPECT_LT(t, 5.1);
  EXPECT_TRUE(failed->activeSelf()) << "the level-failed panel replaces the offer";
  EXPECT_TRUE(find("Canvas/Failed/NoStar")->activeSelf());
  EXPECT_FLOAT_EQ(ring->fillAmount, 1);
  EXPECT_GE(timer->currentValue, 100);
}

TEST_F(InLevelTimers, RingThatLandsExactlyOnFullStillRunsOut) {
  GameObject* offer = find("Canvas/Offer");
  offer->setActive(true);
  RadialProgress* timer = find("Canvas/Offer/Ring")->getComponent<RadialProgress>();
  timer->currentValue = 100;
  engine_.tick(kStep);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_TRUE(find("Canvas/Failed")->activeSelf());
}

TEST_F(InLevelTimers, ReplayLoadingScreenReportsTheReplayAndRestartsTheLevel) {
  auto previous = Analytics::setSink(std::make_unique<CaptureAnalytics>());
  auto* capture = static_cast<CaptureAnalytics*>(Analytics::sink());
  rope::GibbetGameScript::isReplay = false;
  rope::LevelsHandler_Gibbet::level = 17;
  ASSERT_TRUE(engine_.scenes().loadScene("ReplayLoading"));
  double t = until([&] { return engine_.scenes().activeSceneName() == "Target"; }, 2);
  EXPECT_LT(t, 0.5);
  EXPECT_TRUE(rope::GibbetGameScript::isReplay);
  ASSERT_EQ(capture->events.size(), 1u);
  EXPECT_EQ(capture->events[0].name, "Replay_Corner");
  EXPECT_EQ(capture->events[0].entries, (std::map<std::string, std::string>{{"Replay", "17"}}));
  rope::GibbetGameScript::isReplay = false;
  rope::LevelsHandler_Gibbet::level = 1;
  Analytics::setSink(std::move(previous));
}

}  // namespace
}  // namespace vt
