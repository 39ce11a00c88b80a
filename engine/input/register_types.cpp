/*
 * Publishes four Input getters as named properties; each lambda asks Input again when it runs, so
 * no value is stored here.
 */
#include "engine/input/register_types.h"

#include "engine/core/type_builder.h"
#include "engine/input/input.h"

namespace vt {

void registerInputTypes() {
  registerStatics("Input", [](StaticBuilder& s) {
    s.property<Vec3>("mousePosition", [] { return Input::mousePosition(); });
    s.property<int>("touchCount", [] { return Input::touchCount(); });
    s.property<bool>("anyKey", [] { return Input::anyKey(); });
    s.property<bool>("isPointerOverUI", [] { return Input::isPointerOverUI(); });
  });
}

}  // namespace vt
