#pragma once
// SDL scancodes to the engine's key codes.

#include <SDL_scancode.h>

#include "engine/input/key_code.h"

namespace vt {

// The Android back key (AC_BACK) reads as Escape; unmapped keys as KeyCode::Other.
KeyCode keyCodeFromScancode(SDL_Scancode scancode);

}  // namespace vt
