#pragma once
// Texts of the slingshot game's world menu: world titles, exit and rate prompts, world locks.
// Each table is defined once, in world_menu_tables.cpp.

#include "src/text/text_table.h"

namespace vt::text {

extern const TextTable kNatureWorldTitleText;
extern const TextTable kDesertWorldTitleText;
extern const TextTable kSnowyWorldTitleText;
extern const TextTable kWorldText;
extern const TextTable kExitText;
extern const TextTable kOkayText;
extern const TextTable kLaterText;
extern const TextTable kAreYouSureText;
extern const TextTable kRateUsText;
extern const TextTable kWorldLockedText;
// The Chinese entry is the English words "Unlock all levels", unlike the English entry.
extern const TextTable kLevelsUnlockedText;
extern const TextTable kRateUsDescriptionText;
extern const TextTable kWorldLockedDescriptionText;
// The Arabic entry names 25 stars where the others name 40; shown as it is.
extern const TextTable kSnowLockedDescriptionText;

}  // namespace vt::text
