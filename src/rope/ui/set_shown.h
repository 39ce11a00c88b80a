#pragma once
// Shows or hides an object a component refers to, when the scene has it.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace vt::rope {

inline void setShown(const ObjectRef& object, bool on) {
  if (object) object->setActive(on);
}

}  // namespace vt::rope
