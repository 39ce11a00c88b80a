/*
 * Translates SDL's key, button and axis numbers into the engine's own enums, with no state of its
 * own. Keys without an engine code still give a KeyCode, while pad numbers without a match give
 * the engine's count, which callers must reject. Key names take the same path as live keys: name
 * to scancode, then scancode to KeyCode.
 */
#include "engine/input/sdl_key_map.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <string>

#include "engine/input/gamepad.h"

namespace vt {

KeyCode keyCodeFromScancode(SDL_Scancode s) {
  // The range shortcuts need KeyCode to list these keys consecutively in SDL's order: C is two
  // past A in both.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return KeyCode(int(KeyCode::A) + (int(s) - int(SDL_SCANCODE_A)));
  // SDL places 0 after 9, so 0 is left to the switch below.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return KeyCode(int(KeyCode::Alpha1) + (int(s) - int(SDL_SCANCODE_1)));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return KeyCode(int(KeyCode::F1) + (int(s) - int(SDL_SCANCODE_F1)));
  switch (s) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    // Keypad Enter is merged with Return, so code testing Return accepts both.
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_UNKNOWN:
      // None means SDL could not identify the key; Other means a known key that has no code here.
      return KeyCode::None;
    default:
      return KeyCode::Other;
  }
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
  // SDL needs a null-terminated string, which a string_view does not promise, hence the copy.
  std::string text(name);
  // Checked before SDL's lookup and, unlike SDL's names, matched in lower case only.
  if (text == "back") return KeyCode::Escape;
  SDL_Scancode s = SDL_GetScancodeFromName(text.c_str());
  if (s == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  // A name SDL knows but the table lacks, such as "Insert", gives Other and not an empty result.
  return keyCodeFromScancode(s);
}

// Maps by name, so the engine's order need not match SDL's. An unmapped button gives
// kPadButtonCount, one past the last valid index; check for it before using the result.
int padButtonFromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return int(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B:
      return int(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X:
      return int(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y:
      return int(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK:
      return int(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return int(PadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START:
      return int(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return int(PadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return int(PadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return int(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return int(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return int(PadButton::DPadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return int(PadButton::DPadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return int(PadButton::DPadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return int(PadButton::DPadRight);
    default:
      return kPadButtonCount;
  }
}

// Works like padButtonFromSdl, with kPadAxisCount as the answer for an unknown axis. Signs are not
// touched here; InputSystem flips the stick's y.
int padAxisFromSdl(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return int(PadAxis::LeftX);
    case SDL_CONTROLLER_AXIS_LEFTY:
      return int(PadAxis::LeftY);
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return int(PadAxis::RightX);
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return int(PadAxis::RightY);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return int(PadAxis::LeftTrigger);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return int(PadAxis::RightTrigger);
    default:
      return kPadAxisCount;
  }
}

}  // namespace vt
