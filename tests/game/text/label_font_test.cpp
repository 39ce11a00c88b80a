/*
 * Checks the font rules of the two labels as plain function calls, without engine or scene. The
 * first test runs a table through fontOf(), which picks the class to ask, and the second checks
 * that labelContent() returns text and font for the same language.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "src/text/shared_texts.h"

namespace vt::text {
namespace {

// Lets one table cover both label classes, whose rules are static functions and cannot be called
// through a common object.
enum class Label { WatchToContinue, SkipLevel };

struct FontCase {
  Label label;
  Language language;
  FontAdjustment expected;
};

FontAdjustment fontOf(Label label, Language language) {
  return label == Label::WatchToContinue ? LocalizatioWatchToContinue::fontAdjustment(language)
                                         : TextLocalization::fontAdjustment(language);
}

TEST(LabelFont, AdjustsByLanguageAndLeavesOthersAlone) {
  // An empty adjustment means no size and no bold, so the scene font stays. Arabic gives bold
  // without a size, which is not the same as changing nothing.
  const FontCase cases[] = {
      {Label::WatchToContinue, Language::Dutch, {20, false}},
      {Label::SkipLevel, Language::Dutch, {}},
      {Label::WatchToContinue, Language::Russian, {25, true}},
      {Label::SkipLevel, Language::Russian, {22, true}},
      {Label::SkipLevel, Language::Arabic, {std::nullopt, true}},
      {Label::WatchToContinue, Language::German, {}},
      {Label::SkipLevel, Language::German, {22, false}},
      {Label::WatchToContinue, Language::English, {}},
      {Label::SkipLevel, Language::English, {}},
      {Label::WatchToContinue, Language::Unlisted, {}},
      {Label::SkipLevel, Language::Unlisted, {}},
  };
  for (const FontCase& c : cases) {
    const FontAdjustment got = fontOf(c.label, c.language);
    // A size of -1 in the message means that none was set.
    EXPECT_EQ(got, c.expected) << (c.label == Label::WatchToContinue ? "watch" : "skip") << " / "
                               << languageName(c.language) << ": size " << got.size.value_or(-1)
                               << " bold " << got.bold;
  }
}

TEST(LabelFont, LabelContentPairsTextAndFontOfOneLanguage) {
  const LabelContent watch = LocalizatioWatchToContinue::labelContent(Language::Dutch);
  EXPECT_EQ(watch.text, "Bekijk video\n om door te gaan met spelen ..");
  EXPECT_EQ(watch.font, (FontAdjustment{20, false}));

  const LabelContent skip = TextLocalization::labelContent(Language::Dutch);
  EXPECT_EQ(skip.text, "Bekijk video naar\nsla level over");
  // The Dutch skip label has its own text but keeps the scene font, as in the table above.
  EXPECT_TRUE(skip.font.changesNothing());
}

}  // namespace
}  // namespace vt::text
