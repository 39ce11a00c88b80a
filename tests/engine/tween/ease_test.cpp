/*
 * Compares the easing curves with a table of precomputed values, then checks rules that need no
 * table: exact ends, clamping, symmetry within a family, the height of the back overshoot, and
 * names. The tests turn numbers into Ease values, so they rely on the enum running from 0 to
 * kEaseCount - 1. The symmetry test also needs each family to sit in the order in, out, in-out,
 * from InQuad onwards.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace vt {
namespace {

struct EaseSamples {
  Ease curve;
  std::array<float, 3> at;  // values at t = 0.2, 0.5, 0.7
};

// Closed forms of the standard curves evaluated at the sample points.
constexpr EaseSamples kSamples[] = {
    {Ease::Linear, {0.2f, 0.5f, 0.7f}},
    {Ease::InQuad, {0.04f, 0.25f, 0.49f}},
    {Ease::OutQuad, {0.36f, 0.75f, 0.91f}},
    {Ease::InOutQuad, {0.08f, 0.5f, 0.82f}},
    {Ease::InCubic, {0.008f, 0.125f, 0.343f}},
    {Ease::OutCubic, {0.488f, 0.875f, 0.973f}},
    {Ease::InOutCubic, {0.032f, 0.5f, 0.892f}},
    {Ease::InQuart, {0.0016f, 0.0625f, 0.2401f}},
    {Ease::OutQuart, {0.5904f, 0.9375f, 0.9919f}},
    {Ease::InOutQuart, {0.0128f, 0.5f, 0.9352f}},
    {Ease::InQuint, {0.00032f, 0.03125f, 0.16807f}},
    {Ease::OutQuint, {0.67232f, 0.96875f, 0.99757f}},
    {Ease::InOutQuint, {0.00512f, 0.5f, 0.96112f}},
    {Ease::InSine, {0.04894348f, 0.2928932f, 0.5460095f}},
    {Ease::OutSine, {0.309017f, 0.7071068f, 0.8910065f}},
    {Ease::InOutSine, {0.0954915f, 0.5f, 0.7938926f}},
    {Ease::InExpo, {0.00390625f, 0.03125f, 0.125f}},
    {Ease::OutExpo, {0.75f, 0.96875f, 0.9921875f}},
    {Ease::InOutExpo, {0.0078125f, 0.5f, 0.96875f}},
    {Ease::InCirc, {0.0202041f, 0.1339746f, 0.2858572f}},
    {Ease::OutCirc, {0.6f, 0.8660254f, 0.9539392f}},
    {Ease::InOutCirc, {0.04174243f, 0.5f, 0.9f}},
    {Ease::InBack, {-0.04645056f, -0.0876975f, 0.09286774f}},
    {Ease::OutBack, {0.7058022f, 1.087697f, 1.0802f}},
    {Ease::InOutBack, {-0.09255566f, 0.5f, 1.078833f}},
    {Ease::InElastic, {-0.001953125f, -0.015625f, 0.125f}},
    {Ease::OutElastic, {1.125f, 1.015625f, 1.003906f}},
    {Ease::InOutElastic, {-0.00390625f, 0.5f, 0.9760611f}},
    {Ease::InBounce, {0.06f, 0.234375f, 0.319375f}},
    {Ease::OutBounce, {0.3025f, 0.765625f, 0.930625f}},
    {Ease::InOutBounce, {0.11375f, 0.5f, 0.955f}},
};

TEST(Ease, MatchesClosedFormsAtSamplePoints) {
  // A curve added to the enum without a row here stops the build instead of going untested.
  static_assert(std::size(kSamples) == kEaseCount, "every curve has a row");
  constexpr float kT[3] = {0.2f, 0.5f, 0.7f};
  for (const EaseSamples& s : kSamples)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(ease(s.curve, kT[i]), s.at[i], 2e-6f) << easeName(s.curve) << " at " << kT[i];
}

TEST(Ease, EndsAreExactAndOutsideIsClamped) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = Ease(i);
    // Compared exactly because a bare formula can miss the ends: InExpo follows 2^(10(t - 1)),
    // which gives about 0.001 at t = 0, not 0.
    EXPECT_EQ(ease(e, 0.0f), 0.0f) << easeName(e);
    EXPECT_EQ(ease(e, 1.0f), 1.0f) << easeName(e);
    EXPECT_EQ(ease(e, -0.5f), 0.0f) << easeName(e);
    EXPECT_EQ(ease(e, 3.0f), 1.0f) << easeName(e);
  }
}

// Within each family out is in played backwards, and in-out is point-symmetric about the
// middle; except for back and elastic (whose in-out has its own constants) in-out is also in
// then out at double speed.
TEST(Ease, FamiliesAreMirrorImages) {
  for (int first = int(Ease::InQuad); first < kEaseCount; first += 3) {
    Ease in = Ease(first), out = Ease(first + 1), inOut = Ease(first + 2);
    bool composed = in != Ease::InBack && in != Ease::InElastic;
    // The ends are left out, as the test above covers them.
    for (int i = 1; i < 20; ++i) {
      float t = i / 20.0f;
      // For the quad family at t = 0.2: 1 - in(0.8) = 1 - 0.64 = 0.36, the OutQuad value in the
      // table.
      EXPECT_NEAR(ease(out, t), 1.0f - ease(in, 1.0f - t), 1e-5f) << easeName(out) << " " << t;
      EXPECT_NEAR(ease(inOut, t) + ease(inOut, 1.0f - t), 1.0f, 1e-5f) << easeName(inOut) << t;
      if (!composed) continue;
      // For InOutQuad, t = 0.2 gives in(0.4) / 2 = 0.08 and t = 0.7 gives 0.5 + out(0.4) / 2 =
      // 0.82, both as in the table.
      float expected = t < 0.5f ? ease(in, 2 * t) / 2 : 0.5f + ease(out, 2 * t - 1) / 2;
      EXPECT_NEAR(ease(inOut, t), expected, 1e-5f) << easeName(inOut) << " " << t;
    }
  }
}

// The 1.70158 constant is the one that makes the back curve overshoot by 10%.
TEST(Ease, BackOvershootsByTenPercent) {
  float peak = 0;
  // The peak is found by sampling, so the result can fall slightly short of the true maximum,
  // which the tolerance allows for.
  for (int i = 0; i <= 10000; ++i) peak = std::max(peak, ease(Ease::OutBack, i / 10000.0f));
  EXPECT_NEAR(peak, 1.1f, 1e-3f);
}

TEST(Ease, NamesFollowTheEnum) {
  EXPECT_STREQ(easeName(Ease::Linear), "Linear");
  EXPECT_STREQ(easeName(Ease::OutBack), "OutBack");
  EXPECT_STREQ(easeName(Ease::InOutBounce), "InOutBounce");
  // One past the last curve must give a placeholder name.
  EXPECT_STREQ(easeName(Ease(kEaseCount)), "?");
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace vt
