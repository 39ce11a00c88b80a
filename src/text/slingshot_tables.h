#pragma once
// Texts of the slingshot round: level end, world completed and the water warning painted
// into three levels. Each table is defined once, in slingshot_tables.cpp.

#include "src/text/text_table.h"

namespace vt::text {

extern const TextTable kLevelClearedText;
extern const TextTable kLevelFailedText;
// The offer of an extra ball.
extern const TextTable kRewardText;
extern const TextTable kForestWorldCompletedText;
extern const TextTable kDesertWorldCompletedText;
extern const TextTable kSnowWorldCompletedText;
// Water warning on levels 25 and 28, and its variant on level 27. Both lack Vietnamese and
// are read without the English fallback: a language they do not list keeps the scene's text.
extern const TextTable kWaterWarningText;
extern const TextTable kWaterWarningLevel27Text;

}  // namespace vt::text
