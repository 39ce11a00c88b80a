#pragma once
// An on/off switch: a click flips `isOn`, shows `graphic` (the check mark) only while on,
// and runs onValueChanged with the new state.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace vt {

class Toggle : public Selectable {
 public:
  Ref<Graphic> checkGraphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return on_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { on_ = on; }
  void updateVisuals();
  void pointerUp(Vec2 screen, bool inside) override;

 private:
  bool on_ = true;
};

}  // namespace vt
