/*
 * Checks the lookup rules of TextTable on a small table with English and Turkish: text() falls
 * back to English, while find() reports a missing language. It also checks that withEntry leaves
 * its source alone and that malformed tables throw.
 */
#include "src/text/text_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vt::text {
namespace {

// Being constexpr, a malformed table here would stop the build instead of throwing, and the
// static_asserts can look texts up at compile time.
constexpr TextTable kEnglishTurkish{{Language::English, "hello"}, {Language::Turkish, "merhaba"}};
static_assert(kEnglishTurkish.text(Language::French) == "hello");
static_assert(!kEnglishTurkish.find(Language::French).has_value());

TEST(TextTable, FallsBackToEnglishOnlyThroughText) {
  EXPECT_EQ(kEnglishTurkish.text(Language::Turkish), "merhaba");
  EXPECT_EQ(kEnglishTurkish.text(Language::French), "hello");
  EXPECT_EQ(kEnglishTurkish.text(Language::Unlisted), "hello");
  EXPECT_EQ(kEnglishTurkish.find(Language::Turkish), "merhaba");
  EXPECT_EQ(kEnglishTurkish.find(Language::French), std::nullopt);
  EXPECT_EQ(kEnglishTurkish.find(Language::Unlisted), std::nullopt);
  EXPECT_EQ(kEnglishTurkish.languages(), (std::vector{Language::English, Language::Turkish}));
}

TEST(TextTable, WithEntryChangesOnlyThatLanguage) {
  const TextTable changed = kEnglishTurkish.withEntry(Language::Turkish, "selam");
  EXPECT_EQ(changed.text(Language::Turkish), "selam");
  EXPECT_EQ(changed.text(Language::English), "hello");
  // The change went into a copy; the shared table must keep its own entry.
  EXPECT_EQ(kEnglishTurkish.text(Language::Turkish), "merhaba");

  const TextTable added = kEnglishTurkish.withEntry(Language::French, "bonjour");
  EXPECT_EQ(added.text(Language::French), "bonjour");
  EXPECT_EQ(added.languages().size(), 3u);
}

// The rejected cases are a missing English entry, a duplicate language and an entry for Unlisted.
// The extra parentheses keep the macro from splitting its arguments at the commas inside the
// braces.
TEST(TextTable, RejectsMalformedTables) {
  EXPECT_THROW((TextTable{{Language::French, "bonjour"}}), std::logic_error);
  EXPECT_THROW((TextTable{{Language::English, "a"}, {Language::English, "b"}}), std::logic_error);
  EXPECT_THROW((TextTable{{Language::English, "a"}, {Language::Unlisted, "b"}}), std::logic_error);
  EXPECT_THROW(kEnglishTurkish.withEntry(Language::Unlisted, "x"), std::logic_error);
}

}  // namespace
}  // namespace vt::text
