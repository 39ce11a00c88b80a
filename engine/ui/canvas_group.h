#pragma once
// Settings for a whole UI subtree: its alpha multiplies every graphic below, `interactable`
// false switches the selectables below off, `blocksRaycasts` false lets the pointer through.

#include "engine/core/component.h"

namespace vt {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace vt
