// Position, scale and rotation tweens of a transform.

#include <cmath>

#include "engine/core/ref.h"
#include "engine/tween/tween_actions.h"
#include "engine/tween/tween_mix.h"

namespace vt {

namespace {

// Shared weak hold on the animated object. transform() does not check the handle, so capture and
// apply rely on the TweenSystem having found alive() true earlier in the same step.
class TransformAction : public TweenAction {
 public:
  explicit TransformAction(GameObject& target) : target_(&target) {}
  bool alive() const override { return bool(target_); }

 protected:
  Transform& transform() const { return target_->transform(); }

 private:
  ObjectRef target_;
};

class MoveAction final : public TransformAction {
 public:
  MoveAction(GameObject& target, Vec3 to, bool local)
      : TransformAction(target), to_(to), local_(local) {}
  // The start is read in the same space that apply writes, since from_ and to_ are mixed directly.
  void capture() override { from_ = local_ ? transform().localPosition() : transform().position(); }
  void apply(float e) override {
    Vec3 p = mixExact(from_, to_, e);
    if (local_)
      transform().setLocalPosition(p);
    else
      transform().setPosition(p);
  }

 private:
  Vec3 from_, to_;
  bool local_;
};

class ScaleAction final : public TransformAction {
 public:
  ScaleAction(GameObject& target, Vec3 to) : TransformAction(target), to_(to) {}
  void capture() override { from_ = transform().localScale(); }
  // An overshooting e passes the goal: going from 0 to 1, e = 1.1 writes 1.1.
  void apply(float e) override { transform().setLocalScale(mixExact(from_, to_, e)); }

 private:
  Vec3 from_, to_;
};

class RotateZAction final : public TransformAction {
 public:
  RotateZAction(GameObject& target, float degrees, RotateMode mode)
      : TransformAction(target), degrees_(degrees), mode_(mode) {}
  // Reduces each mode to one signed turn that apply scales. From a Z angle of 10 with degrees_ =
  // 370, Fast turns 360, a full circle, By turns 370 and Shortest does not turn.
  void capture() override {
    from_ = transform().rotation();
    float current = from_.euler().z;
    switch (mode_) {
      case RotateMode::Shortest:
        turn_ = mathf::deltaAngle(current, degrees_);
        break;
      case RotateMode::Fast:
        turn_ = degrees_ - current;
        break;
      case RotateMode::By:
        turn_ = degrees_;
        break;
    }
  }
  void apply(float e) override {
    // Turning about the object's own Z after its X/Y tilt is adding to the Z Euler angle.
    transform().setRotation(from_ * Quat::angleAxis(mixExact(0.0f, turn_, e), {0, 0, 1}));
  }

 private:
  float degrees_;
  RotateMode mode_;
  Quat from_;
  float turn_ = 0;
};

class RotateAction final : public TransformAction {
 public:
  // Normalized because apply writes to_ itself at e = 1.
  RotateAction(GameObject& target, Quat to) : TransformAction(target), to_(to.normalized()) {}
  void capture() override {
    from_ = transform().rotation();
    // The turn in the object's own axes for which from_ * d equals to_; apply multiplies on the
    // same side.
    Quat d = (from_.inverse() * to_).normalized();
    // d and -d are the same rotation. A delta of 270 degrees about Z has w = -0.707; negated, it
    // reads as 90 degrees about -Z.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};  // the shorter arc
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    angle_ = 2.0f * std::atan2(s, d.w) * kRad2Deg;
    // With almost no turn, dividing by s gives no usable axis, and Z serves as well because the
    // angle is near zero.
    axis_ = s > 1e-6f ? Vec3{d.x / s, d.y / s, d.z / s} : Vec3{0, 0, 1};
  }
  void apply(float e) override {
    // Scaling the angle instead of clamped slerp lets overshooting eases overshoot.
    if (e == 1.0f)
      transform().setRotation(to_);
    else
      transform().setRotation(from_ * Quat::angleAxis(angle_ * e, axis_));
  }

 private:
  Quat from_, to_;
  float angle_ = 0;
  Vec3 axis_{0, 0, 1};
};

}  // namespace

std::unique_ptr<TweenAction> makeMoveAction(GameObject& target, Vec3 to, bool local) {
  return std::make_unique<MoveAction>(target, to, local);
}
std::unique_ptr<TweenAction> makeScaleAction(GameObject& target, Vec3 to) {
  return std::make_unique<ScaleAction>(target, to);
}
std::unique_ptr<TweenAction> makeRotateZAction(GameObject& target, float degrees, RotateMode mode) {
  return std::make_unique<RotateZAction>(target, degrees, mode);
}
std::unique_ptr<TweenAction> makeRotateAction(GameObject& target, Quat to) {
  return std::make_unique<RotateAction>(target, to);
}

}  // namespace vt
