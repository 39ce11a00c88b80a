/*
 * Computes eased progress from linear progress. ease() settles both ends itself and hands the
 * values strictly between 0 and 1 to curve(), which picks the formula; power() serves the
 * polynomial families and outBounce() the three bounce curves. power() and easeName() use
 * enumerators as numbers, so both depend on the order of Ease.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace vt {

namespace {

// Four parabolas of equal steepness, shifted so that neighbours meet at 1: at t = 1/d the first
// gives 7.5625 / (2.75 * 2.75) = 1, and the second gives 0.25 + 0.75 = 1.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The in/out/in-out family of t^power.
float power(Ease base, float t, int exponent) {
  // OutCubic is 5 and InQuad 1, so 4 % 3 = 1 selects the out form. This holds while each family
  // stays a consecutive in, out, in-out group.
  int kind = int(base) - int(Ease::InQuad);  // 0 in, 1 out, 2 in-out within a group of three
  kind %= 3;
  if (kind == 0) return std::pow(t, float(exponent));
  if (kind == 1) return 1.0f - std::pow(1.0f - t, float(exponent));
  // The halves meet at t = 0.5: for exponent 2 the left gives 2 * 0.25 and the right 1 - 1 / 2.
  return t < 0.5f ? std::pow(2.0f, float(exponent - 1)) * std::pow(t, float(exponent))
                  : 1.0f - std::pow(-2.0f * t + 2.0f, float(exponent)) / 2.0f;
}

float curve(Ease e, float t) {
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = c1 * 1.525f;  // in-out back pulls a little further on each side
  constexpr float c3 = c1 + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f;
  constexpr float c5 = 2.0f * kPi / 4.5f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
    case Ease::OutQuad:
    case Ease::InOutQuad:
      return power(e, t, 2);
    case Ease::InCubic:
    case Ease::OutCubic:
    case Ease::InOutCubic:
      return power(e, t, 3);
    case Ease::InQuart:
    case Ease::OutQuart:
    case Ease::InOutQuart:
      return power(e, t, 4);
    case Ease::InQuint:
    case Ease::OutQuint:
    case Ease::InOutQuint:
      return power(e, t, 5);
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    // At t = 0 this would give 2^-10, about 0.001, and OutExpo ends equally short of 1; the pinned
    // ends in ease() close those gaps.
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Dips below zero on the way: t = 0.5 gives about 0.338 - 0.425 = -0.088.
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((c2 + 1.0f) * u - c2) / 2.0f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) /
                       2.0f
                 : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) /
                           2.0f +
                       1.0f;
    case Ease::InBounce:
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    // At t = 0.25 this gives (1 - outBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached for a value outside the enum, which then behaves as Linear.
  return t;
}

}  // namespace

// The negated comparison also sends NaN to 0.
float ease(Ease e, float t) {
  // The ends are pinned so that a finished tween lands exactly on its target.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return curve(e, t);
}

const char* easeName(Ease e) {
  // Indexed by enumerator value. A missing entry would leave a null pointer at the end of the
  // table instead of failing to compile.
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",     "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",  "OutCubic",
      "InOutCubic", "InQuart",   "OutQuart",   "InOutQuart",   "InQuint",  "OutQuint",
      "InOutQuint", "InSine",    "OutSine",    "InOutSine",    "InExpo",   "OutExpo",
      "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
      "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  int i = int(e);
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace vt
