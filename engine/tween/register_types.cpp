#include "engine/tween/register_types.h"

namespace vt {

void registerTweenTypes() {
  // Nothing to register: the layer has no components that scene files name.
}

}  // namespace vt
