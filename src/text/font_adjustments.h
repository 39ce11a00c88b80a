#pragma once
// Font changes the two label components make together with their text. A language the
// table does not list keeps the label's font as the scene sets it.

#include <array>
#include <optional>

#include "src/text/language.h"

namespace vt::text {

struct FontAdjustment {
  std::optional<int> size;  // in the label's font-size units; nullopt keeps the scene's size
  bool bold = false;        // true sets the style to bold; false keeps the scene's style

  bool changesNothing() const { return !size && !bold; }
  bool operator==(const FontAdjustment&) const = default;
};

struct LabelFontRow {
  Language language;
  FontAdjustment watchToContinue;  // label of the offer to continue by watching a video
  FontAdjustment skipLevel;        // label of the skip-level button
};

// clang-format off
inline constexpr std::array<LabelFontRow, 9> kLabelFontAdjustments = {{
    {Language::French,     {25, false}, {28, false}},
    {Language::Arabic,     {25, true},  {std::nullopt, true}},
    {Language::Dutch,      {20, false}, {}},
    {Language::German,     {},          {22, false}},
    {Language::Italian,    {23, false}, {}},
    {Language::Japanese,   {},          {23, false}},
    {Language::Polish,     {25, false}, {}},
    {Language::Portuguese, {25, false}, {}},
    {Language::Russian,    {25, true},  {22, true}},
}};
// clang-format on

FontAdjustment watchToContinueFont(Language language);
FontAdjustment skipLevelLabelFont(Language language);

}  // namespace vt::text
