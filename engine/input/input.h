#pragma once
// The input facade game code calls, over the current engine's InputSystem. With no engine or
// no input system every query reads as "nothing pressed". Screen positions are pixels with
// the origin bottom-left and y up.

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace vt {

class Input {
 public:
  // Mouse button 0 is also held by the first touch.
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);  // pressed this frame
  static bool getMouseButtonUp(int button);    // released this frame
  static Vec3 mousePosition();                 // z is 0

  static int touchCount();
  // The touch at `index` (0 <= index < touchCount()); a default Touch when out of range.
  static Touch getTouch(int index);

  static bool anyKey();
  static bool anyKeyDown();
  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);  // for exactly one frame
  static bool getKeyUp(KeyCode key);

  // The gamepad (every connected controller as one).
  static bool getPadButton(PadButton button);
  static bool getPadButtonDown(PadButton button);
  static float getPadAxis(PadAxis axis);

  // The back key went down this frame and no component took it yet this frame: nested menus
  // each close one layer, the first to ask wins.
  static bool takeBackKey();

  // True while the primary pointer is over a UI raycast target (a button, a panel).
  static bool isPointerOverUI();
  // True from the frame a press lands on the UI until the frame it is released: world input
  // (aiming, pulling) skips such a press.
  static bool isPressTakenByUI();
};

}  // namespace vt
