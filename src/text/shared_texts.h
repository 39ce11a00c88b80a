#pragma once
// Text operations of the rope game's screens and of the two rewarded-video labels, grouped by
// the class that shows them. Each takes the language to use, by default the device's current
// one (read at the call). Returned views point at static data and never dangle.

#include <string_view>

#include "src/text/current_language.h"
#include "src/text/font_adjustments.h"
#include "src/text/language.h"

namespace vt::text {

// What a label component puts on its label, from a single reading of the language so that
// text and font always agree.
struct LabelContent {
  std::string_view text;
  FontAdjustment font;
};

namespace HowToPlay {
std::string_view gettext(Language language = currentLanguage());
}  // namespace HowToPlay

namespace Tutorial {
std::string_view getText1(Language language = currentLanguage());  // drag hint
std::string_view getText2(Language language = currentLanguage());  // shoot hint
}  // namespace Tutorial

namespace TutorialPopLocalz {
std::string_view getTextTut(Language language = currentLanguage());
}  // namespace TutorialPopLocalz

// Label of the offer to continue by watching a video.
namespace LocalizatioWatchToContinue {
std::string_view getText(Language language = currentLanguage());
FontAdjustment fontAdjustment(Language language = currentLanguage());
LabelContent labelContent(Language language = currentLanguage());
}  // namespace LocalizatioWatchToContinue

// Label of the skip-level button.
namespace TextLocalization {
std::string_view getSkipLevelText(Language language = currentLanguage());
FontAdjustment fontAdjustment(Language language = currentLanguage());
LabelContent labelContent(Language language = currentLanguage());
}  // namespace TextLocalization

}  // namespace vt::text
