#pragma once
// SDL scancodes to the engine's key codes.

#include <SDL_scancode.h>

#include <optional>
#include <string_view>

#include "engine/input/key_code.h"

namespace vt {

// The Android back key (AC_BACK) reads as Escape; unmapped keys as KeyCode::Other.
KeyCode keyCodeFromScancode(SDL_Scancode scancode);

// A key by SDL's key name ("Space", "Left", "Return", "F11"; any case), or "back" for the
// device back key. Empty for a name SDL does not know.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

// SDL's game controller button and axis numbers as the engine's PadButton and PadAxis.
int padButtonFromSdl(int sdlButton);
int padAxisFromSdl(int sdlAxis);

}  // namespace vt
