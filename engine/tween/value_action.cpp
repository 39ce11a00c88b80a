// A float from one value to another, handed to a callback.

#include <utility>

#include "engine/tween/tween_actions.h"
#include "engine/tween/tween_mix.h"

namespace vt {

namespace {

// Holds no engine object, so it relies on the tween's owner, if there is one, to end it early.
class ValueAction final : public TweenAction {
 public:
  ValueAction(float from, float to, std::function<void(float)> onValue)
      : from_(from), to_(to), onValue_(std::move(onValue)) {}
  bool alive() const override { return true; }
  // Both ends are fixed at construction, so there is no starting value to read.
  void capture() override {}
  void apply(float e) override {
    // An empty callback is skipped, because calling an empty std::function throws.
    if (onValue_) onValue_(mixExact(from_, to_, e));
  }

 private:
  float from_, to_;
  std::function<void(float)> onValue_;
};

}  // namespace

std::unique_ptr<TweenAction> makeValueAction(float from, float to,
                                             std::function<void(float)> onValue) {
  return std::make_unique<ValueAction>(from, to, std::move(onValue));
}

}  // namespace vt
