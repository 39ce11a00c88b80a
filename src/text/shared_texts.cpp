/*
 * Each text function reads one table by the language given, and the two labelContent() functions
 * pair that text with the font adjustment for the same language.
 */
#include "src/text/shared_texts.h"

#include "src/text/shared_tables.h"

namespace vt::text {

// The English text comes back with its trailing space; nothing is trimmed.
std::string_view HowToPlay::gettext(Language language) {
  return kHowToPlayTitleText.text(language);
}

std::string_view Tutorial::getText1(Language language) {
  return kTutorialDragText.text(language);
}

std::string_view Tutorial::getText2(Language language) {
  return kTutorialShootText.text(language);
}

std::string_view TutorialPopLocalz::getTextTut(Language language) {
  return kTutorialPopUpText.text(language);
}

std::string_view LocalizatioWatchToContinue::getText(Language language) {
  return kWatchToContinueText.text(language);
}

FontAdjustment LocalizatioWatchToContinue::fontAdjustment(Language language) {
  return watchToContinueFont(language);
}

// The default language is evaluated once, on entry, and passed to both calls, so neither reads the
// current language again.
LabelContent LocalizatioWatchToContinue::labelContent(Language language) {
  return {getText(language), fontAdjustment(language)};
}

std::string_view TextLocalization::getSkipLevelText(Language language) {
  return kSkipLevelLabelText.text(language);
}

FontAdjustment TextLocalization::fontAdjustment(Language language) {
  return skipLevelLabelFont(language);
}

LabelContent TextLocalization::labelContent(Language language) {
  return {getSkipLevelText(language), fontAdjustment(language)};
}

}  // namespace vt::text
