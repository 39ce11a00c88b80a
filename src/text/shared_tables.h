#pragma once
// Texts of the rope game and those both games share: how-to-play title, tutorial hints,
// the continue offer and the skip-level label. Each table is defined once, in
// shared_tables.cpp.

#include "src/text/text_table.h"

namespace vt::text {

extern const TextTable kHowToPlayTitleText;
// The three tutorial tables list only English, Turkish and Vietnamese.
extern const TextTable kTutorialDragText;
extern const TextTable kTutorialShootText;
extern const TextTable kTutorialPopUpText;
extern const TextTable kWatchToContinueText;
// Skip-level text as the slingshot round shows it.
extern const TextTable kSkipLevelText;
// Skip-level text of the skip-level button's label: the same but for a longer Vietnamese text.
extern const TextTable kSkipLevelLabelText;

}  // namespace vt::text
