#pragma once
// UI text in its element's rectangle: any of the game's languages (right-to-left Arabic,
// Japanese, Chinese...), `fontSize` in canvas units, bold, line spacing, alignment inside the
// rectangle, colour. Lines wrap at the rectangle's width unless `wrap` is off; with `bestFit`
// the largest size from minSize to maxSize that fits the rectangle is used.
//
// Text style for legibility over any backdrop: with an `outlineWidth` (canvas units) the
// letters get a round rim in `outlineColor` (two pixels at least); with a `shadowOffset` (canvas units, y up) the
// letters, rim included, cast a copy in `shadowColor` behind them. Both fade with the text.

#include <string>
#include <vector>

#include "engine/render/affine.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"

namespace vt {

struct Bitmap;

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  bool bold = false;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  Color outlineColor{0.18f, 0.14f, 0.22f, 1};
  float outlineWidth = 0;
  Color shadowColor{0.18f, 0.14f, 0.22f, 0.6f};
  Vec2 shadowOffset;

  void drawUi(UiDrawContext& context) override;
  // The font size (canvas units) drawn last; fontSize unless best fit chose another.
  int shownFontSize() const { return shownSize_; }

 protected:
  // A text that bends its geometry answers true; it is then drawn as a mesh of narrow
  // columns over the rendered text, whose vertices (the element's own units, pivot at the
  // origin) modifyVertices may move. A plain text draws its image directly.
  virtual bool bendsVertices() const { return false; }
  virtual void modifyVertices(std::vector<Vec2>& /*positions*/) const {}

 private:
  void drawBent(UiDrawContext& ctx, const Bitmap& image, const Affine2& toFrame,
                const Affine2& texelToLocal, Color color) const;
  int fitSize(UiDrawContext& ctx, float pixelsPerUnit, Vec2 rectPixels);
  int shownSize_ = 0;
  struct FitKey {
    std::string text;
    int minSize, maxSize, rectW, rectH;
    float pixelsPerUnit, lineSpacing;
    bool bold, wrap;
    bool operator==(const FitKey&) const = default;
  };
  FitKey fitKey_{};
  int fitResult_ = 0;
};

}  // namespace vt
