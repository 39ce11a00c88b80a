#pragma once
// Text operations of the slingshot round (`GameManager`), its target bottles (`Pig`) and the
// water warning written into three level scenes (`RenderText`). Each takes the language to
// use, by default the device's current one (read at the call). The level number is passed in
// (the game's current level) so this layer does not depend on game state. Returned views
// point at static data and never dangle.

#include <optional>
#include <string_view>

#include "src/text/current_language.h"
#include "src/text/language.h"

namespace vt::text {

// Clearing the last level of a world shows that world's completed text instead.
inline constexpr int kForestWorldLastLevel = 150;
inline constexpr int kDesertWorldLastLevel = 224;
inline constexpr int kSnowWorldLastLevel = 36;

// Levels whose scene carries the water warning.
inline constexpr int kWaterWarningLevelA = 25;
inline constexpr int kWaterWarningLevelB = 28;
inline constexpr int kWaterWarningLevel27 = 27;

namespace GameManager {
std::string_view getLevelClearedText(int currentLevel, Language language = currentLanguage());
std::string_view getLevelFailedText(Language language = currentLanguage());
std::string_view getRewardText(Language language = currentLanguage());
std::string_view forestWorldCompletedText(Language language = currentLanguage());
std::string_view desertWorldCompletedText(Language language = currentLanguage());
std::string_view snowWorldCompletedText(Language language = currentLanguage());
// The round's own skip-level text; differs from the skip-level label in Vietnamese.
std::string_view getSkipLevelText(Language language = currentLanguage());
}  // namespace GameManager

// Same texts as GameManager's.
namespace Pig {
std::string_view getLevelClearedText(int currentLevel, Language language = currentLanguage());
std::string_view getLevelFailedText(Language language = currentLanguage());
std::string_view forestWorldCompletedText(Language language = currentLanguage());
std::string_view desertWorldCompletedText(Language language = currentLanguage());
std::string_view snowWorldCompletedText(Language language = currentLanguage());
}  // namespace Pig

namespace RenderText {
// The warning for levels 25, 28 and 27 in a language the warning lists. std::nullopt means
// "keep the scene's own text": any other level, Vietnamese, or an unlisted language (no
// English fallback here).
std::optional<std::string_view> waterWarningText(int currentLevel,
                                                 Language language = currentLanguage());
}  // namespace RenderText

}  // namespace vt::text
