/*
 * Lets callers read and write a colour through one virtual interface.
 */
#pragma once
#include "engine/core/math.h"
namespace vt {
class FadeTarget {
 public:
  virtual ~FadeTarget() = default;
  virtual Color fadeColor() const = 0;
  virtual void setFadeColor(Color c) = 0;
};
}  // namespace vt
