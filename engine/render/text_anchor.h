#pragma once
// Where text sits relative to its point (text meshes) or inside its rectangle (UI text).

#include "engine/render/named_enum.h"
#include "engine/render/text_engine.h"

namespace vt {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};

template <>
struct EnumNames<TextAlign> {
  static constexpr const char* names[] = {"Left", "Center", "Right"};
};
template <>
struct FieldTraits<TextAlign> : NamedEnumTraits<TextAlign> {};

// 0 left, 0.5 centre, 1 right.
inline float anchorX(TextAnchor a) {
  return float(int(a) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top.
inline float anchorY(TextAnchor a) {
  return 1.0f - float(int(a) / 3) * 0.5f;
}
inline TextAlign alignOf(TextAnchor a) {
  return TextAlign(int(a) % 3);
}

}  // namespace vt
