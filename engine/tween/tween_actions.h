#pragma once
// The actions behind the Tween facade. Each holds its target weakly; see tween_action.h.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/tween/tween_action.h"
#include "engine/tween/tween_types.h"

namespace vt {

class Component;
class GameObject;

// World position (local = false) or local position (local = true) to `to`.
std::unique_ptr<TweenAction> makeMoveAction(GameObject& target, Vec3 to, bool local);
// Local scale to `to`.
std::unique_ptr<TweenAction> makeScaleAction(GameObject& target, Vec3 to);
// World rotation about Z; the X and Y angles are kept.
std::unique_ptr<TweenAction> makeRotateZAction(GameObject& target, float degrees, RotateMode mode);
// World rotation to `to` along the shorter arc.
std::unique_ptr<TweenAction> makeRotateAction(GameObject& target, Quat to);
// Alpha only (the colour channels stay as they are each frame) of a component that is a
// FadeTarget; null when it is not one.
std::unique_ptr<TweenAction> makeFadeAction(Component& target, float alpha);
// All four channels of a FadeTarget component; null when it is not one.
std::unique_ptr<TweenAction> makeColorAction(Component& target, Color to);
// A springy overshoot of the local scale by `punch` that returns exactly to the start.
std::unique_ptr<TweenAction> makePunchScaleAction(GameObject& target, Vec3 punch, int vibrato,
                                                  float elasticity);
// Random decaying offsets of the local position in the XY plane that return exactly to the
// start; the same seed gives the same path.
std::unique_ptr<TweenAction> makeShakePositionAction(GameObject& target, float strength,
                                                     int vibrato, uint32_t seed);
// Calls `onValue` with the value between `from` and `to`.
std::unique_ptr<TweenAction> makeValueAction(float from, float to,
                                             std::function<void(float)> onValue);

}  // namespace vt
