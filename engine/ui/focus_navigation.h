#pragma once
// Which control the keyboard or gamepad focus moves to: a geometric neighbour search over
// the screen rectangles of the controls a player can press right now.

#include <optional>
#include <span>

#include "engine/ui/ui_rect.h"

namespace vt {

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// Rectangles are screen pixels with y up. Up/Down/Left/Right pick the nearest rectangle whose
// centre lies that way, any in line with `from` (overlapping it across the move) before any
// out of line; empty when none lies that way. Next/Previous step through reading order (rows from
// the top, left to right) and wrap.
std::optional<size_t> focusNeighbour(std::span<const UiRect> rects, size_t from, FocusMove move);

// Where focus starts: the rectangle nearest `centre` (the screen's: the main button of a menu or
// panel stands there, corner buttons do not), the first in reading order among equals; empty
// for none.
std::optional<size_t> firstFocus(std::span<const UiRect> rects, Vec2 centre);

}  // namespace vt
