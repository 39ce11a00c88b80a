#pragma once
// A raw input happening, from SDL or injected by the driver and tests. Positions are screen
// pixels with the origin bottom-left and y up.

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace vt {

struct InputEvent {
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp
  };
  Kind kind = Kind::PointerMove;
  int button = 0;  // mouse button: 0 left, 1 right, 2 middle
  int finger = 0;  // touch id
  Vec2 position;
  KeyCode key = KeyCode::None;
};

}  // namespace vt
