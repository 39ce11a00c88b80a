/*
 * Computes small white textures in code, with coverage in the alpha channel. They are
 * function-local statics, built on first call and kept until exit, so callers may hold the
 * returned references and pointers but do not own them.
 */
#include "engine/render/builtin_textures.h"

#include <array>
#include <cmath>

#include "engine/render/pixel_math.h"

namespace vt {

namespace {

Bitmap makeDot(int side, float softness) {
  Bitmap b(side, side);
  float r = side * 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;  // 0 centre, 1 rim
      // With softness 0.5, alpha is 1 up to d = 0.5, 0.5 at d = 0.75 and 0 from the rim outwards,
      // corners included.
      float a = mathf::clamp01((1.0f - d) / softness);
      b.at(x, y) = packPremultiplied({1, 1, 1, a});
    }
  return b;
}

}  // namespace

const Bitmap& softDot(int minSide) {
  static const std::array<Bitmap, 5> dots = {makeDot(8, 0.5f), makeDot(16, 0.5f), makeDot(32, 0.5f),
                                             makeDot(64, 0.5f), makeDot(128, 0.5f)};
  // Sizes ascend, so the first match is the smallest: 20 gives 32, and anything above 128 gets the
  // 128 dot.
  for (const Bitmap& d : dots)
    if (d.width >= minSide) return d;
  return dots.back();
}

const Bitmap* lineMaterialTile(std::string_view material) {
  static const Bitmap dashed = [] {
    Bitmap b(16, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x) b.at(x, y) = x < 9 ? 0xFFFFFFFFu : 0u;
    return b;
  }();
  static const Bitmap dotted = makeDot(16, 0.35f);
  if (material == "Dashed") return &dashed;
  if (material == "Dotted") return &dotted;
  return nullptr;
}

}  // namespace vt
