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
    KeyUp,
    PadButtonDown,  // `button` is a PadButton
    PadButtonUp,
    PadAxis,  // `button` is a PadAxis, `value` its new reading
    // The app went to the background or came back: seen by observers, never queued.
    AppPause,
    AppResume
  };
  Kind kind = Kind::PointerMove;
  int button = 0;  // mouse button: 0 left, 1 right, 2 middle; or the pad's button or axis
  int finger = 0;  // touch id
  Vec2 position;
  KeyCode key = KeyCode::None;
  float value = 0;  // pad axis reading
  // Made by the game from other input (a key or stick drag that plays as a pointer drag).
  // A recording leaves it out: replaying the keys makes it again.
  bool synthesized = false;
};

}  // namespace vt
