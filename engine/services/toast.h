#pragma once
// A short message at the bottom of the screen ("Link copied"), over everything, gone by itself
// after `seconds` of real time (fading out in the last quarter).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace vt {

class ToastMessage : public Component {
 public:
  float seconds = 2;
  Ref<Text> label;
  Ref<CanvasGroup> group;

  void Update() override;

  // Shows `text` in the current world (prefab "services/Toast"); false (logged) without one.
  static bool show(const std::string& text);

 private:
  float elapsed_ = 0;
};

}  // namespace vt
