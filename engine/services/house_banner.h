#pragma once
// The house banner: a slim strip at the bottom of the screen. It never covers a button: while
// any interactable control (button, slider, toggle) overlaps its strip, it is hidden (and lets the
// pointer through), and it comes back when the place is free.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vt {

class HouseBanner : public Component {
 public:
  Ref<RectTransform> strip;  // the visible strip (its CanvasGroup is switched)
  Ref<Image> art;
  Ref<Text> title;
  std::string actionLink;

  void Act();  // a tap on the strip
  bool covered() const { return covered_; }
  void LateUpdate() override;

 private:
  bool covered_ = false;
};

}  // namespace vt
