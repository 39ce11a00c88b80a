#pragma once
// The property a tween animates. The tween owns its action; the action holds its target
// through weak handles only, so a destroyed target is seen, never touched.

namespace vt {

class TweenAction {
 public:
  virtual ~TweenAction() = default;
  // False once the target is gone; the tween then ends silently.
  virtual bool alive() const = 0;
  // Reads the start value from the target; called once, when the delay is over.
  virtual void capture() = 0;
  // Writes the value at eased progress `e`: exactly the start at 0, exactly the end at 1,
  // overshoot allowed in between.
  virtual void apply(float e) = 0;
};

}  // namespace vt
