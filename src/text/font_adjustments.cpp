/*
 * Looks up a label's font change by language in kLabelFontAdjustments. Languages without a row,
 * such as English or Spanish, make findRow() return null, which both lookups turn into an empty
 * FontAdjustment that changes nothing.
 */
#include "src/text/font_adjustments.h"

#include <algorithm>

namespace vt::text {
namespace {

const LabelFontRow* findRow(Language language) {
  const auto* row =
      std::find_if(kLabelFontAdjustments.begin(), kLabelFontAdjustments.end(),
                   [language](const LabelFontRow& r) { return r.language == language; });
  return row == kLabelFontAdjustments.end() ? nullptr : row;
}

}  // namespace

FontAdjustment watchToContinueFont(Language language) {
  const LabelFontRow* row = findRow(language);
  return row ? row->watchToContinue : FontAdjustment{};
}

FontAdjustment skipLevelLabelFont(Language language) {
  const LabelFontRow* row = findRow(language);
  return row ? row->skipLevel : FontAdjustment{};
}

}  // namespace vt::text
