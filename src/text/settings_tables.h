#pragma once
// Texts of the hub's settings panel. Each table is defined once, in settings_tables.cpp.

#include "src/text/text_table.h"

namespace vt::text {

extern const TextTable kSettingsTitleText;
extern const TextTable kSoundVolumeText;
extern const TextTable kMusicText;
extern const TextTable kFullscreenText;
extern const TextTable kReduceMotionText;
extern const TextTable kSettingsDoneText;

}  // namespace vt::text
