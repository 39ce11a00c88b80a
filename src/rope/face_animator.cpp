/*
 * Keeps two flags and shows the child overlay that matches them. SetBool refreshes the overlays
 * after each parameter it knows and ignores other names.
 */
#include "src/rope/face_animator.h"

#include "engine/core/game_object.h"

namespace vt::rope {

void FaceAnimator::SetBool(std::string_view parameter, bool value) {
  if (parameter == "scary")
    scary = value;
  else if (parameter == "angry")
    angry = value;
  else
    return;
  refresh();
}

bool FaceAnimator::GetBool(std::string_view parameter) const {
  if (parameter == "scary") return scary;
  if (parameter == "angry") return angry;
  return false;
}

void FaceAnimator::refresh() {
  // scary outranks angry: with both set the scared face shows, and clearing scary brings the angry
  // one back.
  std::string_view shownFace = scary ? "face_scared" : (angry ? "face_angry" : "face_normal");
  for (Transform* child : transform().children()) {
    const std::string& name = child->gameObject().name();
    if (name == "face_scared" || name == "face_angry" || name == "face_normal")
      child->gameObject().setActive(name == shownFace);
  }
}

}  // namespace vt::rope
