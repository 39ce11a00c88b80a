#pragma once
// Tweens for game code: move, scale, rotate, fade, punch, shake and plain values over time.
//
//   Tween::scale(star, {1, 1, 1}, 0.5f).setEase(Ease::OutBounce).setDelay(1.5f);
//   Tween::value(0, 100, 2, [this](float v) { shown = int(v); }).linkTo(gameObject());
//
// Each call starts a tween at once on the current engine's TweenSystem (adding one if the app
// did not) and returns its handle for further set-up; see tween_handle.h. Tweens run on game
// time unless set to real time, use Ease::OutQuad unless told otherwise, read their start
// value when their delay is over, and hold their targets weakly: a destroyed target ends its
// tween silently. With no engine at all a call logs an error and returns an empty handle.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/core/fade_target.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_types.h"

namespace vt {

class GameObject;
class TweenSystem;

class Tween {
 public:
  // World position.
  static TweenHandle move(GameObject& target, Vec3 to, float duration);
  static TweenHandle moveLocal(GameObject& target, Vec3 to, float duration);
  // Local scale.
  static TweenHandle scale(GameObject& target, Vec3 to, float duration);
  // World Z angle in degrees (the 2D rotation); X and Y angles are kept.
  static TweenHandle rotateZ(GameObject& target, float degrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
  // Any world rotation, along the shorter arc.
  static TweenHandle rotate(GameObject& target, Quat to, float duration);
  // Alpha of a sprite, image or text. The target must also be a Component (every drawable
  // is); another FadeTarget is refused with an error and an empty handle.
  static TweenHandle fade(FadeTarget& target, float alpha, float duration);
  static TweenHandle color(FadeTarget& target, Color to, float duration);
  // Springs the local scale towards scale + punch and back, `vibrato` swings in all, each
  // rebound reaching `elasticity` (0..1) of the way through the start; ends exactly on it.
  static TweenHandle punchScale(GameObject& target, Vec3 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  // Shakes the local position in the XY plane through `vibrato` random offsets fading from
  // `strength` to nothing; ends exactly on the start. Seed 0 takes the next of a fixed
  // sequence, another value always gives the same path.
  static TweenHandle shakePosition(GameObject& target, float strength, float duration,
                                   int vibrato = 10, uint32_t seed = 0);
  // Calls `onValue` each frame with a float going from `from` to `to` (last call exactly
  // `to`). It belongs to no object: link it (TweenHandle::linkTo) when the callback reaches
  // into one.
  static TweenHandle value(float from, float to, float duration,
                           std::function<void(float)> onValue);

  // Ends the tweens of `object` (not of its children); with `complete` each jumps to its end
  // and calls onComplete. Returns how many were running.
  static int kill(GameObject& object, bool complete = false);
  static bool kill(TweenId id, bool complete = false);
  static void killAll(bool complete = false);
  // Whether a tween of `object` is running or waiting for its delay.
  static bool isTweening(const GameObject& object);

  // The current engine's system, added when missing; null without an engine.
  static TweenSystem* system();
};

}  // namespace vt
