// What each text operation returns for the languages that matter: English fallback for an
// unlisted language (Korean), the tables with few languages, and the per-level choices.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "src/text/shared_texts.h"
#include "src/text/slingshot_texts.h"
#include "src/text/world_menu_texts.h"

namespace vt::text {
namespace {

using L = Language;
namespace MMC = MainMenuController;

// std::nullopt stands for "the scene keeps its own text" (water warning only).
using Operation = std::function<std::optional<std::string_view>(Language)>;

// One check: call run with language and compare the result with expected. An operation may have
// several rows, one for each language of interest. The expected views point at string literals or
// at the constants below, which live as long as the program, so a row can be copied freely.
struct TextCase {
  // GoogleTest accepts only letters, digits and underscores in such names and requires them to be
  // unique. Operations that depend on a level therefore carry it in the name: without the "_150",
  // "_224", "_36" and "_12" endings, the English rows of GameManager::getLevelClearedText would
  // clash.
  std::string operation;  // also names the test case
  // Functions with different parameters and return types are brought to this one signature by the
  // helpers below, so a single test body can run them all.
  Operation run;
  Language language;
  // An empty optional is a different expectation from an empty string: it matches only an
  // operation that returns no text at all.
  std::optional<std::string_view> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a parameter would be printed as raw bytes, which says nothing about the row
// that failed.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.operation << " / " << languageName(c.language);
}

// Going through languageFromLocale instead of writing Language::Unlisted ties these rows to the
// mapping a real device locale takes. The rows copy the value, so it must stay above kCases:
// objects in one file are initialised from top to bottom.
const Language kKorean = languageFromLocale("ko", "KR");

// Adapts an operation that depends on the language alone. The language is handed over explicitly,
// so these cases do not depend on the device's language or on an override left by another test.
Operation plain(std::string_view (*op)(Language)) {
  // The view is wrapped in an optional that always holds a value, so an operation adapted here can
  // never pass a row that expects std::nullopt.
  return [op](Language language) { return std::optional(op(language)); };
}

// Adapts an operation that also takes a level. The level is fixed while the table is built and the
// language is supplied when the test runs, so one function gives a separate Operation for each
// level tested.
Operation atLevel(std::string_view (*op)(int, Language), int level) {
  // Both captures are copies because the lambda outlives this call: it is stored in kCases, and
  // references to the parameters would dangle by the time a test runs it.
  return [op, level](Language language) { return std::optional(op(level, language)); };
}

// The result is passed on as it comes, since here a missing text is a valid answer: a level or
// language without a warning has to reach the comparison as std::nullopt.
Operation waterWarning(int level) {
  return [level](Language language) { return RenderText::waterWarningText(level, language); };
}

// The three completed texts do not break their lines alike: this one breaks before "all", the
// desert one after it, and the snow one has no space before its breaks. The comparison is exact,
// so they cannot be built from one pattern. Each is a constant because several rows, through
// GameManager and through Pig, expect the same text.
constexpr std::string_view kForestCompletedEnglish =
    "Congratulations! \n You have cleared \n all Forest world Levels.";
constexpr std::string_view kDesertCompletedEnglish =
    "Congratulations! \n You have cleared all \n Desert world Levels.";
constexpr std::string_view kSnowCompletedEnglish =
    "Congratulations!\n You have cleared\n all Snow world Levels.";
// Levels 25 and 28 share this text. The runs of spaces that place the arrows are part of the
// expected value, so trimming or realigning them makes the rows fail.
constexpr std::string_view kWaterEnglish =
    "Bottles should not fall in water\n                    ↓↓↓\n                     ↓↓";
// Level 27 has its own text with two groups of arrows. The two literals are joined with nothing
// between them, so the spaces that end the first arrow line are split across both pieces and must
// be kept in each.
constexpr std::string_view kWater27English =
    "Bottles should not fall in water\n            ↓↓↓                         ↓↓↓           "
    "                \n             ↓↓                          ↓↓";

// Levels 150, 224 and 36 give the forest, desert and snow completed texts; 149 and 35, one level
// earlier, must still give the plain cleared text, which pins the choice to the exact level.
// Matching rows for GameManager and Pig check that both entry points agree. The two
// getSkipLevelText operations differ in Vietnamese but not in Italian, so one cannot replace the
// other. Levels 26 and 1 have no water warning, even in English.
const TextCase kCases[] = {
    // Rope game and shared texts.
    {"HowToPlay_gettext", plain(HowToPlay::gettext), kKorean, "How to Play "},
    {"HowToPlay_gettext", plain(HowToPlay::gettext), L::French, "Comment jouer"},
    {"Tutorial_getText1", plain(Tutorial::getText1), kKorean, "Drag anywhere on screen.. "},
    {"Tutorial_getText1", plain(Tutorial::getText1), L::French, "Drag anywhere on screen.. "},
    {"Tutorial_getText1", plain(Tutorial::getText1), L::Turkish,
     "Ekranda herhangi bir yere dokunun ve sürükleyin.."},
    {"Tutorial_getText1", plain(Tutorial::getText1), L::Vietnamese,
     "Chạm và kéo bất cứ nơi nào trên màn hình.."},
    {"Tutorial_getText2", plain(Tutorial::getText2), kKorean, "Shoot the Rope.."},
    {"Tutorial_getText2", plain(Tutorial::getText2), L::Chinese, "Shoot the Rope.."},
    {"Tutorial_getText2", plain(Tutorial::getText2), L::Turkish, "Burada vur.."},
    {"Tutorial_getText2", plain(Tutorial::getText2), L::Vietnamese, "Bắn vào đây.."},
    {"TutorialPopLocalz_getTextTut", plain(TutorialPopLocalz::getTextTut), kKorean,
     "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down.."},
    {"TutorialPopLocalz_getTextTut", plain(TutorialPopLocalz::getTextTut), L::Japanese,
     "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down.."},
    {"TutorialPopLocalz_getTextTut", plain(TutorialPopLocalz::getTextTut), L::Turkish,
     "Şişe ateş etmeyin! Halatı Vur ve Şişeleri Düşürmek İçin Kes."},
    {"TutorialPopLocalz_getTextTut", plain(TutorialPopLocalz::getTextTut), L::Vietnamese,
     "Đừng bắn chai! Bắn dây và cắt nó để làm cho chai rơi xuống .."},
    {"LocalizatioWatchToContinue_getText", plain(LocalizatioWatchToContinue::getText), kKorean,
     "Watch video to\n continue Playing.."},
    {"LocalizatioWatchToContinue_getText", plain(LocalizatioWatchToContinue::getText), L::Arabic,
     " شاهد  الفيديولمواصلة اللعب"},
    {"TextLocalization_getSkipLevelText", plain(TextLocalization::getSkipLevelText), kKorean,
     "Watch video to\n skip level"},
    {"TextLocalization_getSkipLevelText", plain(TextLocalization::getSkipLevelText), L::Vietnamese,
     "Xem video để \n bỏ qua cấp độ hiện tại"},
    {"TextLocalization_getSkipLevelText", plain(TextLocalization::getSkipLevelText), L::Italian,
     "Guarda il video \nper saltare il livello"},
    {"GameManager_getSkipLevelText", plain(GameManager::getSkipLevelText), kKorean,
     "Watch video to\n skip level"},
    {"GameManager_getSkipLevelText", plain(GameManager::getSkipLevelText), L::Vietnamese,
     "Xem video để \n bỏ qua cấp độ"},
    {"GameManager_getSkipLevelText", plain(GameManager::getSkipLevelText), L::Italian,
     "Guarda il video \nper saltare il livello"},

    // Level end: the last level of a world shows that world's completed text.
    {"GameManager_getLevelClearedText_150", atLevel(GameManager::getLevelClearedText, 150),
     L::English, kForestCompletedEnglish},
    {"GameManager_getLevelClearedText_150", atLevel(GameManager::getLevelClearedText, 150), kKorean,
     kForestCompletedEnglish},
    {"GameManager_getLevelClearedText_150", atLevel(GameManager::getLevelClearedText, 150),
     L::German, "Herzliche Glückwünsche! \n Du hast alle Wald \n World Levels beendet."},
    {"GameManager_getLevelClearedText_224", atLevel(GameManager::getLevelClearedText, 224),
     L::English, kDesertCompletedEnglish},
    {"GameManager_getLevelClearedText_224", atLevel(GameManager::getLevelClearedText, 224),
     L::Chinese, "恭喜！\n所有沙漠\n级别完成。"},
    {"GameManager_getLevelClearedText_36", atLevel(GameManager::getLevelClearedText, 36),
     L::English, kSnowCompletedEnglish},
    {"GameManager_getLevelClearedText_36", atLevel(GameManager::getLevelClearedText, 36),
     L::Vietnamese, "Xin chúc mừng! \n N Bạn đã thắng lợi tất cả các \n cấp độ thế giới tuyết."},
    {"GameManager_getLevelClearedText_12", atLevel(GameManager::getLevelClearedText, 12),
     L::English, "Level Cleared"},
    {"GameManager_getLevelClearedText_12", atLevel(GameManager::getLevelClearedText, 12), kKorean,
     "Level Cleared"},
    {"GameManager_getLevelClearedText_35", atLevel(GameManager::getLevelClearedText, 35),
     L::Vietnamese, "Thắng lợi"},
    {"GameManager_getLevelClearedText_149", atLevel(GameManager::getLevelClearedText, 149),
     L::Polish, "Poziom wyczyszczone"},
    {"Pig_getLevelClearedText_150", atLevel(Pig::getLevelClearedText, 150), L::German,
     "Herzliche Glückwünsche! \n Du hast alle Wald \n World Levels beendet."},
    {"Pig_getLevelClearedText_224", atLevel(Pig::getLevelClearedText, 224), kKorean,
     kDesertCompletedEnglish},
    {"Pig_getLevelClearedText_36", atLevel(Pig::getLevelClearedText, 36), kKorean,
     kSnowCompletedEnglish},
    {"Pig_getLevelClearedText_1", atLevel(Pig::getLevelClearedText, 1), L::Japanese,
     "レベルクリア"},
    {"GameManager_getLevelFailedText", plain(GameManager::getLevelFailedText), kKorean,
     "Level Failed"},
    {"GameManager_getLevelFailedText", plain(GameManager::getLevelFailedText), L::Dutch,
     "Level niet gehaald"},
    {"Pig_getLevelFailedText", plain(Pig::getLevelFailedText), L::Dutch, "Level niet gehaald"},
    {"Pig_getLevelFailedText", plain(Pig::getLevelFailedText), kKorean, "Level Failed"},
    {"GameManager_getRewardText", plain(GameManager::getRewardText), kKorean, "Need Extra Ball ?"},
    {"GameManager_getRewardText", plain(GameManager::getRewardText), L::Chinese,
     "需要额外的球吗 ？"},
    {"GameManager_forestWorldCompletedText", plain(GameManager::forestWorldCompletedText), kKorean,
     kForestCompletedEnglish},
    {"GameManager_desertWorldCompletedText", plain(GameManager::desertWorldCompletedText), kKorean,
     kDesertCompletedEnglish},
    {"GameManager_snowWorldCompletedText", plain(GameManager::snowWorldCompletedText), kKorean,
     kSnowCompletedEnglish},
    {"Pig_forestWorldCompletedText", plain(Pig::forestWorldCompletedText), kKorean,
     kForestCompletedEnglish},
    {"Pig_desertWorldCompletedText", plain(Pig::desertWorldCompletedText), L::Turkish,
     "Tebrik ederiz! \nBütün çöl \n seviyeleri bitti."},
    {"Pig_snowWorldCompletedText", plain(Pig::snowWorldCompletedText), L::Arabic,
     " تهانينا! \n جميع المستويات تطهيرها \n في سنو وورلد."},

    // World menu.
    {"MainMenuController_getNatureWorldTopText", plain(MMC::getNatureWorldTopText), kKorean,
     "Forest"},
    {"MainMenuController_getDesertWorldTopText", plain(MMC::getDesertWorldTopText), kKorean,
     "Desert"},
    {"MainMenuController_getSnowyWorldTopText", plain(MMC::getSnowyWorldTopText), kKorean, "Snowy"},
    {"MainMenuController_getSnowyWorldTopText", plain(MMC::getSnowyWorldTopText), L::Italian,
     "La neve"},
    {"MainMenuController_getWorldText", plain(MMC::getWorldText), kKorean, "World"},
    {"MainMenuController_getExitText", plain(MMC::getExitText), kKorean, "Exit"},
    {"MainMenuController_getExitText", plain(MMC::getExitText), L::Arabic, "ىخرج"},
    {"MainMenuController_getAreYouSureText", plain(MMC::getAreYouSureText), kKorean,
     "Are You Sure .. ?"},
    {"MainMenuController_getRateUsText", plain(MMC::getRateUsText), kKorean, "Rate Us"},
    {"MainMenuController_getRateUsDescriptionText", plain(MMC::getRateUsDescriptionText), kKorean,
     "We hope you're enjoying our game.Will you please take a moment to rate it ..? C'mon help a "
     "developer out ... Thanks"},
    {"MainMenuController_getOkayText", plain(MMC::getOkayText), kKorean, "Okay"},
    // Decomposed on purpose: "o" with horn, then a combining dot below.
    {"MainMenuController_getOkayText", plain(MMC::getOkayText), L::Vietnamese,
     "\u0111u\u01a1\u0323c"},
    {"MainMenuController_getLaterText", plain(MMC::getLaterText), kKorean, "Later"},
    {"MainMenuController_getWorldLockedText", plain(MMC::getWorldLockedText), kKorean,
     "World Locked"},
    {"MainMenuController_getWorldLockedDescriptionText", plain(MMC::getWorldLockedDescriptionText),
     kKorean, "Get minimum of 80 stars in Forest World to unlock this world . . .\n"},
    {"MainMenuController_getWorldLockedDescriptionText", plain(MMC::getWorldLockedDescriptionText),
     L::Vietnamese, "Nhận tối thiểu 80 sao trong Thế giới rừng để mở khóa thế giới này. . . \n "},
    {"MainMenuController_getSnowLockedDescriptionText", plain(MMC::getSnowLockedDescriptionText),
     kKorean, "Get minimum of 40 stars in Desert World to unlock this world . . .\n"},
    {"MainMenuController_getSnowLockedDescriptionText", plain(MMC::getSnowLockedDescriptionText),
     L::Arabic, "احصل على 25 نجمة على الأقل في عالم الصحراء لفتح هذا العالم. . .\n"},
    {"MainMenuController_getLevelsUnlockedText", plain(MMC::getLevelsUnlockedText), kKorean,
     "All levels are \n Unlocked"},
    {"MainMenuController_getLevelsUnlockedText", plain(MMC::getLevelsUnlockedText), L::Chinese,
     "Unlock all levels"},

    // Water warning: no English fallback; Vietnamese and unlisted languages keep the scene's text.
    {"RenderText_waterWarning_25", waterWarning(25), L::English, kWaterEnglish},
    {"RenderText_waterWarning_25", waterWarning(25), L::Chinese,
     "          瓶不应该落入水中\n                    ↓↓↓\n                     ↓↓"},
    {"RenderText_waterWarning_25", waterWarning(25), L::Vietnamese, std::nullopt},
    {"RenderText_waterWarning_25", waterWarning(25), kKorean, std::nullopt},
    {"RenderText_waterWarning_28", waterWarning(28), L::English, kWaterEnglish},
    {"RenderText_waterWarning_28", waterWarning(28), L::French,
     "Les bouteilles ne devraient pas\n          tomber dans l'eau\n                    ↓↓↓"},
    {"RenderText_waterWarning_28", waterWarning(28), L::Vietnamese, std::nullopt},
    {"RenderText_waterWarning_27", waterWarning(27), L::English, kWater27English},
    {"RenderText_waterWarning_27", waterWarning(27), L::French,
     "Les bouteilles ne devraient pas\n          tomber dans l'eau\n            ↓↓↓          "
     "               ↓↓↓"},
    {"RenderText_waterWarning_27", waterWarning(27), L::Dutch,
     "Flessen mogen niet in water vallen\n                    ↓↓↓\n                     ↓↓"},
    {"RenderText_waterWarning_27", waterWarning(27), L::Vietnamese, std::nullopt},
    {"RenderText_waterWarning_27", waterWarning(27), kKorean, std::nullopt},
    {"RenderText_waterWarning_26", waterWarning(26), L::English, std::nullopt},
    {"RenderText_waterWarning_1", waterWarning(1), L::English, std::nullopt},
};

// No state is shared between cases, so the fixture is empty; TestWithParam supplies GetParam. Each
// row becomes a test of its own, which can be run alone by name and whose failure does not stop
// the others.
class TextOperation : public ::testing::TestWithParam<TextCase> {};

// Two optionals are equal when both are empty or when both hold equal text, so this one comparison
// covers the rows with a text and the rows with std::nullopt. Texts are compared byte for byte,
// without Unicode normalisation: a composed Vietnamese letter would not match the decomposed one
// in the "Okay" row.
TEST_P(TextOperation, ReturnsTheTableText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(c.run(c.language), c.expected);
}

// ValuesIn makes one test from each row, so adding a row to kCases is all that a new case needs.
INSTANTIATE_TEST_SUITE_P(Texts, TextOperation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& paramInfo) {
                           // The language tells rows of one operation apart, so the same operation
                           // and language must not appear twice. The view is turned into a
                           // std::string because the name is built by joining strings with +.
                           return paramInfo.param.operation + "_" +
                                  std::string(languageName(paramInfo.param.language));
                         });

}  // namespace
}  // namespace vt::text
