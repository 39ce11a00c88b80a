/*
 * Packs colours into premultiplied words, then tints and blends them in integer arithmetic. The
 * blend relies on no colour channel exceeding its alpha; tintPixel() keeps that for colours within
 * 0..1, because TintFactors scales the colour factors by alpha too.
 */
#pragma once
// Per-pixel arithmetic on premultiplied ARGB words, shared by the rasterisers.

#include <cstdint>

#include "engine/core/math.h"

namespace vt {

// Adding 127 rounds to nearest: channel 200 at alpha 128 becomes 100.
inline uint32_t premultiply(uint32_t straight) {
  uint32_t a = straight >> 24;
  if (a == 255) return straight;
  if (a == 0) return 0;
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((straight >> 16) & 255) << 16) | (mul((straight >> 8) & 255) << 8) |
         mul(straight & 255);
}

// Division truncates, so that 100 at alpha 128 comes back as 199. Channels above their alpha are
// capped at 255.
inline uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto div = [a](uint32_t c) { return c * 255 / a > 255 ? 255 : c * 255 / a; };
  return (a << 24) | (div((p >> 16) & 255) << 16) | (div((p >> 8) & 255) << 8) | div(p & 255);
}

inline uint8_t toByte(float v) {
  return uint8_t(mathf::clamp01(v) * 255.0f + 0.5f);
}

// A straight-alpha colour as a premultiplied word.
inline uint32_t packPremultiplied(Color c) {
  float a = mathf::clamp01(c.a);
  return (uint32_t(toByte(a)) << 24) | (uint32_t(toByte(c.r * a)) << 16) |
         (uint32_t(toByte(c.g * a)) << 8) | uint32_t(toByte(c.b * a));
}

// Source over destination, both premultiplied.
inline uint32_t blendOver(uint32_t d, uint32_t s) {
  uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  uint32_t ia = 255 - a;
  // Two channels share a word in 16-bit lanes. Adding 128 and folding in the high byte divides by
  // 255 with rounding: 200 * 127 gives 100. A lane peaks below 65536, so nothing carries into its
  // neighbour.
  uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
  // Alpha and green belong eight bits higher, so masking replaces the shift down.
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return s + rb + ag;
}

// Multiplies a premultiplied pixel by a colour; the factors are 0..256 (256 = unchanged).
struct TintFactors {
  uint32_t r = 256, g = 256, b = 256, a = 256;
  bool identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
  static TintFactors from(Color c) {
    float a = mathf::clamp01(c.a);
    // With 256 as one, the shift by 8 in tintPixel() leaves 255 at 255; a factor of 255 would
    // lower it.
    auto f = [](float v) { return uint32_t(mathf::clamp01(v) * 256.0f + 0.5f); };
    return {f(c.r * a), f(c.g * a), f(c.b * a), f(a)};
  }
};

inline uint32_t tintPixel(uint32_t s, const TintFactors& t) {
  uint32_t a = ((s >> 24) * t.a) >> 8;
  uint32_t r = (((s >> 16) & 255) * t.r) >> 8;
  uint32_t g = (((s >> 8) & 255) * t.g) >> 8;
  uint32_t b = ((s & 255) * t.b) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace vt
