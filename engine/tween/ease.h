#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress. Overshooting curves (back,
// elastic) leave [0, 1] on the way; every curve is exactly 0 at t = 0 and exactly 1 at t = 1.
// The order of the enumerators is stable: scene files store an ease as its index.

namespace vt {

// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;
// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves pull beyond their ends (about 10%).
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress of `curve` at t; t outside [0, 1] is clamped first.
float ease(Ease curve, float t);
// "OutBack" and so on, for logs and test messages; "?" for a value outside the enum.
const char* easeName(Ease curve);

}  // namespace vt
