#pragma once
// A screen-space canvas: its children are laid out in canvas units scaled to the screen. With
// ScaleWithScreenSize (the default) and the Expand match (the default) the whole
// `referenceResolution` rectangle always fits the screen: the scale is min(w / refW, h / refH)
// and the canvas grows past the reference along the screen's longer side, so whatever lies
// inside the reference rectangle shows at every window shape. MatchWidthOrHeight keeps one side
// instead: the scale is 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight), so 0 keeps
// the reference width, 1 the reference height, 0.5 a mix. ConstantPixelSize uses `scaleFactor`
// pixels per unit.
// `portraitWidth` lets a canvas whose content lays out in a narrower width grow on tall screens:
// from 4:3 towards 9:16 the width Expand must fit eases from the reference's to it (every
// landscape shape keeps the plain rule). 0 keeps the reference width at every shape.
// The canvas object itself sits at the screen centre with that scale, so a UI element's world
// position is its position in screen pixels (origin bottom-left, y up).
// Canvases draw over the world in increasing `sortingOrder`, each in hierarchy order.

#include "engine/core/component.h"
#include "engine/render/named_enum.h"
#include "engine/ui/ui_rect.h"

namespace vt {

enum class CanvasScaleMode { ScaleWithScreenSize, ConstantPixelSize };
template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr const char* names[] = {"ScaleWithScreenSize", "ConstantPixelSize"};
};
template <>
struct FieldTraits<CanvasScaleMode> : NamedEnumTraits<CanvasScaleMode> {};

enum class ScreenMatchMode { Expand, MatchWidthOrHeight };
template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr const char* names[] = {"Expand", "MatchWidthOrHeight"};
};
template <>
struct FieldTraits<ScreenMatchMode> : NamedEnumTraits<ScreenMatchMode> {};

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  float portraitWidth = 0;
  float scaleFactor = 1;
  int sortingOrder = 0;

  // Screen pixels per canvas unit for a screen of this size.
  float scaleFor(int screenWidth, int screenHeight) const;
  // The canvas's rectangle in its own units, as of the last layout.
  const UiRect& rect() const { return rect_; }
  float currentScale() const { return scale_; }
  // A canvas below another canvas is laid out as an ordinary element of it.
  bool isRootCanvas() const;

  // Places the canvas object over the screen; called by the layout pass.
  void fitScreen(int screenWidth, int screenHeight);

  void OnEnable() override;
  void OnDisable() override;

 private:
  UiRect rect_;
  float scale_ = 1;
};

}  // namespace vt
