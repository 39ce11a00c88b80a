// Punch and shake tweens: offsets around the start that end exactly on it.

#include "engine/core/preferences.h"
#include "engine/core/ref.h"
#include "engine/tween/oscillation.h"
#include "engine/tween/tween_actions.h"

namespace vt {

namespace {

// Adds the wave to the scale read in capture, not to the current one, so offsets do not pile up
// and other writes to the scale are overwritten while the tween runs.
class PunchScaleAction final : public TweenAction {
 public:
  PunchScaleAction(GameObject& target, Vec3 punch, int vibrato, float elasticity)
      : target_(&target), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}
  bool alive() const override { return bool(target_); }
  void capture() override { from_ = target_->transform().localScale(); }
  void apply(float e) override {
    // A player who asked for less motion sees the tween's time pass without the swing.
    float wave = Preferences::get().reduceMotion ? 0.0f : punchWave(e, vibrato_, elasticity_);
    // For a start scale of 1, a punch of 0.2 and a wave of -0.375 this writes 0.925. An eased e
    // below 0 or above 1 makes punchWave return zero, so an overshooting ease rests at the start
    // there.
    target_->transform().setLocalScale(wave == 0.0f ? from_ : from_ + punch_ * wave);
  }

 private:
  ObjectRef target_;
  Vec3 punch_;
  int vibrato_;
  float elasticity_;
  Vec3 from_;
};

// The path is drawn in the constructor and the start is read once, so each loop replays the same
// offsets around the same point.
class ShakePositionAction final : public TweenAction {
 public:
  ShakePositionAction(GameObject& target, float strength, int vibrato, uint32_t seed)
      : target_(&target), path_(strength, vibrato, seed) {}
  bool alive() const override { return bool(target_); }
  void capture() override { from_ = target_->transform().localPosition(); }
  void apply(float e) override {
    // The preference is read on each call, so switching it on in mid-tween puts the target back at
    // its start.
    Vec3 offset = Preferences::get().reduceMotion ? Vec3{} : path_.offsetAt(e);
    target_->transform().setLocalPosition(offset == Vec3{} ? from_ : from_ + offset);
  }

 private:
  ObjectRef target_;
  ShakePath path_;
  Vec3 from_;
};

}  // namespace

std::unique_ptr<TweenAction> makePunchScaleAction(GameObject& target, Vec3 punch, int vibrato,
                                                  float elasticity) {
  return std::make_unique<PunchScaleAction>(target, punch, vibrato, elasticity);
}
std::unique_ptr<TweenAction> makeShakePositionAction(GameObject& target, float strength,
                                                     int vibrato, uint32_t seed) {
  return std::make_unique<ShakePositionAction>(target, strength, vibrato, seed);
}

}  // namespace vt
