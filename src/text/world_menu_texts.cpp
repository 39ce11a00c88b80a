/*
 * Connects the world menu's text operations to their tables. Each function passes its language to
 * text() on one table and returns the resulting view, with no check or copy of its own, so a
 * language without an entry is handled by TextTable alone. The default language is given in the
 * header's declarations, and C++ doesn't allow it to be repeated here.
 */
#include "src/text/world_menu_texts.h"

#include "src/text/world_menu_tables.h"

namespace vt::text::MainMenuController {

std::string_view getNatureWorldTopText(Language language) {
  return kNatureWorldTitleText.text(language);
}

std::string_view getDesertWorldTopText(Language language) {
  return kDesertWorldTitleText.text(language);
}

std::string_view getSnowyWorldTopText(Language language) {
  return kSnowyWorldTitleText.text(language);
}

std::string_view getWorldText(Language language) {
  return kWorldText.text(language);
}

std::string_view getExitText(Language language) {
  return kExitText.text(language);
}

std::string_view getAreYouSureText(Language language) {
  return kAreYouSureText.text(language);
}

std::string_view getRateUsText(Language language) {
  return kRateUsText.text(language);
}

std::string_view getRateUsDescriptionText(Language language) {
  return kRateUsDescriptionText.text(language);
}

std::string_view getOkayText(Language language) {
  return kOkayText.text(language);
}

std::string_view getLaterText(Language language) {
  return kLaterText.text(language);
}

std::string_view getWorldLockedText(Language language) {
  return kWorldLockedText.text(language);
}

std::string_view getWorldLockedDescriptionText(Language language) {
  return kWorldLockedDescriptionText.text(language);
}

// Returns the condition about Desert World stars; getWorldLockedDescriptionText returns the one
// about Forest World. Swapping them would tell players the wrong condition.
std::string_view getSnowLockedDescriptionText(Language language) {
  return kSnowLockedDescriptionText.text(language);
}

std::string_view getLevelsUnlockedText(Language language) {
  return kLevelsUnlockedText.text(language);
}

}  // namespace vt::text::MainMenuController
