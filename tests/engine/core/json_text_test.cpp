// The flat JSON reader must read exactly what nlohmann reads (values, number kinds, repeated
// keys) and refuse what it refuses, naming the line and column.

#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace vt {
namespace {

using nlohmann::json;

// The same document as nlohmann's, number kinds included.
void expectSameAsNlohmann(const std::string& text) {
  // A failed ASSERT leaves this helper but not its caller, so the loop over the texts goes on. The
  // comparison of values alone would not do, because nlohmann treats 1 and 1.0 as equal.
  JsonText doc;
  std::string error;
  ASSERT_TRUE(doc.parse(text, error)) << text << ": " << error;
  json ours = doc.root().toJson();
  json theirs = json::parse(text);
  EXPECT_EQ(ours, theirs) << text;
  EXPECT_EQ(ours.dump(), theirs.dump()) << text;  // dump tells unsigned, signed and float apart
}

// The numbers sit on the edges of their kinds: 18446744073709551615 is the largest unsigned 64-bit
// value, -9223372036854775808 the smallest signed one, and the 23 nines fit neither, so they
// become a float. 1e-400 is too small for a double and must still be accepted, unlike 1e400 below.
// 9007199254740993 is 2^53 + 1, which a double has to round.
TEST(JsonText, ReadsWhatNlohmannReads) {
  const char* const kTexts[] = {
      R"({"objects": []})",
      R"([1, -2, 3.5, -0, 0.0, 1e3, 1E-2, 18446744073709551615, -9223372036854775808])",
      R"(99999999999999999999999)",
      R"(1e-400)",
      R"({"b": 1, "a": [true, false, null], "c": {"x": {}, "y": []}})",
      R"({"k": 1, "k": 2})",
      R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00")",
      "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"",
      "\xEF\xBB\xBF{\"bom\": 1}",
      " \t\r\n[ ]\n ",
      R"([[[[[[[[[[{"deep": [[[]]]}]]]]]]]]]])",
      // Decimals read exactly as strtod reads them, on and off the fast path.
      R"([0.1, 0.2, 0.3, -0.0, 2.5e-3, 1.7976931348623157e308, 4.9e-324, 123456789012345678.5,
          9007199254740993.0, 0.30000000000000004, 1e22, 1e23, 3.14159265358979323846, 1.5e+2,
          0.000001, 45.0, -2.75, 1234.5678e-10, 7e-22, 7e-23])",
  };
  for (const char* text : kTexts) expectSameAsNlohmann(text);
}

// A parser that called itself for each bracket would need 200000 nested calls, so nesting has to
// be tracked outside the call stack. The document is not converted with toJson here, so that path
// is not covered at this depth.
TEST(JsonText, NestsBeyondTheCallStack) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "[";
  for (int i = 0; i < 200000; ++i) text += "]";
  JsonText doc;
  std::string error;
  EXPECT_TRUE(doc.parse(text, error)) << error;
}

// Four members are written but three remain, as the later "alpha" replaces the earlier one even
// though the kind changes from array to number. Indexes follow the sorted keys, not the order in
// the text. A failed lookup gives a view that tests false, also when the value searched is a
// string.
TEST(JsonText, SortedMembersAndLookups) {
  JsonText doc;
  std::string error;
  ASSERT_TRUE(
      doc.parse(R"({"zeta": "z", "alpha": [1, 2], "mid": {"k": true}, "alpha": 7})", error));
  JsonView root = doc.root();
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root.memberKey(0), "alpha");
  EXPECT_EQ(root.memberKey(1), "mid");
  EXPECT_EQ(root.memberKey(2), "zeta");
  EXPECT_EQ(root.find("alpha").integer(), 7);  // the last of a repeated key
  EXPECT_TRUE(root.find("mid").find("k").boolean());
  EXPECT_EQ(root.find("zeta").string(), "z");
  EXPECT_FALSE(root.find("missing"));
  EXPECT_FALSE(root.find("zeta").find("k"));  // not an object
}

TEST(JsonText, RefusesWhatNlohmannRefusesWithLineAndColumn) {
  struct Case {
    // A std::string and not a char pointer, because the last case has a zero byte in the middle.
    // Its length of 8 is passed explicitly, or the text would end at that byte.
    std::string text;
    std::string message;  // part of the error
  };
  const Case kCases[] = {
      {"", "unexpected end of text, expected a value at line 1, column 1"},
      {"{\"a\": 1,}", "expected a key in quotes at line 1, column 9"},
      {"[1, 2,]", "expected a value at line 1, column 7"},
      {"{\n  \"a\" 1\n}", "expected ':' after a key at line 2, column 7"},
      {"[1 2]", "expected ',' or ']' at line 1, column 4"},
      {"{\"a\": [1e400]}", "number overflow parsing '1e400' at line 1, column 8"},
      {"[01]", "may not start with 0"},
      {"[1.]", "a digit after '.'"},
      {"[-]", "a digit after '-'"},
      {"[NaN]", "unexpected 'N', expected a value"},
      {"[tru]", "expected a value"},
      {"\"a\nb\"", "control character U+000A must be escaped"},
      {"\"\xff\"", "invalid UTF-8"},
      {"\"\xc3\"", "invalid UTF-8"},
      {"\"\xed\xa0\x80\"", "invalid UTF-8"},  // a surrogate written out in UTF-8
      {R"("\ud800")", "high surrogate"},
      {R"("\udc00")", "low surrogate"},
      {R"("\x41")", "unknown escape \\x"},
      {R"("\u12")", "four hex digits"},
      {"\"open", "end of text inside a string"},
      {"[1] [2]", "after the value at line 1, column 5"},
      {std::string("[1, \0 2]", 8), "byte 0x00"},
  };
  // Lines and columns count from 1 and point at the offending token: in "[1 2]" the 2 is the
  // fourth character, and for 1e400 the column is that of its first digit. json::accept gives the
  // verdict of nlohmann on the same text, so a case that nlohmann would read cannot stay in the
  // table unnoticed.
  for (const Case& c : kCases) {
    JsonText doc;
    std::string error;
    EXPECT_FALSE(doc.parse(c.text, error)) << c.text;
    EXPECT_NE(error.find("not valid JSON: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    EXPECT_FALSE(json::accept(c.text)) << c.text;
  }
}

}  // namespace
}  // namespace vt
