// Text in the game's fourteen languages: fonts chosen per script, no missing glyphs, Arabic
// shaped right-to-left, wrapping, line breaks and caching.
#include <gtest/gtest.h>

#include "engine/render/text_engine.h"
#include "engine/render/text_runs.h"
#include "engine/render/utf8.h"

namespace vt {
namespace {

// Checks text from UTF-8 bytes to finished bitmap: decoding, splitting into runs by script and
// direction, choosing a font for each run, shaping, laying out lines and keeping the results. This
// row type feeds the main test, which renders a sample in each language and expects one run in the
// named font and direction. Most tests share one engine, while those that measure memory create
// their own, because the shared one still holds texts of earlier tests. Sizes are compared with
// some slack where font metrics decide them.
struct Language {
  const char* name;
  const char* sample;
  const char* family;
  bool rightToLeft;
};

// Samples include the letters that set a language apart, such as the Polish ć or the dotless
// Turkish ı, so a font without them is noticed. Spaces inside a sample must not split it, as one
// run is expected for each.
const Language kLanguages[] = {
    {"English", "Play", "Noto Sans", false},
    {"French", "Réessayer", "Noto Sans", false},
    {"Arabic", "كيف ألعب", "Noto Sans Arabic", true},
    {"Dutch", "Hoe te spelen", "Noto Sans", false},
    {"German", "Spielanleitung", "Noto Sans", false},
    {"Italian", "Come giocare", "Noto Sans", false},
    {"Japanese", "遊び方", "Droid Sans Fallback", false},
    {"Polish", "Jak grać", "Noto Sans", false},
    {"Portuguese", "Como jogar", "Noto Sans", false},
    {"Russian", "Как играть", "Noto Sans", false},
    {"Spanish", "Cómo jugar", "Noto Sans", false},
    {"Turkish", "Nasıl oynanır", "Noto Sans", false},
    {"Chinese", "怎么玩", "Droid Sans Fallback", false},
    {"Vietnamese", "Cách chơi", "Noto Sans", false},
};

class TextEngineTest : public ::testing::Test {
 protected:
  // Created on the first call and kept for the rest of the program, so fonts and rendered texts
  // carry over from one test to the next.
  static TextEngine& engine() {
    static TextEngine e;
    return e;
  }
};

TEST_F(TextEngineTest, EveryLanguageRendersWithItsFontAndNoMissingGlyphs) {
  for (bool bold : {false, true})
    for (const Language& l : kLanguages) {
      TextStyle style;
      style.pixelSize = 32;
      style.bold = bold;
      const TextImage* image = engine().render(l.sample, style);
      ASSERT_TRUE(image) << l.name;
      EXPECT_GT(image->inkWidth, 0) << l.name;
      EXPECT_GT(image->bitmap.height, 0) << l.name;
      EXPECT_TRUE(engine().missingGlyphs(l.sample, bold).empty())
          << l.name << ": " << engine().missingGlyphs(l.sample, bold).size() << " missing";
      auto runs = engine().describeRuns(l.sample, bold);
      ASSERT_EQ(runs.size(), 1u) << l.name;
      EXPECT_EQ(runs[0].family, l.family) << l.name;
      EXPECT_EQ(runs[0].rightToLeft, l.rightToLeft) << l.name;
      // Ink actually reached the bitmap.
      int inked = 0;
      // Counts pixels that are more than half covered; a bitmap of the right size but without
      // glyphs would fail here.
      for (uint32_t p : image->bitmap.pixels) inked += (p >> 24) > 128;
      EXPECT_GT(inked, 20) << l.name;
    }
}

TEST_F(TextEngineTest, ArabicLettersAreJoined) {
  TextStyle style;
  style.pixelSize = 32;
  const std::string word = "كيف";  // three letters that join
  // Shaped together the letters take their narrower joined forms. Measured one at a time below,
  // each takes its isolated form, so the sum has to be clearly larger, by more than four pixels.
  int joined = engine().measure(word, style).first;
  int isolated = 0;
  for (char32_t c : decodeUtf8(word))
    isolated += engine().measure(encodeUtf8(std::u32string(1, c)), style).first;
  EXPECT_GT(joined, 0);
  EXPECT_LT(joined, isolated - 4) << "joined " << joined << " vs isolated " << isolated;
}

TEST_F(TextEngineTest, MixedDirectionsKeepDigitsLeftToRight) {
  // In memory the order is word, number, word. Runs come back in screen order, so the two Arabic
  // words change places around the number, whose own digits stay as they are.
  auto runs = engine().describeRuns("المستوى 12 جاهز");
  ASSERT_EQ(runs.size(), 3u);
  // Left to right on screen: the last word, the number, the first word.
  EXPECT_NE(runs[0].text.find("جاهز"), std::string::npos);
  // An exact match: the spaces around the number belong to the neighbouring runs, which is why
  // those are only searched for their word.
  EXPECT_EQ(runs[1].text, "12");
  EXPECT_FALSE(runs[1].rightToLeft);
  EXPECT_NE(runs[2].text.find("المستوى"), std::string::npos);
  auto latin = engine().describeRuns("Level 5: كيف");
  // The digit, the colon and the space stay with the Latin text before them, leaving two runs.
  ASSERT_EQ(latin.size(), 2u);
  EXPECT_EQ(latin[0].family, "Noto Sans");
  EXPECT_TRUE(latin[1].rightToLeft);
}

TEST_F(TextEngineTest, LatinInsideJapaneseFallsBackToAnotherFont) {
  EXPECT_TRUE(engine().missingGlyphs("レベル 12 OK").empty());
  auto runs = engine().describeRuns("レベル 12 OK");
  // The Latin letters may come from another font, which splits the text even though its direction
  // never changes.
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[0].family, "Droid Sans Fallback");
}

TEST_F(TextEngineTest, ReportsCharactersNoFontHas) {
  // The character between A and B is a private-use code point, the last but two in Unicode. Just
  // that one may be reported.
  std::u32string missing = engine().missingGlyphs(encodeUtf8(U"A\U0010FFFDB"));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], U'\U0010FFFD');
}

TEST_F(TextEngineTest, LineBreaksWrappingAndSpacing) {
  TextStyle style;
  style.pixelSize = 20;
  const TextImage* one = engine().render("Hello", style);
  int lineHeight = one->lineHeight;
  const TextImage* two = engine().render("Hello\nWorld", style);
  EXPECT_EQ(two->lines, 2);
  // A second line adds exactly one line height; the pixel of slack is for rounding.
  EXPECT_NEAR(two->bitmap.height, one->bitmap.height + lineHeight, 1);

  style.wrapWidth = 120;
  const TextImage* wrapped = engine().render("The quick brown fox jumps over the lazy dog", style);
  EXPECT_GE(wrapped->lines, 3);
  // With a wrap width the bitmap takes that full width, even where the ink ends earlier.
  EXPECT_EQ(wrapped->bitmap.width, 120);
  EXPECT_LE(wrapped->inkWidth, 120);

  TextStyle cjk = style;
  cjk.wrapWidth = 50;
  // The text has no spaces, so breaking at spaces alone would leave it on one line.
  EXPECT_GE(engine().render("怎么玩怎么玩怎么玩", cjk)->lines, 3);  // breaks between characters

  // Starts from a fresh style, without the wrap width set above.
  TextStyle spaced;
  spaced.pixelSize = 20;
  spaced.lineSpacing = 2;
  EXPECT_NEAR(engine().render("A\nB", spaced)->lineHeight, 2 * lineHeight, 2);
}

TEST_F(TextEngineTest, AlignmentPlacesLinesInTheBlock) {
  TextStyle style;
  style.pixelSize = 20;
  style.wrapWidth = 200;
  // Finds the leftmost column holding a pixel with alpha above 100, or returns -1 if there is
  // none. Faint edge pixels are passed over.
  auto firstInkColumn = [](const Bitmap& b) {
    for (int x = 0; x < b.width; ++x)
      for (int y = 0; y < b.height; ++y)
        if ((b.at(x, y) >> 24) > 100) return x;
    return -1;
  };
  style.align = TextAlign::Left;
  int left = firstInkColumn(engine().render("Hi", style)->bitmap);
  style.align = TextAlign::Center;
  int centre = firstInkColumn(engine().render("Hi", style)->bitmap);
  style.align = TextAlign::Right;
  int right = firstInkColumn(engine().render("Hi", style)->bitmap);
  // The block is 200 pixels wide. A short word of under 40 starts near 0 when aligned left, beyond
  // 80 when centred and beyond 160 when aligned right.
  EXPECT_LT(left, 5);
  EXPECT_GT(centre, 80);
  EXPECT_GT(right, 160);
}

TEST_F(TextEngineTest, RenderedTextIsCachedAndColourFree) {
  TextStyle style;
  style.pixelSize = 24;
  const TextImage* a = engine().render("Cached text", style);
  const TextImage* b = engine().render("Cached text", style);
  // The same address means that the second call returned the stored image.
  EXPECT_EQ(a, b);
  // White coverage: the colour is applied when drawing.
  for (uint32_t p : a->bitmap.pixels) {
    uint32_t alpha = p >> 24;
    // Colour channels equal to alpha are what white becomes when multiplied by its coverage, so
    // tinting at draw time needs no other copy.
    ASSERT_EQ((p >> 16) & 255, alpha);
    ASSERT_EQ(p & 255, alpha);
  }
  EXPECT_EQ(engine().render("", style), nullptr);
}

// A text no frame asks for in a while (its scene was left) gives its memory back; one asked
// for every frame stays and is not rendered again.
TEST_F(TextEngineTest, TextsUnusedForAWhileAreLetGo) {
  // A separate engine, so that bytes() counts the two texts of this test and nothing else.
  TextEngine text;
  TextStyle style;
  style.pixelSize = 24;
  text.beginFrame();
  const TextImage* kept = text.render("Still shown", style);
  text.render("Left behind", style);
  size_t both = text.bytes();
  // Runs one frame more than the idle limit. The text asked for in each frame keeps its address,
  // while the other one passes the limit and is dropped.
  for (uint64_t f = 0; f <= TextEngine::kIdleFrames; ++f) {
    text.beginFrame();
    EXPECT_EQ(text.render("Still shown", style), kept);
  }
  EXPECT_GT(text.bytes(), 0u);
  EXPECT_LT(text.bytes(), both);
  // Now nothing is asked for, so the remaining text goes idle as well and the memory falls to
  // zero.
  for (uint64_t f = 0; f <= TextEngine::kIdleFrames + 1; ++f) text.beginFrame();
  EXPECT_EQ(text.bytes(), 0u);
}

// At a scene switch every text goes; what the next scene asks for is made again.
TEST_F(TextEngineTest, ANewSceneLetsGoOfEveryText) {
  TextEngine text;
  TextStyle style;
  style.pixelSize = 24;
  text.beginFrame();
  const TextImage* before = text.render("Play", style);
  ASSERT_NE(before, nullptr);
  // Copied now because the release below destroys the image that the pointer refers to.
  const int width = before->bitmap.width;
  text.render("Left behind", style);
  text.releaseForNewScene();
  // Released at once, without waiting for the idle frames to pass.
  EXPECT_EQ(text.bytes(), 0u);
  text.beginFrame();
  const TextImage* again = text.render("Play", style);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->bitmap.width, width);
  EXPECT_GT(text.bytes(), 0u);
}

TEST(TextRuns, ScriptsAndDirections) {
  EXPECT_EQ(scriptOf(U'a'), Script::Latin);
  EXPECT_EQ(scriptOf(U'ơ'), Script::Latin);
  EXPECT_EQ(scriptOf(U'Ж'), Script::Cyrillic);
  EXPECT_EQ(scriptOf(U'ك'), Script::Arabic);
  EXPECT_EQ(scriptOf(U'遊'), Script::Cjk);
  EXPECT_EQ(scriptOf(U'び'), Script::Cjk);
  EXPECT_EQ(scriptOf(U' '), Script::Common);
  // Digits have no say in the direction: the first letter is Arabic, so the text starts from the
  // right.
  EXPECT_TRUE(startsRightToLeft(U"12 كيف"));
  EXPECT_FALSE(startsRightToLeft(U"ok كيف"));
  auto runs = visualRuns(U"كيف ألعب");
  ASSERT_EQ(runs.size(), 1u);  // the space belongs to the Arabic run
  EXPECT_TRUE(runs[0].rightToLeft);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9"), U"aé");
  // The literal is split because a hex escape takes in every hex digit that follows, and b would
  // become part of the number.
  EXPECT_EQ(decodeUtf8("\xFF"
                       "b"),
            U"\uFFFDb");
  // Two bytes of a three-byte character give two replacements, one for each byte. The overlong
  // pair below, a longer spelling of the slash, is likewise refused byte by byte.
  EXPECT_EQ(decodeUtf8("\xE6\x80"), U"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(encodeUtf8(U"遊び方"), "遊び方");
}

}  // namespace
}  // namespace vt
