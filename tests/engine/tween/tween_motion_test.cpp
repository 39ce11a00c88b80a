// What each kind of tween does to its target over time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "tween_fixture.h"

namespace vt::testing {
namespace {

// One row of the move test. The flag exists so that the row with OutQuad can leave setEase
// uncalled and still be checked against OutQuad, which pins that curve as the default.
struct MoveCase {
  Ease curve;
  bool setEase;  // false: the default curve
};

// One second is 64 frames: three stops of 16, then 15, then the last one. With Linear the first
// stop is a quarter of the way, x = 1 + 4 * 0.25 = 2 and y = -2 + 8 * 0.25 = 0; OutQuad is already
// at 0.4375 there, so x = 2.75.
TEST_F(TweenTest, MoveFollowsItsEaseAndLandsOnTheTargetAtTheDuration) {
  const MoveCase cases[] = {{Ease::OutQuad, false},  {Ease::Linear, true},
                            {Ease::InCubic, true},   {Ease::OutBack, true},
                            {Ease::OutBounce, true}, {Ease::InOutElastic, true}};
  const Vec3 from{1, -2, 0}, to{5, 6, 0};
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(easeName(c.curve));
    GameObject& obj = make();
    obj.transform().setPosition(from);
    TweenHandle h = Tween::move(obj, to, 1.0f);
    if (c.setEase) h.setEase(c.curve);
    for (int quarter = 1; quarter <= 3; ++quarter) {
      frames(16);
      // The expected point comes from the engine's own ease function, so this checks that the
      // tween applies the curve, not that the curve itself has the right shape.
      float e = ease(c.curve, quarter / 4.0f);
      Vec3 p = obj.transform().position();
      EXPECT_NEAR(p.x, from.x + (to.x - from.x) * e, 1e-4f) << quarter;
      EXPECT_NEAR(p.y, from.y + (to.y - from.y) * e, 1e-4f) << quarter;
    }
    frames(15);
    // Frame 63 of 64: the object must still be short of the target, or the tween ended early.
    EXPECT_NE(obj.transform().position(), to);
    EXPECT_TRUE(Tween::isTweening(obj));
    frames(1);
    // No tolerance here, unlike at the quarter stops: the last frame has to leave the target
    // itself, not an interpolated value close to it.
    EXPECT_EQ(obj.transform().position(), to);
    EXPECT_FALSE(Tween::isTweening(obj));
  }
}

// 0.02 s is a hair under 0.02 as a float, so 50 frames sum to just under 1 s; the tween must
// still end on frame 50.
TEST_F(TweenTest, EndsOnTheFrameThatReachesTheDurationDespiteRounding) {
  GameObject& obj = make();
  Tween::move(obj, {3, 0, 0}, 1.0f);
  // 49 * 0.02 = 0.98 s, one frame short of the end.
  frames(49, 0.02);
  EXPECT_TRUE(Tween::isTweening(obj));
  frames(1, 0.02);
  EXPECT_FALSE(Tween::isTweening(obj));
  EXPECT_EQ(obj.transform().position(), (Vec3{3, 0, 0}));
}

// The parent sits at x = 10 with scale 2, so the same numbers mean different places. Local (1, 1,
// 0) comes out at world x = 10 + 2 * 1 = 12, while the object moved in world space must end at
// world x = 1, which is local (1 - 10) / 2 = -4.5.
TEST_F(TweenTest, MoveLocalAndMoveWorkInTheirOwnSpaces) {
  GameObject& parent = make("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalScale({2, 2, 1});
  GameObject& local = engine.world().createObject("Local", &parent);
  GameObject& world = engine.world().createObject("World", &parent);
  Tween::moveLocal(local, {1, 1, 0}, 0.5f);
  Tween::move(world, {1, 1, 0}, 0.5f);
  advance(0.5);
  EXPECT_EQ(local.transform().localPosition(), (Vec3{1, 1, 0}));
  EXPECT_NEAR(local.transform().position().x, 12, 1e-5f);
  EXPECT_NEAR(world.transform().position().x, 1, 1e-5f);
  EXPECT_NEAR(world.transform().position().y, 1, 1e-5f);
}

// Starts from a zero scale, so the tween has to interpolate from the start value and cannot
// multiply it up. Halfway, x is 0 + 2 * 0.5 = 1 and y is 0 + 4 * 0.5 = 2.
TEST_F(TweenTest, ScaleReachesItsTargetFromTheCurrentScale) {
  GameObject& obj = make();
  obj.transform().setLocalScale({0, 0, 1});
  Tween::scale(obj, {2, 4, 1}, 1.0f).setEase(Ease::Linear);
  advance(0.5);
  EXPECT_NEAR(obj.transform().localScale().x, 1, 1e-5f);
  EXPECT_NEAR(obj.transform().localScale().y, 2, 1e-5f);
  advance(0.5);
  EXPECT_EQ(obj.transform().localScale(), (Vec3{2, 4, 1}));
}

struct RotateCase {
  float start;
  // An angle to arrive at for Shortest and Fast, but an amount to add to the start for By: 30 with
  // target 90 ends at 120.
  float target;
  RotateMode mode;
  float quarter;  // angle a quarter of the way through, linear ease
  float end;
};

// The reading at a quarter is what tells the modes apart, since 350 to 10 ends at the same angle
// either way: Shortest passes 350 + 5 = 355, Fast passes 350 - 85 = 265. Readings are compared
// through angleGap because Euler angles wrap: By -400 from 30 reaches -70 at a quarter, the same
// as 290, and ends at -370, the same as 350.
TEST_F(TweenTest, RotateZTurnsTheWayItsModeSays) {
  const RotateCase cases[] = {
      {350, 10, RotateMode::Shortest, 355, 10},  // +20 through 0
      {10, 350, RotateMode::Shortest, 5, 350},   // -20 through 0
      {0, 270, RotateMode::Shortest, 337.5f, 270},
      {350, 10, RotateMode::Fast, 265, 10},  // -340 numerically
      {0, 720, RotateMode::Fast, 180, 0},    // two full turns
      {30, 90, RotateMode::By, 52.5f, 120},
      {30, -400, RotateMode::By, 290, 350},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target << " mode " << int(c.mode));
    GameObject& obj = make();
    obj.transform().setEulerAngles({0, 0, c.start});
    Tween::rotateZ(obj, c.target, 1.0f, c.mode).setEase(Ease::Linear);
    advance(0.25);
    EXPECT_LT(angleGap(obj.transform().eulerAngles().z, c.quarter), 0.01f)
        << obj.transform().eulerAngles().z;
    advance(0.75);
    EXPECT_LT(angleGap(obj.transform().eulerAngles().z, c.end), 0.01f)
        << obj.transform().eulerAngles().z;
  }
}

// The first half second completes the tilted object's turn and is the midpoint of the other one.
// Because the tilted object is read only at its end, its default ease does not matter.
TEST_F(TweenTest, RotateZKeepsTheTiltAndRotateTakesTheShortArc) {
  GameObject& tilted = make();
  tilted.transform().setEulerAngles({0, 40, 0});
  Tween::rotateZ(tilted, 90, 0.5f);
  GameObject& free = make();
  free.transform().setEulerAngles({0, 0, 300});
  Tween::rotate(free, Quat::fromEuler(0, 0, 20), 1.0f).setEase(Ease::Linear);
  advance(0.5);
  Vec3 e = tilted.transform().eulerAngles();
  EXPECT_LT(angleGap(e.y, 40), 0.01f);
  EXPECT_LT(angleGap(e.z, 90), 0.01f);
  EXPECT_LT(angleGap(free.transform().eulerAngles().z, 340), 0.01f);  // 300 -> 20 is +80
  advance(0.5);
  // Compares whole rotations, so a stray turn about x or y would show up too.
  EXPECT_LT(angleBetween(free.transform().rotation(), Quat::fromEuler(0, 0, 20)), 0.01f);
}

// Both sprites start white, so halfway the alpha fade is at 0.5, and the tint is at r = 0.5, g =
// (1 + 0.5) / 2 = 0.75 and a = 0.75.
TEST_F(TweenTest, FadeDrivesAlphaOnlyAndColorAllChannels) {
  GameObject& obj = make();
  auto& alphaOnly = obj.addComponent<FakeSprite>();
  auto& tinted = make("Tinted").addComponent<FakeSprite>();
  Tween::fade(alphaOnly, 0.0f, 1.0f).setEase(Ease::Linear);
  Tween::color(tinted, Color{0, 0.5f, 1, 0.5f}, 1.0f).setEase(Ease::Linear);
  advance(0.5);
  EXPECT_NEAR(alphaOnly.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(tinted.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(tinted.color.g, 0.75f, 1e-5f);
  EXPECT_NEAR(tinted.color.a, 0.75f, 1e-5f);
  // A fade that wrote back the rgb it saw at the start would reset red to 1 and fail the final
  // comparison.
  alphaOnly.color.r = 0.2f;  // the game recolours mid-fade; the fade keeps its hands off rgb
  EXPECT_TRUE(Tween::isTweening(obj));  // a fade belongs to the component's object
  advance(0.5);
  EXPECT_EQ(alphaOnly.color, (Color{0.2f, 1, 1, 0}));
  EXPECT_EQ(tinted.color, (Color{0, 0.5f, 1, 0.5f}));
}

TEST_F(TweenTest, FadeOfATargetThatIsNoComponentIsRefused) {
  // Implements FadeTarget without being a Component, so it has no game object that could own the
  // tween.
  struct Loose : FadeTarget {
    Color fadeColor() const override { return c; }
    void setFadeColor(Color v) override { c = v; }
    Color c;
  } loose;
  std::vector<std::string> errors;
  LogSink previous = setLogSink([&](LogLevel level, std::string_view, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  TweenHandle h = Tween::fade(loose, 0, 0.1f);
  // The sink captures the local errors vector by reference. It is put back before the first
  // ASSERT, which could otherwise return and leave the log writing to a vector that is gone.
  setLogSink(previous);
  EXPECT_FALSE(h.id().valid());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not a component"), std::string::npos) << errors[0];
  // Twice the requested duration, so a fade that had started after all would have brought alpha to
  // 0 by now.
  advance(0.2);
  EXPECT_EQ(loose.c, Color::white());
}

// 0.25 s is 16 frames and the test runs 32, so the counts also show that neither callback fires
// after the end. The first report comes from the first frame, not from the start value: seen[7] is
// step 8 of 16, 10 + 10 * 0.5 = 15.
TEST_F(TweenTest, ValueTweenReportsEachStepAndEndsExactlyOnTo) {
  std::vector<float> seen;
  int completions = 0;
  Tween::value(10, 20, 0.25f, [&](float v) { seen.push_back(v); })
      .setEase(Ease::Linear)
      .onComplete([&] { ++completions; });
  advance(0.5);
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_NEAR(seen[7], 15, 1e-4f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 20.0f);
  EXPECT_EQ(completions, 1);
}

struct PunchCase {
  int swings;
  float elasticity;
};

TEST_F(TweenTest, PunchScaleSpringsAroundTheStartAndReturnsExactly) {
  const PunchCase cases[] = {{1, 1}, {4, 0}, {10, 1}};
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vibrato " << c.swings << " elasticity " << c.elasticity);
    GameObject& obj = make();
    const Vec3 start{0.7f, 1.3f, 1};
    obj.transform().setLocalScale(start);
    Tween::punchScale(obj, {0.5f, 0.5f, 0}, 1.0f, c.swings, c.elasticity).setEase(Ease::Linear);
    // Both extremes start at 0, the resting scale, so low stays at exactly 0 when the scale never
    // dips below its start.
    float high = 0, low = 0;
    for (int i = 0; i < 63; ++i) {
      frames(1);
      float d = obj.transform().localScale().x - start.x;
      high = std::max(high, d);
      low = std::min(low, d);
      // The punch has no z part, so z must not move at all.
      EXPECT_EQ(obj.transform().localScale().z, 1.0f);
    }
    EXPECT_GT(high, 0.4f);
    // Swinging below the start needs both more than one swing and some elasticity; the rows {1, 1}
    // and {4, 0} each lack one of them.
    if (c.elasticity == 0 || c.swings == 1)
      EXPECT_GE(low, 0.0f);
    else
      EXPECT_LT(low, -0.2f);
    frames(1);
    // An exact comparison with 0.7 and 1.3, which floats cannot hold exactly: the end must restore
    // the saved start, as adding and removing offsets could leave a rounding error.
    EXPECT_EQ(obj.transform().localScale(), start);
    EXPECT_FALSE(Tween::isTweening(obj));
  }
}

// A player who asked for reduced motion: punches and shakes hold still for their whole time and
// still end (and call back) when they would have.
TEST_F(TweenTest, ReducedMotionHoldsPunchesAndShakesStillForTheirTime) {
  PlayerPreferences p;
  p.reduceMotion = true;
  Preferences::load(p);
  GameObject& obj = make();
  const Vec3 scale{0.7f, 1.3f, 1}, at{3, 4, 5};
  obj.transform().setLocalScale(scale);
  obj.transform().setLocalPosition(at);
  int done = 0;
  Tween::punchScale(obj, {0.5f, 0.5f, 0}, 1.0f).onComplete([&] { ++done; });
  Tween::shakePosition(obj, 1.5f, 1.0f, 8, 99).onComplete([&] { ++done; });
  for (int i = 0; i < 63; ++i) {
    frames(1);
    EXPECT_EQ(obj.transform().localScale(), scale);
    EXPECT_EQ(obj.transform().localPosition(), at);
  }
  EXPECT_EQ(done, 0);
  frames(1);
  EXPECT_EQ(done, 2);
  // The preferences are set through static calls, not through the fixture's engine, so they are
  // put back by hand. The test uses only EXPECT, which does not return early, so this line is
  // reached even when a check fails.
  Preferences::reset();
}

// Shakes a and b share seed 99 and must match on each frame; c has seed 100 and must differ on at
// least one. All three start at the same point, so positions can be compared directly.
TEST_F(TweenTest, ShakePositionStaysWithinStrengthAndReturnsExactly) {
  GameObject& a = make("A");
  GameObject& b = make("B");
  GameObject& c = make("C");
  const Vec3 start{3, 4, 5};
  for (GameObject* o : {&a, &b, &c}) o->transform().setLocalPosition(start);
  Tween::shakePosition(a, 1.5f, 1.0f, 8, 99);
  Tween::shakePosition(b, 1.5f, 1.0f, 8, 99);
  Tween::shakePosition(c, 1.5f, 1.0f, 8, 100);
  float farthest = 0;
  bool sameAsTwin = true, differsFromOther = false;
  for (int i = 0; i < 63; ++i) {
    frames(1);
    Vec3 p = a.transform().localPosition();
    farthest = std::max(farthest, distance(p, start));
    EXPECT_EQ(p.z, start.z);
    sameAsTwin = sameAsTwin && p == b.transform().localPosition();
    differsFromOther = differsFromOther || p != c.transform().localPosition();
  }
  EXPECT_GT(farthest, 0.5f);
  EXPECT_LE(farthest, 1.5f + 1e-4f);
  EXPECT_TRUE(sameAsTwin);
  EXPECT_TRUE(differsFromOther);
  frames(1);
  for (GameObject* o : {&a, &b, &c}) EXPECT_EQ(o->transform().localPosition(), start);
}

// Neither object was moved beforehand, so any difference after 10 of the 64 frames comes from the
// shakes.
TEST_F(TweenTest, ShakesWithoutASeedDifferFromEachOther) {
  GameObject& a = make("A");
  GameObject& b = make("B");
  Tween::shakePosition(a, 1, 1);
  Tween::shakePosition(b, 1, 1);
  frames(10);
  EXPECT_NE(a.transform().localPosition(), b.transform().localPosition());
}

}  // namespace
}  // namespace vt::testing
