// Each table must list exactly the languages its section gives, so a lost or extra row shows.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "src/text/shared_tables.h"
#include "src/text/slingshot_tables.h"
#include "src/text/settings_tables.h"
#include "src/text/world_menu_tables.h"

namespace vt::text {
namespace {

using L = Language;

// Order counts here: the test compares the lists element by element, so each list must follow the
// order in which languages() returns a table's entries.
const std::vector<Language> kAllFourteen = {
    L::English, L::French,     L::Arabic,  L::Dutch,   L::German,  L::Italian, L::Japanese,
    L::Polish,  L::Portuguese, L::Russian, L::Spanish, L::Turkish, L::Chinese, L::Vietnamese};
// These tables are short on purpose; text() answers with the English entry for the other
// languages.
const std::vector<Language> kTutorialLanguages = {L::English, L::Turkish, L::Vietnamese};
const std::vector<Language> kAllButVietnamese = {
    L::English, L::French,     L::Arabic,  L::Dutch,   L::German,  L::Italian, L::Japanese,
    L::Polish,  L::Portuguese, L::Russian, L::Spanish, L::Turkish, L::Chinese};

// The table and the list are held by reference, so a row copies neither and several rows can share
// one list.
struct TableCase {
  std::string_view name;
  const TextTable& table;
  const std::vector<Language>& languages;
};

// Both tests below walk this array, so a table without a row here is checked by neither. A new
// table needs a row with the list its section gives.
const TableCase kTables[] = {
    {"how-to-play title", kHowToPlayTitleText, kAllFourteen},
    {"tutorial drag", kTutorialDragText, kTutorialLanguages},
    {"tutorial shoot", kTutorialShootText, kTutorialLanguages},
    {"tutorial pop-up", kTutorialPopUpText, kTutorialLanguages},
    {"watch to continue", kWatchToContinueText, kAllFourteen},
    {"skip level (round)", kSkipLevelText, kAllFourteen},
    {"skip level (label)", kSkipLevelLabelText, kAllFourteen},
    {"level cleared", kLevelClearedText, kAllFourteen},
    {"level failed", kLevelFailedText, kAllFourteen},
    {"reward", kRewardText, kAllFourteen},
    {"forest world completed", kForestWorldCompletedText, kAllFourteen},
    {"desert world completed", kDesertWorldCompletedText, kAllFourteen},
    {"snow world completed", kSnowWorldCompletedText, kAllFourteen},
    {"water warning 25/28", kWaterWarningText, kAllButVietnamese},
    {"water warning 27", kWaterWarningLevel27Text, kAllButVietnamese},
    {"nature world title", kNatureWorldTitleText, kAllFourteen},
    {"desert world title", kDesertWorldTitleText, kAllFourteen},
    {"snowy world title", kSnowyWorldTitleText, kAllFourteen},
    {"world", kWorldText, kAllFourteen},
    {"exit", kExitText, kAllFourteen},
    {"okay", kOkayText, kAllFourteen},
    {"later", kLaterText, kAllFourteen},
    {"are you sure", kAreYouSureText, kAllFourteen},
    {"rate us", kRateUsText, kAllFourteen},
    {"world locked", kWorldLockedText, kAllFourteen},
    {"levels unlocked", kLevelsUnlockedText, kAllFourteen},
    {"rate-us description", kRateUsDescriptionText, kAllFourteen},
    {"world-locked description", kWorldLockedDescriptionText, kAllFourteen},
    {"snow-locked description", kSnowLockedDescriptionText, kAllFourteen},
    {"settings title", kSettingsTitleText, kAllFourteen},
    {"sound volume", kSoundVolumeText, kAllFourteen},
    {"music", kMusicText, kAllFourteen},
    {"fullscreen", kFullscreenText, kAllFourteen},
    {"reduce motion", kReduceMotionText, kAllFourteen},
    {"settings done", kSettingsDoneText, kAllFourteen},
};

// Comparing names instead of enum values makes a failure show which language is lost or extra.
std::vector<std::string_view> names(const std::vector<Language>& languages) {
  std::vector<std::string_view> out;
  for (Language language : languages) out.push_back(languageName(language));
  return out;
}

// A well-formed UTF-8 sequence (shortest forms, no surrogates), so no text was cut mid-letter.
bool isValidUtf8(std::string_view s) {
  // The step is at the end of the body, because i moves by whole sequences and must stand on a
  // lead byte each time round.
  for (std::size_t i = 0; i < s.size();) {
    // A plain char may be signed; without the cast a byte such as 0xC5 could be negative and pass
    // as ASCII.
    const auto byte = static_cast<unsigned char>(s[i]);
    // Length 0 marks a byte that cannot start a sequence: 0x80 to 0xBF are continuation bytes,
    // 0xC0 and 0xC1 would only start overlong forms, and 0xF5 upwards lies beyond U+10FFFF.
    std::size_t length = byte < 0x80                   ? 1
                         : byte >= 0xC2 && byte < 0xE0 ? 2
                         : byte >= 0xE0 && byte < 0xF0 ? 3
                         : byte >= 0xF0 && byte < 0xF5 ? 4
                                                       : 0;
    // Checking the end first keeps the reads of s[i + k] below in bounds and rejects a text cut
    // inside a letter.
    if (length == 0 || i + length > s.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For "ş", bytes C5 9F, the lead gives 5, and the loop makes (5 << 6) | 0x1F = 0x15F.
    unsigned code = length == 1 ? byte : byte & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Two-byte forms need no check here, since a lead of 0xC2 or more already gives at least 0x80.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    i += length;
  }
  // An empty string also ends here, which is why the test checks for emptiness separately.
  return true;
}

TEST(TextTables, EachListsExactlyTheLanguagesOfItsSection) {
  for (const TableCase& c : kTables) {
    EXPECT_EQ(names(c.table.languages()), names(c.languages)) << c.name;
  }
}

TEST(TextTables, EveryTextIsNonEmptyWellFormedUtf8) {
  for (const TableCase& c : kTables) {
    // Only the table's own languages are asked for, so the English fallback cannot stand in for a
    // bad entry.
    for (Language language : c.table.languages()) {
      const std::string_view text = c.table.text(language);
      EXPECT_FALSE(text.empty()) << c.name << " / " << languageName(language);
      EXPECT_TRUE(isValidUtf8(text)) << c.name << " / " << languageName(language);
    }
  }
}

}  // namespace
}  // namespace vt::text
