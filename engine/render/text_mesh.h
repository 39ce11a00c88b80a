#pragma once
// Text drawn in the world at the object's transform. One em is
// characterSize × fontSize × 0.1 world units (fontSize 0 means 13), so the defaults give
// text about 1.3 units tall. `anchor` places the text block at the object's origin;
// `alignment` lines up the lines inside the block.

#include <string>

#include "engine/render/renderer2d.h"
#include "engine/render/text_anchor.h"
#include "engine/core/fade_target.h"

namespace vt {

class TextMesh : public Renderer2D, public FadeTarget {
 public:
  std::string text;
  int fontSize = 0;
  float characterSize = 1;
  float lineSpacing = 1;
  bool bold = false;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlign alignment = TextAlign::Left;

  float emWorldSize() const { return characterSize * float(fontSize > 0 ? fontSize : 13) * 0.1f; }

  void draw(DrawContext& context) override;
  bool worldBounds(Vec2& min, Vec2& max) const override;

  Color fadeColor() const override { return color; }
  void setFadeColor(Color c) override { color = c; }
};

}  // namespace vt
