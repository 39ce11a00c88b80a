// Callbacks that start, kill and replace tweens while the system is running them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tween_fixture.h"

namespace vt::testing {
namespace {

TEST_F(TweenTest, CompletionMayChainTheNextTween) {
  GameObject& obj = make();
  std::vector<int> order;
  Tween::move(obj, {1, 0, 0}, 0.5f).onComplete([&] {
    order.push_back(1);
    EXPECT_FALSE(Tween::isTweening(obj));  // the finished tween is already over
    Tween::move(obj, {0, 0, 0}, 0.5f).onComplete([&] { order.push_back(2); });
    EXPECT_TRUE(Tween::isTweening(obj));
  });
  advance(0.5);
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
  // The chained tween first moves in the next frame and ends its full duration after the
  // moment it was made.
  frames(1);
  EXPECT_LT(obj.transform().position().x, 1.0f);
  frames(30);
  EXPECT_EQ(order, (std::vector<int>{1}));
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(obj.transform().position(), Vec3{});
}

TEST_F(TweenTest, CompletionMayKillOtherTweensAndCompleteThem) {
  GameObject& obj = make();
  GameObject& other = make("Other");
  int firstDone = 0, secondDone = 0, otherDone = 0;
  TweenHandle otherTween = Tween::move(other, {5, 0, 0}, 2).onComplete([&] { ++otherDone; });
  Tween::move(obj, {1, 0, 0}, 0.25f).onComplete([&] {
    ++firstDone;
    otherTween.kill();
    // Completes the scale tween of the same object; the finishing move is not completed twice.
    EXPECT_EQ(Tween::kill(obj, true), 1);
  });
  Tween::scale(obj, {2, 2, 2}, 1).onComplete([&] { ++secondDone; });
  advance(0.25);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(obj.transform().localScale(), (Vec3{2, 2, 2}));
  advance(2);
  EXPECT_EQ(otherDone, 0);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(running(), 0u);
}

TEST_F(TweenTest, UpdateCallbackMayKillItsOwnTween) {
  GameObject& obj = make();
  int updates = 0, done = 0;
  TweenHandle h;
  h = Tween::move(obj, {1, 0, 0}, 1).setEase(Ease::Linear).onComplete([&] { ++done; });
  h.onUpdate([&](float e) {
    ++updates;
    if (e >= 0.25f) h.kill();
  });
  advance(1);
  EXPECT_EQ(updates, 16);
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(obj.transform().position().x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, ValueCallbackMayKillEverythingAndDestroyItsLink) {
  GameObject& owner = make("Owner");
  GameObject& obj = make();
  int done = 0, values = 0;
  bool fired = false;
  Tween::move(obj, {1, 0, 0}, 1).onComplete([&] { ++done; });
  Tween::value(0, 1, 1,
               [&](float v) {
                 ++values;
                 if (v > 0.5f && !fired) {
                   fired = true;
                   Tween::killAll(true);  // completes the move and this tween itself
                   destroy(&owner);
                 }
               })
      .linkTo(owner)
      .onComplete([&] { ++done; });
  advance(2);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(running(), 0u);
  EXPECT_GT(values, 1);
}

TEST_F(TweenTest, CallbacksMayReplaceThemselves) {
  GameObject& obj = make();
  int first = 0, second = 0, updates = 0;
  TweenHandle h = Tween::move(obj, {1, 0, 0}, 0.25f);
  h.onUpdate([&, h](float) mutable {
    ++updates;
    h.onUpdate([&](float) { updates += 100; });
  });
  h.onComplete([&, h]() mutable {
    ++first;
    h.onComplete([&] { ++second; });  // the tween is over: ignored
  });
  advance(0.5);
  EXPECT_EQ(updates, 1 + 100 * 15);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// Starts a tween from Update, the way game code does, and counts the frames it takes.
class StartsTweenInUpdate : public Component {
 public:
  void Update() override {
    ++frame;
    if (frame == 1)
      Tween::moveLocal(gameObject(), {1, 0, 0}, 0.5f).setEase(Ease::Linear).onComplete([this] {
        doneAtFrame = frame;
      });
  }
  void OnDestroy() override { Tween::kill(gameObject()); }
  int frame = 0;
  int doneAtFrame = 0;
};

TEST_F(TweenTest, TweenStartedInUpdateTakesItsDurationFromThatFrame) {
  GameObject& obj = make();
  auto& starter = obj.addComponent<StartsTweenInUpdate>();
  frames(1);
  EXPECT_EQ(obj.transform().localPosition(), Vec3{});  // not moved in the frame it was made
  frames(16);
  EXPECT_NEAR(obj.transform().localPosition().x, 0.5f, 1e-5f);
  frames(16);
  EXPECT_EQ(starter.doneAtFrame, 33);  // made in frame 1, 32 frames of 1/64 s later
  EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 0, 0}));
}

TEST(TweenTeardown, TweensOfObjectsKilledWhileTheEngineShutsDown) {
  auto engine = std::make_unique<Engine>(EngineConfig{.assetDir = VT_TEST_ASSET_DIR});
  GameObject& obj = engine->world().createObject("Obj");
  obj.addComponent<StartsTweenInUpdate>();
  engine->tick(kFrame);
  engine->tick(kFrame);
  ASSERT_TRUE(Tween::isTweening(obj));
  engine.reset();  // OnDestroy kills the tween while the world is torn down
  EXPECT_EQ(Engine::current(), nullptr);
}

}  // namespace
}  // namespace vt::testing
