// Lines, trails and particles drawn headless and simulated on game time.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

struct LineTest : RenderFixture {
  // Returns the live component, so a test can still change it before its first frame() draws the
  // line.
  LineRenderer& line(std::vector<Vec3> points, float width, Color color) {
    auto& l = engine.world().createObject("Line").addComponent<LineRenderer>();
    l.positions = std::move(points);
    l.setWidth(width, width);
    l.setColors(color, color);
    return l;
  }
};

TEST_F(LineTest, ALineCoversItsPathAndWidth) {
  line({{-4, 0, 0}, {4, 0, 0}}, 0.5f, kBlue);
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlue));
  EXPECT_TRUE(colorNear(pixelAtWorld({-3.5f, 0.2f}), kBlue));
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0.45f}), kBlack));
  // The end is 0.4 units past the last point, further than a cap of half the width (0.25) would
  // reach.
  EXPECT_TRUE(colorNear(pixelAtWorld({4.4f, 0}), kBlack));
  preview("line_basic");
}

TEST_F(LineTest, CornersJoinWithoutGaps) {
  line({{-3, -3, 0}, {0, 0, 0}, {3, -3, 0}}, 0.4f, kWhite);
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, -0.05f}), kWhite));
  EXPECT_TRUE(colorNear(pixelAtWorld({-1.5f, -1.5f}), kWhite));
  EXPECT_TRUE(colorNear(pixelAtWorld({1.5f, -1.5f}), kWhite));
  // This point is about 0.71 units from either arm, well outside the half width of 0.2, so the
  // inside of the bend must stay empty.
  EXPECT_TRUE(colorNear(pixelAtWorld({0, -1}), kBlack));
}

TEST_F(LineTest, WidthAndColourRunFromStartToEnd) {
  auto& l = line({{-4, 0, 0}, {4, 0, 0}}, 1, kRed);
  l.setWidth(0.1f, 1.0f);
  l.setColors(kRed, kBlue);
  frame();
  // On a linear ramp the width here is 0.1 + 0.9 × 0.2 / 8, about 0.12, so 0.3 off the axis is
  // outside; at x = 3.8 it is about 0.98 and the same offset is inside.
  EXPECT_TRUE(colorNear(pixelAtWorld({-3.8f, 0.3f}), kBlack));  // thin at the start
  EXPECT_FALSE(colorNear(pixelAtWorld({3.8f, 0.3f}), kBlack));  // wide at the end
  Color start = pixelAtWorld({-3.9f, 0}), end = pixelAtWorld({3.9f, 0});
  EXPECT_GT(start.r, 0.8f);
  EXPECT_GT(end.b, 0.8f);
}

TEST_F(LineTest, DashedMaterialRepeatsWithTextureScale) {
  auto& l = line({{-4, 0, 0}, {4, 0, 0}}, 0.5f, kWhite);
  l.material = "Dashed";
  l.textureScale = {4, 1};  // four dashes over eight units: one every two units
  frame();
  int lit = 0, dark = 0;
  // The samples lie 20% and 80% of the way through each two-unit period, so every repeat must
  // begin with a dash and end in a gap.
  for (int i = 0; i < 4; ++i) {
    lit += colorNear(pixelAtWorld({-4 + 2.0f * float(i) + 0.4f, 0}), kWhite);
    dark += colorNear(pixelAtWorld({-4 + 2.0f * float(i) + 1.6f, 0}), kBlack);
  }
  EXPECT_EQ(lit, 4);
  EXPECT_EQ(dark, 4);
  preview("line_dashed");
}

TEST_F(LineTest, LocalSpacePointsFollowTheObject) {
  auto& l = line({{-1, 0, 0}, {1, 0, 0}}, 0.3f, kGreen);
  // The other line tests leave the object where it was created, so only this one tells local
  // points from world points.
  l.useWorldSpace = false;
  l.transform().setPosition({0, 3, 0});
  frame();
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 3}), kGreen));
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kBlack));
}

TEST_F(LineTest, PositionEditingClampsIndices) {
  auto& l = line({}, 0.1f, kWhite);
  l.setPositionCount(2);
  l.setPosition(0, {1, 1, 0});
  l.setPosition(5, {9, 9, 0});  // ignored
  l.setPositionCount(3);
  EXPECT_EQ(l.positionCount(), 3);
  EXPECT_EQ(l.getPosition(0), (Vec3{1, 1, 0}));
  EXPECT_EQ(l.getPosition(2), (Vec3{0, 0, 0}));
  // An index out of range reads as a zero point, not as the nearest slot, which would give {1, 1,
  // 0} here.
  EXPECT_EQ(l.getPosition(-1), (Vec3{}));
}

using TrailTest = RenderFixture;

TEST_F(TrailTest, RecordsThePathAndForgetsOldPoints) {
  GameObject& o = engine.world().createObject("Ball");
  auto& trail = o.addComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.startWidth = trail.endWidth = 0.4f;
  trail.startColor = trail.endColor = kWhite;
  o.transform().setPosition({-4, 0, 0});
  // Thirteen frames take about 0.22 s, less than the trail's 0.5 s, so no point has expired when
  // the count is checked. The ball ends at x = -1, leaving x = -2 on the path behind it.
  for (int i = 0; i <= 12; ++i) {
    o.transform().setPosition({-4 + 0.25f * float(i), 0, 0});
    frame();
  }
  EXPECT_GT(trail.positionCount(), 10);
  EXPECT_TRUE(colorNear(pixelAtWorld({-2, 0}), kWhite));
  EXPECT_TRUE(colorNear(pixelAtWorld({-2, 0.5f}), kBlack));
  preview("trail");
  for (int i = 0; i < 40; ++i) frame();  // at rest for more than `time`
  // One point may remain, but it takes two to make a segment, so nothing is left to draw.
  EXPECT_LE(trail.positionCount(), 1);
  EXPECT_TRUE(colorNear(pixelAtWorld({-2, 0}), kBlack));
}

TEST_F(TrailTest, NotEmittingRecordsNothing) {
  GameObject& o = engine.world().createObject("Ball");
  auto& trail = o.addComponent<TrailRenderer>();
  trail.emitting = false;
  for (int i = 0; i < 5; ++i) {
    o.transform().setPosition({float(i), 0, 0});
    frame();
  }
  EXPECT_EQ(trail.positionCount(), 0);
}

struct ParticleTest : RenderFixture {
  ParticleEmitter& emitter(bool playOnAwake) {
    GameObject& o = engine.world().createObject("Sparks");
    // The object stays inactive until the emitter is set up, so that waking it sees the test's
    // playOnAwake and not the default.
    o.setActive(false);
    auto& p = o.addComponent<ParticleEmitter>();
    p.playOnAwake = playOnAwake;
    p.startLifetime = 1;
    p.startSpeed = 2;
    p.startSize = p.endSize = 0.5f;
    p.startColor = p.endColor = kWhite;
    o.setActive(true);
    return p;
  }
};

TEST_F(ParticleTest, EmitOneIgnoresTheEmissionSwitchAndLivesItsLifetime) {
  auto& p = emitter(false);
  p.emitting = false;
  p.Emit(3);
  EXPECT_EQ(p.particleCount(), 3);
  frame();
  // At speed 2 a particle moves about 0.03 units in one frame, so its 0.5 unit square still covers
  // the origin.
  EXPECT_FALSE(colorNear(pixelAtWorld({0, 0}), kBlack));  // just left the origin
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(p.particleCount(), 3);
  // This makes 66 frames, or 1.1 s, past the 1 s lifetime; the check before it came at 31 frames,
  // about 0.52 s.
  for (int i = 0; i < 35; ++i) frame();
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, EmissionRateAndSwitch) {
  auto& p = emitter(true);
  p.rateOverTime = 30;
  for (int i = 0; i < 30; ++i) frame();  // half a second
  // 30 per second for 0.5 s gives 15, and none has reached its 1 s lifetime yet. The tolerance
  // allows for a particle falling on either side of a frame boundary.
  EXPECT_NEAR(p.particleCount(), 15, 1);
  p.emitting = false;
  for (int i = 0; i < 70; ++i) frame();
  EXPECT_EQ(p.particleCount(), 0);
  // Switching emission off lets the living particles run out but leaves the emitter playing,
  // unlike Stop().
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
  auto& p = emitter(false);
  p.gravityModifier = 1;
  p.spreadAngle = 0;
  p.startSpeed = 0;
  p.Emit(1);
  for (int i = 0; i < 30; ++i) frame();
  Vec2 lo, hi;
  ASSERT_TRUE(p.worldBounds(lo, hi));
  // The expected drop is about 1.23 units. Summing 30 separate steps can differ from the exact
  // curve by some 0.04, which the tolerance absorbs.
  EXPECT_NEAR(lo.y + p.startSize, -0.5f * 9.81f * 0.25f, 0.2f);  // ½ g t² after 0.5 s
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameRun) {
  // Each run starts 11 frames after the one before, so equal results also show that the outcome
  // depends on the seed and not on the game time. The bounds are copied out before the emitter is
  // destroyed.
  auto run = [&](int seed) {
    auto& p = emitter(false);
    p.seed = seed;
    // A full spread makes the directions, and so the bounds, depend on the random numbers.
    p.spreadAngle = 360;
    p.Emit(20);
    for (int i = 0; i < 10; ++i) frame();
    Vec2 lo, hi;
    p.worldBounds(lo, hi);
    destroy(&p.gameObject());
    frame();
    return std::pair{lo, hi};
  };
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_NE(a.first, c.first);
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesParticles) {
  auto& p = emitter(true);
  p.rateOverTime = 60;
  for (int i = 0; i < 10; ++i) frame();
  int before = p.particleCount();
  EXPECT_GT(before, 0);
  p.Stop();
  frame();
  EXPECT_LE(p.particleCount(), before);
  EXPECT_FALSE(p.isPlaying());
  p.Clear();
  // The particles are at most 11 frames old, about 0.18 s, so ageing cannot be what emptied the
  // emitter. No frame runs in between: Clear() takes effect at once.
  EXPECT_EQ(p.particleCount(), 0);
}

}  // namespace
}  // namespace vt::testing
