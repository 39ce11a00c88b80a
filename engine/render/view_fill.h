#pragma once
// A solid colour that fills the view from the object's height downwards (or upwards) across
// the whole width of every camera that draws it: the soil under a ground strip or the sky
// above a backdrop, so a window taller or wider than the art shows more of them, never bars.
// An optional `sprite` is laid over the colour in rows of copies from the edge outwards (the
// pebbles of the soil), one copy's top-left corner at the object's position.

#include "engine/render/named_enum.h"
#include "engine/render/renderer2d.h"
#include "engine/render/sprite.h"

namespace vt {

enum class ViewFillSide { Below, Above };
template <>
struct EnumNames<ViewFillSide> {
  static constexpr const char* names[] = {"Below", "Above"};
};
template <>
struct FieldTraits<ViewFillSide> : NamedEnumTraits<ViewFillSide> {};

class ViewFill : public Renderer2D {
 public:
  Color color = Color::white();
  ViewFillSide side = ViewFillSide::Below;
  Sprite sprite;

  void draw(DrawContext& context) override;
  // Reaches as far as any view: never culled.
  bool worldBounds(Vec2&, Vec2&) const override { return false; }

 private:
  void drawPattern(DrawContext& context, float from, float to);
};

}  // namespace vt
