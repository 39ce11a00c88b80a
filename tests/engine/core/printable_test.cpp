/*
 * Checks how arbitrary bytes become text fit to show: printable() escapes control characters,
 * backslashes and bytes that are not valid UTF-8 and shortens long input, while
 * escapeInvalidUtf8() changes invalid bytes alone.
 */
#include "engine/core/printable.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"https://example.org/a b", "https://example.org/a b"},
      {"x\x1b[2Jy", "x\\x1b[2Jy"},
      {"line\nnext\ttab", "line\\nnext\\ttab"},
      {"back\\slash", "back\\\\slash"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"bad\xff\xfe", "bad\\xff\\xfe"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate is not UTF-8
      {"\xc0\xaf", "\\xc0\\xaf"},           // nor an overlong '/'
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
}

TEST(Printable, LongTextIsCutAndSaysHowLong) {
  std::string huge(10'000'000, 'q');
  std::string shown = printable(huge, 40);
  std::string expected(40, 'q');
  expected.append("... (10000000 bytes)");
  EXPECT_EQ(shown, expected);
  // A character is never split by the cut.
  EXPECT_EQ(printable("ab\xc3\xa9", 3), "ab... (4 bytes)");
}

TEST(Printable, InvalidUtf8IsEscapedValidIsKept) {
  EXPECT_TRUE(isValidUtf8("plain \xe6\x97\xa5"));
  EXPECT_FALSE(isValidUtf8("\x80"));
  // The first two bytes of a three-byte character: a sequence that stops early counts as invalid.
  EXPECT_FALSE(isValidUtf8("\xe6\x97"));
  // The newline survives here, whereas printable() would write it as a backslash and an n.
  EXPECT_EQ(escapeInvalidUtf8("ok\nfine"), "ok\nfine");
  EXPECT_EQ(escapeInvalidUtf8("k\xff"), "k\\xff");
}

}  // namespace
}  // namespace vt
