#pragma once
// A clickable control: a press and release over it (while interactable) runs `onClick`,
// bindings first, then C++ listeners added with onClick.addListener.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace vt {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Runs the click now (the automation driver and tests use it too).
  void click();
  void pointerUp(Vec2 screen, bool inside) override;
};

}  // namespace vt
