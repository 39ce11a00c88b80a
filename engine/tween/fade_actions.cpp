// Colour and alpha tweens of a component that implements FadeTarget.

#include "engine/core/ref.h"
#include "engine/core/fade_target.h"
#include "engine/tween/tween_actions.h"
#include "engine/tween/tween_mix.h"

namespace vt {

namespace {

// Held through the component's handle: the FadeTarget is reached again each frame, so a
// destroyed component is noticed instead of called.
class FadeAction final : public TweenAction {
 public:
  FadeAction(Component& target, Color to, bool alphaOnly)
      : target_(&target), to_(to), alphaOnly_(alphaOnly) {}
  bool alive() const override { return fadeTarget() != nullptr; }
  void capture() override { from_ = fadeTarget()->fadeColor(); }
  void apply(float e) override {
    FadeTarget* target = fadeTarget();
    if (alphaOnly_) {
      Color c = target->fadeColor();
      c.a = mixExact(from_.a, to_.a, e);
      target->setFadeColor(c);
    } else {
      target->setFadeColor(mixExact(from_, to_, e));
    }
  }

 private:
  FadeTarget* fadeTarget() const { return dynamic_cast<FadeTarget*>(target_.get()); }
  Ref<Component> target_;
  Color from_, to_;
  bool alphaOnly_;
};

}  // namespace

std::unique_ptr<TweenAction> makeFadeAction(Component& target, float alpha) {
  if (!dynamic_cast<FadeTarget*>(&target)) return nullptr;
  return std::make_unique<FadeAction>(target, Color{0, 0, 0, alpha}, true);
}
std::unique_ptr<TweenAction> makeColorAction(Component& target, Color to) {
  if (!dynamic_cast<FadeTarget*>(&target)) return nullptr;
  return std::make_unique<FadeAction>(target, to, false);
}

}  // namespace vt
