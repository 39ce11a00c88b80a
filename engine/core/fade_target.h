#pragma once
// Anything with a colour a fade can drive (sprites, texts, UI graphics). In core so drawing
// layers implement it without depending on the tween layer that animates it.
#include "engine/core/math.h"
namespace vt {
class FadeTarget {
 public:
  virtual ~FadeTarget() = default;
  virtual Color fadeColor() const = 0;
  virtual void setFadeColor(Color c) = 0;
};
}  // namespace vt
