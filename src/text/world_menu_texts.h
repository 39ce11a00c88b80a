#pragma once
// Text operations of the slingshot game's world menu (`MainMenuController`). Each takes the
// language to use, by default the device's current one (read at the call). Returned views
// point at static data and never dangle.

#include <string_view>

#include "src/text/current_language.h"
#include "src/text/language.h"

namespace vt::text::MainMenuController {

std::string_view getNatureWorldTopText(Language language = currentLanguage());
std::string_view getDesertWorldTopText(Language language = currentLanguage());
std::string_view getSnowyWorldTopText(Language language = currentLanguage());
std::string_view getWorldText(Language language = currentLanguage());
std::string_view getExitText(Language language = currentLanguage());
std::string_view getAreYouSureText(Language language = currentLanguage());
std::string_view getRateUsText(Language language = currentLanguage());
std::string_view getRateUsDescriptionText(Language language = currentLanguage());
std::string_view getOkayText(Language language = currentLanguage());
std::string_view getLaterText(Language language = currentLanguage());
std::string_view getWorldLockedText(Language language = currentLanguage());
std::string_view getWorldLockedDescriptionText(Language language = currentLanguage());
std::string_view getSnowLockedDescriptionText(Language language = currentLanguage());
std::string_view getLevelsUnlockedText(Language language = currentLanguage());

}  // namespace vt::text::MainMenuController
