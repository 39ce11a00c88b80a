#pragma once
// Textures drawn without any art file: the soft dot of default particles and the patterns of
// the built-in line materials "Dashed" and "Dotted".

#include <string_view>

#include "engine/render/bitmap.h"

namespace vt {

// A white disc with a soft rim, at least `minSide` pixels wide (powers of two, 8..128).
const Bitmap& softDot(int minSide);
// The repeating tile of a built-in line material, or null for other names (a sprite, or solid).
const Bitmap* lineMaterialTile(std::string_view material);

}  // namespace vt
