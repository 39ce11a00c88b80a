#pragma once
// A victim's face: the boolean parameters "scary" and "angry" pick which face overlay child
// is shown ("face_scared", "face_angry", else "face_normal"). Children that are missing are
// skipped, so a face without overlays still keeps its parameters.

#include <string_view>

#include "engine/core/component.h"

namespace vt::rope {

class FaceAnimator : public Component {
 public:
  bool scary = false;
  bool angry = false;

  void Start() override { refresh(); }
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

 private:
  void refresh();
};

}  // namespace vt::rope
