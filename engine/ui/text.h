#pragma once
// UI text in its element's rectangle: any of the game's languages (right-to-left Arabic,
// Japanese, Chinese...), `fontSize` in canvas units, bold, line spacing, alignment inside the
// rectangle, colour. Lines wrap at the rectangle's width unless `wrap` is off; with `bestFit`
// the largest size from minSize to maxSize that fits the rectangle is used.

#include <string>

#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"

namespace vt {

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

  void drawUi(UiDrawContext& context) override;
  // The font size (canvas units) drawn last; fontSize unless best fit chose another.
  int shownFontSize() const { return shownSize_; }

 private:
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
