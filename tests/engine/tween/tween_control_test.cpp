// Timing and control of tweens: delay, game and real time, loops, kills, destroyed targets and
// how the facade finds its system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tween_fixture.h"

namespace vt::testing {
namespace {

// The delay of 0.25 s is 16 frames of 1/64 s, run here in two halves with the target moved in
// between. The tween must start from that new place, x = 2, not from x = 0 where it was made.
TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartIsReadWhenItEnds) {
  GameObject& obj = make();
  Tween::move(obj, {4, 0, 0}, 0.5f).setEase(Ease::Linear).setDelay(0.25f);
  advance(0.125);
  obj.transform().setPosition({2, 0, 0});  // moved by the game while the tween waits
  advance(0.125);
  EXPECT_EQ(obj.transform().position(), (Vec3{2, 0, 0}));
  EXPECT_TRUE(Tween::isTweening(obj));  // waiting counts as tweening
  // Half of the 0.5 s duration: 2 + (4 - 2) * 0.5 = 3.
  advance(0.25);
  EXPECT_NEAR(obj.transform().position().x, 3, 1e-5f);  // halfway from where it was
  // 16 frames are left, so 15 keep it running and one more lands it.
  frames(15);
  EXPECT_TRUE(Tween::isTweening(obj));
  frames(1);
  EXPECT_EQ(obj.transform().position(), (Vec3{4, 0, 0}));
  EXPECT_FALSE(Tween::isTweening(obj));
}

TEST_F(TweenTest, PausedGameStopsGameTimeTweensButNotRealTimeOnes) {
  GameObject& game = make("Game");
  GameObject& real = make("Real");
  Tween::move(game, {1, 0, 0}, 0.5f);
  Tween::move(real, {1, 0, 0}, 0.5f).setRealTime();
  Time::setTimeScale(0);
  advance(1);
  EXPECT_EQ(game.transform().position(), Vec3{});
  EXPECT_TRUE(Tween::isTweening(game));
  EXPECT_EQ(real.transform().position(), (Vec3{1, 0, 0}));
  // At half speed the game tween needs twice its duration of real time.
  Time::setTimeScale(0.5f);
  // 0.5 s at half speed is 0.25 s of game time, half the tween, so it still runs; the next 0.5 s
  // finish it.
  advance(0.5);
  EXPECT_TRUE(Tween::isTweening(game));
  advance(0.5);
  EXPECT_EQ(game.transform().position(), (Vec3{1, 0, 0}));
  Time::setTimeScale(1);
}

TEST_F(TweenTest, RealTimeDelayRunsWhilePaused) {
  int done = 0;
  // Delay and duration add up to the 0.5 s advanced below, so the completion shows that both run
  // on real time. A null value callback is accepted.
  Tween::value(0, 1, 0.25f, nullptr).setDelay(0.25f).setRealTime().onComplete([&] { ++done; });
  Time::setTimeScale(0);
  advance(0.5);
  Time::setTimeScale(1);
  EXPECT_EQ(done, 1);
}

// Times are in units of one loop's duration, 0.5 s in the test. Ping-pong ends back at 0 after an
// even number of loops and at 1 after an odd number; restart ends at 1.
struct LoopCase {
  int loops;
  LoopType type;
  float atOneAndAHalf;  // x after 1.5 durations (linear, 0 -> 1)
  float end;
  double endsAfter;  // durations
};

TEST_F(TweenTest, LoopsRestartOrPingPongAndCompleteOnce) {
  const LoopCase cases[] = {
      {3, LoopType::Restart, 0.5f, 1, 3},
      {2, LoopType::PingPong, 0.5f, 0, 2},
      {3, LoopType::PingPong, 0.5f, 1, 3},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loops << " loops, type " << int(c.type));
    GameObject& obj = make();
    int completions = 0;
    Tween::moveLocal(obj, {1, 0, 0}, 0.5f)
        .setEase(Ease::Linear)
        .setLoops(c.loops, c.type)
        .onComplete([&] { ++completions; });
    // At 1.5 durations both loop types are at 0.5, so that check cannot tell them apart. At 0.625
    // s, or 1.25 durations, ping-pong is at 0.75 where restart would be at 0.25.
    if (c.type == LoopType::PingPong) {
      advance(0.625);  // a quarter into the way back
      EXPECT_NEAR(obj.transform().localPosition().x, 0.75f, 1e-5f);
      advance(0.125);
    } else {
      advance(0.75);
    }
    EXPECT_NEAR(obj.transform().localPosition().x, c.atOneAndAHalf, 1e-5f);
    // Stops one frame short of the end, for three loops 1.5 - 0.75 - 1/64 s, so the single frame
    // that follows must bring the completion.
    advance(0.5 * c.endsAfter - 0.75 - kFrame);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(obj.transform().localPosition().x, c.end);
    advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::isTweening(obj));
  }
}

// A loop count of 0 acts like 1: neither endless nor over at once.
TEST_F(TweenTest, ZeroLoopsPlayOnce) {
  int completions = 0;
  Tween::value(0, 1, 0.5f, nullptr).setLoops(0).onComplete([&] { ++completions; });
  advance(0.5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheEndOfTheirLoop) {
  GameObject& pingPong = make("PingPong");
  GameObject& restart = make("Restart");
  int completions = 0;
  Tween::moveLocal(pingPong, {1, 0, 0}, 0.5f).setLoops(-1, LoopType::PingPong).onComplete([&] {
    ++completions;
  });
  Tween::moveLocal(restart, {1, 0, 0}, 0.5f).setLoops(-1).onComplete([&] { ++completions; });
  // 10.75 s is 21.5 durations, so 21 loops are done and the running one has index 21, counted from
  // 0. Completing finishes that loop: ping-pong lands on 0, restart on 1.
  advance(10.75);  // in loop 21 (odd: on the way back)
  EXPECT_TRUE(Tween::isTweening(pingPong));
  EXPECT_TRUE(Tween::isTweening(restart));
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::kill(pingPong, true), 1);
  EXPECT_EQ(Tween::kill(restart, true), 1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(pingPong.transform().localPosition().x, 0.0f);
  EXPECT_EQ(restart.transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, KillByTargetStopsInPlaceOrCompletes) {
  GameObject& stopped = make("Stopped");
  GameObject& completed = make("Completed");
  int stoppedDone = 0, completedDone = 0;
  Tween::move(stopped, {2, 0, 0}, 1).setEase(Ease::Linear).onComplete([&] { ++stoppedDone; });
  Tween::scale(stopped, {2, 2, 2}, 1).onComplete([&] { ++stoppedDone; });
  Tween::move(completed, {2, 0, 0}, 1).onComplete([&] { ++completedDone; });
  // Its delay outlasts the half second advanced below, so the completing kill meets a tween that
  // has not begun.
  TweenHandle waiting =
      Tween::scale(completed, {3, 3, 3}, 1).setDelay(5).onComplete([&] { ++completedDone; });
  advance(0.5);
  EXPECT_EQ(Tween::kill(stopped), 2);
  EXPECT_EQ(Tween::kill(completed, true), 2);
  EXPECT_NEAR(stopped.transform().position().x, 1, 1e-5f);
  EXPECT_EQ(completed.transform().position(), (Vec3{2, 0, 0}));
  EXPECT_EQ(completed.transform().localScale(), (Vec3{3, 3, 3}));  // even before its delay
  EXPECT_FALSE(waiting.isActive());
  // Runs past the time at which the killed moves would have ended, to show that nothing moves or
  // calls back later.
  advance(1);
  EXPECT_EQ(stoppedDone, 0);
  EXPECT_EQ(completedDone, 2);
  EXPECT_NEAR(stopped.transform().position().x, 1, 1e-5f);
  EXPECT_FALSE(Tween::isTweening(stopped));
  EXPECT_EQ(Tween::kill(stopped), 0);
}

TEST_F(TweenTest, KillByIdAndKillAllLeaveOthersAlone) {
  GameObject& obj = make();
  TweenHandle a = Tween::move(obj, {1, 0, 0}, 1);
  TweenHandle b = Tween::scale(obj, {2, 2, 2}, 1);
  TweenHandle free = Tween::value(0, 1, 1, nullptr);
  EXPECT_TRUE(Tween::kill(a.id()));
  EXPECT_FALSE(Tween::kill(a.id()));
  EXPECT_FALSE(a.isActive());
  EXPECT_TRUE(b.isActive());
  EXPECT_TRUE(Tween::isTweening(obj));
  EXPECT_EQ(running(), 2u);
  Tween::killAll();
  EXPECT_FALSE(b.isActive());
  EXPECT_FALSE(free.isActive());
  EXPECT_EQ(running(), 0u);
  EXPECT_FALSE(Tween::kill(TweenId{}));
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
  GameObject& obj = make();
  int done = 0;
  TweenHandle h = Tween::move(obj, {1, 0, 0}, 0.125f).onComplete([&] { ++done; });
  advance(0.25);
  EXPECT_FALSE(h.isActive());
  // The calls on a finished tween must do nothing and still return a handle to chain on. A
  // callback that took hold and ran would add 10 to done and fail the check for 1.
  h.setEase(Ease::InBack).setDelay(1).setLoops(3).onComplete([&] { done += 10; }).kill(true);
  TweenHandle empty;
  empty.setEase(Ease::Linear).kill();
  EXPECT_FALSE(empty.isActive());
  advance(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, ZeroDurationLandsOnTheFirstFrame) {
  GameObject& obj = make();
  int done = 0;
  Tween::move(obj, {7, 0, 0}, 0).onComplete([&] { ++done; });
  Tween::scale(obj, {3, 3, 3}, -1);
  EXPECT_EQ(obj.transform().position(), Vec3{});  // nothing before a frame runs
  frames(1);
  EXPECT_EQ(obj.transform().position(), (Vec3{7, 0, 0}));
  EXPECT_EQ(obj.transform().localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensSilently) {
  GameObject& moving = make("Moving");
  GameObject& delayed = make("Delayed");
  GameObject& linkOwner = make("LinkOwner");
  GameObject& fadeHolder = make("FadeHolder");
  auto& sprite = fadeHolder.addComponent<FakeSprite>();
  int callbacks = 0;
  Tween::move(moving, {1, 0, 0}, 1).onComplete([&] { ++callbacks; }).onUpdate([&](float) {
    ++callbacks;
  });
  Tween::punchScale(delayed, {1, 1, 1}, 1).setDelay(0.5f).onComplete([&] { ++callbacks; });
  Tween::value(0, 1, 1, [&](float) { ++callbacks; }).linkTo(linkOwner).onComplete([&] {
    ++callbacks;
  });
  Tween::fade(sprite, 0, 1).onComplete([&] { ++callbacks; });
  frames(1);
  // The frame above already ran update callbacks, so the count starts again and covers just what
  // happens from the destroys on.
  callbacks = 0;
  destroy(&moving);
  destroy(&delayed);
  destroy(&linkOwner);
  destroy(&sprite);  // the component only; its object lives on
  EXPECT_FALSE(Tween::isTweening(fadeHolder));
  // No frame has run since destroy(), and the tween is still there to be counted: the call returns
  // 1 while callbacks stays 0.
  EXPECT_EQ(Tween::kill(moving, true), 1);  // a completing kill of a dead target: no callback
  advance(2);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(running(), 0u);
  EXPECT_FALSE(Tween::isTweening(fadeHolder));
}

TEST_F(TweenTest, FacadeAddsTheSystemOnceWhenTheAppForgotIt) {
  EXPECT_EQ(engine.system<TweenSystem>(), nullptr);
  EXPECT_FALSE(Tween::isTweening(make()));  // queries do not add one
  GameObject& obj = make();
  Tween::move(obj, {1, 0, 0}, 0.25f);
  TweenSystem* added = engine.system<TweenSystem>();
  ASSERT_NE(added, nullptr);
  // The second tween must land in the system the first one added, which is why two are active in
  // it.
  Tween::scale(obj, {2, 2, 2}, 0.25f);
  EXPECT_EQ(Tween::system(), added);
  EXPECT_EQ(added->activeCount(), 2u);
  advance(0.25);
  EXPECT_EQ(obj.transform().position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, AnAddedSystemIsUsedAsIs) {
  TweenSystem& own = engine.addSystem(std::make_unique<TweenSystem>());
  Tween::value(0, 1, 1, nullptr);
  EXPECT_EQ(own.activeCount(), 1u);
}

// A plain TEST, since the fixture brings an engine and this case needs none. Creating a tween,
// chaining on its handle and killing all must get by without a system, with one error logged in
// total.
TEST(TweenWithoutEngine, LogsAndReturnsAnEmptyHandle) {
  ASSERT_EQ(Engine::current(), nullptr);
  int errors = 0;
  LogSink previous = setLogSink([&](LogLevel level, std::string_view module, std::string_view) {
    if (level == LogLevel::Error && module == "tween") ++errors;
  });
  bool called = false;
  TweenHandle h = Tween::value(0, 1, 1, [&](float) { called = true; });
  h.setEase(Ease::Linear).onComplete([&] { called = true; }).kill(true);
  Tween::killAll(true);
  // The test's sink refers to the local errors, so the previous sink has to be back before the
  // test returns.
  setLogSink(previous);
  EXPECT_FALSE(h.id().valid());
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace vt::testing
