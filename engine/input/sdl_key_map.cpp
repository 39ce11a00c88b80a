#include "engine/input/sdl_key_map.h"

namespace vt {

KeyCode keyCodeFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return KeyCode(int(KeyCode::A) + (int(s) - int(SDL_SCANCODE_A)));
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
      return KeyCode::None;
    default:
      return KeyCode::Other;
  }
}

}  // namespace vt
