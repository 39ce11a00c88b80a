/*
 * Picks the slingshot round's text from the level number and the language. GameManager's functions
 * read the tables, Pig's forward to them with the same arguments so that both show the same
 * wording, and RenderText's may return no text at all. Nothing here keeps state.
 */
#include "src/text/slingshot_texts.h"

#include "src/text/shared_tables.h"
#include "src/text/slingshot_tables.h"

namespace vt::text {

// Matches exact level numbers, not ranges: 150 gives the forest ending, while 149 and 151 give the
// plain cleared text. The three constants must differ, or the switch does not compile.
std::string_view GameManager::getLevelClearedText(int currentLevel, Language language) {
  switch (currentLevel) {
    case kForestWorldLastLevel:
      return forestWorldCompletedText(language);
    case kDesertWorldLastLevel:
      return desertWorldCompletedText(language);
    case kSnowWorldLastLevel:
      return snowWorldCompletedText(language);
    default:
      return kLevelClearedText.text(language);
  }
}

std::string_view GameManager::getLevelFailedText(Language language) {
  return kLevelFailedText.text(language);
}

std::string_view GameManager::getRewardText(Language language) {
  return kRewardText.text(language);
}

std::string_view GameManager::forestWorldCompletedText(Language language) {
  return kForestWorldCompletedText.text(language);
}

std::string_view GameManager::desertWorldCompletedText(Language language) {
  return kDesertWorldCompletedText.text(language);
}

std::string_view GameManager::snowWorldCompletedText(Language language) {
  return kSnowWorldCompletedText.text(language);
}

// Reads the base table, not kSkipLevelLabelText that the button's label uses.
std::string_view GameManager::getSkipLevelText(Language language) {
  return kSkipLevelText.text(language);
}

std::string_view Pig::getLevelClearedText(int currentLevel, Language language) {
  return GameManager::getLevelClearedText(currentLevel, language);
}

std::string_view Pig::getLevelFailedText(Language language) {
  return GameManager::getLevelFailedText(language);
}

std::string_view Pig::forestWorldCompletedText(Language language) {
  return GameManager::forestWorldCompletedText(language);
}

std::string_view Pig::desertWorldCompletedText(Language language) {
  return GameManager::desertWorldCompletedText(language);
}

std::string_view Pig::snowWorldCompletedText(Language language) {
  return GameManager::snowWorldCompletedText(language);
}

// Level 25 in English gives the single-group warning and level 27 its own variant; level 26 gives
// std::nullopt. Callers must test the result before using it.
std::optional<std::string_view> RenderText::waterWarningText(int currentLevel, Language language) {
  if (currentLevel == kWaterWarningLevelA || currentLevel == kWaterWarningLevelB) {
    return kWaterWarningText.find(language);
  }
  if (currentLevel == kWaterWarningLevel27) return kWaterWarningLevel27Text.find(language);
  return std::nullopt;
}

}  // namespace vt::text
