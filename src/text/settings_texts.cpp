/*
 * Maps a panel label and a language to its text, leaving the English fallback to
 * TextTable::text().
 */
#include "src/text/settings_texts.h"

#include "src/text/settings_tables.h"

namespace vt::text {

std::string_view settingsText(SettingsText which, Language language) {
  switch (which) {
    case SettingsText::Title:
      return kSettingsTitleText.text(language);
    case SettingsText::SoundVolume:
      return kSoundVolumeText.text(language);
    case SettingsText::Music:
      return kMusicText.text(language);
    case SettingsText::Fullscreen:
      return kFullscreenText.text(language);
    case SettingsText::ReduceMotion:
      return kReduceMotionText.text(language);
    case SettingsText::Done:
      return kSettingsDoneText.text(language);
  }
  // Reached only by a value outside the enumerators, such as a cast 6; it then reads as the title.
  return kSettingsTitleText.text(language);
}

}  // namespace vt::text
