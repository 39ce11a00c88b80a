// UI text: drawn inside its rectangle by alignment, in every language, with best fit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/text_engine.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

// Builds a label from JSON, runs a frame and judges the result by reading the drawn pixels back,
// so layout, glyph drawing and colour are checked together. label() wraps the given Text fields in
// a canvas, ink() reduces the frame to a pixel count and a bounding box, and the colour tests
// count pixels by colour instead. The frame shows whatever canvas is alive, so tests that build
// several labels destroy one and run a frame before the next. The last test needs no scene and
// asks the text engine for its bitmaps directly.
struct TextTest : UiFixture {
  // A 600 × 200 unit (300 × 100 px) text at the screen centre: x 330..630, y 220..320 px.
  Text& label(const std::string& fields) {
    // The fields land right after the type and its comma, so they must be one or more JSON members
    // without braces or a trailing comma.
    std::string json = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
                                         {"type": "Text", )" +
                       fields + "}]}]}]";
    // c_str() selects the load() overload that parses. A std::string would convert to a JSON
    // string value instead of a list of objects.
    EXPECT_TRUE(load(json.c_str()));
    frame();
    return *engine.world().find("Canvas/Label")->getComponent<Text>();
  }
  struct Ink {
    // Without ink, lo stays at 1e9 and hi at -1e9, which satisfies any bounds check; the alignment
    // and language tests therefore check the count first.
    int pixels = 0;
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  };
  Ink ink() {
    Ink k;
    const SDL_Surface* frame = render->renderer().surface();
    for (int y = 0; y < frame->h; ++y) {
      // The pitch is in bytes and may exceed the width times four, so the row is found on a byte
      // pointer before the cast to pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(frame->pixels) + size_t(y) * size_t(frame->pitch));
      for (int x = 0; x < frame->w; ++x) {
        uint32_t p = row[x];
        // Darker than a fifth of full white (153 of 765) counts as background: grey 51, 51, 51 is
        // ink, grey 50, 50, 50 is not. Pure red, at 255, passes too.
        if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 153) continue;
        ++k.pixels;
        // Surface rows run downwards and screen y upwards, so with 540 rows, row 0 becomes y 539
        // and row 539 becomes y 0.
        Vec2 s{float(x), float(frame->h - 1 - y)};
        k.lo = {std::min(k.lo.x, s.x), std::min(k.lo.y, s.y)};
        k.hi = {std::max(k.hi.x, s.x), std::max(k.hi.y, s.y)};
      }
    }
    return k;
  }
};

TEST_F(TextTest, AlignmentPlacesTheTextInsideTheRectangle) {
  struct Case {
    const char* alignment;
    float minX, maxX, minY, maxY;  // where the ink must lie
  };
  // The ranges are parts of the rectangle that barely touch, so ink at the wrong alignment fails.
  // Upper means the high y values, 280 to 320.
  const Case cases[] = {
      {"UpperLeft", 330, 420, 280, 320},
      {"MiddleCenter", 420, 540, 250, 290},
      {"LowerRight", 540, 630, 220, 260},
  };
  for (const Case& c : cases) {
    label(std::string(R"("text": "Play", "fontSize": 40, "alignment": ")") + c.alignment + "\"");
    Ink k = ink();
    EXPECT_GT(k.pixels, 50) << c.alignment;
    EXPECT_GE(k.lo.x, c.minX) << c.alignment;
    EXPECT_LE(k.hi.x, c.maxX) << c.alignment;
    EXPECT_GE(k.lo.y, c.minY) << c.alignment;
    EXPECT_LE(k.hi.y, c.maxY) << c.alignment;
    // The next round builds another Canvas/Label. If this one were still alive, its ink would mix
    // with the new label's and the path would name two objects.
    destroy(engine.world().find("Canvas"));
    frame();
  }
}

TEST_F(TextTest, EveryLanguageDrawsIntoItsLabel) {
  const char* samples[] = {"Play",           "Réessayer",    "كيف ألعب",   "Hoe te spelen",
                           "Spielanleitung", "Come giocare", "遊び方",     "Jak grać",
                           "Como jogar",     "Как играть",   "Cómo jugar", "Nasıl oynanır",
                           "怎么玩",         "Cách chơi"};
  for (const char* s : samples) {
    // Going through a JSON value lets dump() return the sample quoted and escaped, ready to be
    // pasted into the fields.
    nlohmann::json fields = {{"text", s}};
    label(R"("text": )" + fields["text"].dump() +
          R"(, "fontSize": 36, "alignment": "MiddleCenter", "bold": true)");
    Ink k = ink();
    EXPECT_GT(k.pixels, 40) << s;
    EXPECT_GE(k.lo.x, 330) << s;
    EXPECT_LE(k.hi.x, 630) << s;
    destroy(engine.world().find("Canvas"));
    frame();
  }
}

TEST_F(TextTest, LongTextWrapsOrOverflowsByChoice) {
  const char* longText =
      R"("text": "A rather long sentence that needs more than one line", "fontSize": 40)";
  // A canvas unit is half a pixel, so this font is about 20 px high: ink taller than 30 px needs a
  // second line, and ink below 30 px is a single one.
  label(longText);
  Ink wrapped = ink();
  EXPECT_LE(wrapped.hi.x, 631);
  EXPECT_GT(wrapped.hi.y - wrapped.lo.y, 30);  // several lines
  destroy(engine.world().find("Canvas"));
  frame();
  label(std::string(longText) + R"(, "wrap": false)");
  Ink single = ink();
  EXPECT_GT(single.hi.x - single.lo.x, 300);  // one line, wider than the rectangle
  EXPECT_LT(single.hi.y - single.lo.y, 30);
}

TEST_F(TextTest, BestFitShrinksTextToTheRectangle) {
  // No fontSize is given; the size comes from the fit and must lie between minSize and maxSize.
  // The ink bounds below allow one pixel over each edge of the rectangle.
  Text& t = label(R"("text": "Shrink this text to fit the box please", "bestFit": true,
                     "minSize": 10, "maxSize": 120, "alignment": "MiddleCenter")");
  EXPECT_LT(t.shownFontSize(), 120);
  EXPECT_GE(t.shownFontSize(), 10);
  Ink k = ink();
  EXPECT_GE(k.lo.x, 329);
  EXPECT_LE(k.hi.x, 631);
  EXPECT_GE(k.lo.y, 219);
  EXPECT_LE(k.hi.y, 321);
  // The text changes on the live component, so this also proves that the fit is worked out again
  // and the earlier, smaller size is not kept.
  t.text = "Hi";
  frame();
  EXPECT_GT(t.shownFontSize(), 60);  // a short text grows
}

TEST_F(TextTest, ColourAndFadeApply) {
  Text& t =
      label(R"("text": "MMMM", "fontSize": 60, "color": "#ff0000", "alignment": "MiddleCenter")");
  // Proves that the label draws at all, without which the zero count after the fade would mean
  // nothing.
  EXPECT_GT(ink().pixels, 0);
  int red = 0;
  Renderer& r = render->renderer();
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) red += r.pixel(x, y).r > 0.9f && r.pixel(x, y).g < 0.1f;
  EXPECT_GT(red, 100);
  // The colour stays red and only the alpha is 0, so the ink vanishes through transparency and not
  // by turning black.
  t.setFadeColor({1, 0, 0, 0});
  frame();
  EXPECT_EQ(ink().pixels, 0);
}

// The frame's colours, read once.
std::vector<Color> frameColours(Renderer& r) {
  // Row by row from the top, one entry per pixel, with alpha set to 1 because the surface's top
  // byte is not read.
  std::vector<Color> out;
  const SDL_Surface* frame = r.surface();
  for (int y = 0; y < frame->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                        size_t(y) * size_t(frame->pitch));
    for (int x = 0; x < frame->w; ++x)
      out.push_back({float((row[x] >> 16) & 255) / 255, float((row[x] >> 8) & 255) / 255,
                     float(row[x] & 255) / 255, 1});
  }
  return out;
}

// The tolerance is about 20 steps of 255 in each channel: against white, a channel of 235 still
// matches and 234 does not. This leaves out most blended edge pixels.
int pixelsNear(const std::vector<Color>& frame, Color c) {
  return int(std::count_if(frame.begin(), frame.end(), [&](Color p) {
    return std::fabs(p.r - c.r) < 0.08f && std::fabs(p.g - c.g) < 0.08f &&
           std::fabs(p.b - c.b) < 0.08f;
  }));
}

TEST_F(TextTest, AnOutlineRimsTheLettersAndAShadowFallsBehindThem) {
  struct Case {
    const char* name;
    const char* style;
    Vec2 inkGrowth;  // how far (pixels) the drawn letters reach beyond the plain ones, at least
    bool green, blue;
  };
  const Case cases[] = {
      {"plain", "", {0, 0}, false, false},
      {"outline", R"(, "outlineWidth": 8, "outlineColor": "#00ff00")", {3, 3}, true, false},
      {"shadow", R"(, "shadowOffset": [12, -12], "shadowColor": "#0000ff")", {5, 5}, false, true},
      {"both",
       R"(, "outlineWidth": 8, "outlineColor": "#00ff00", "shadowOffset": [12, -12], "shadowColor": "#0000ff")",
       {5, 5},
       true,
       true},
  };
  Ink plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label(
        std::string(
            R"("text": "MMMM", "fontSize": 80, "color": "#ffffff", "alignment": "MiddleCenter")") +
        c.style);
    std::vector<Color> frameNow = frameColours(render->renderer());
    EXPECT_GT(pixelsNear(frameNow, kWhite), 200) << "the letters stay in their own colour on top";
    // Compares presence with the expected flag, so a colour that turns up in a case without that
    // effect fails as well.
    EXPECT_EQ(pixelsNear(frameNow, kGreen) > 100, c.green);
    EXPECT_EQ(pixelsNear(frameNow, kBlue) > 100, c.blue);
    int anyInk = int(std::count_if(frameNow.begin(), frameNow.end(),
                                   [](Color p) { return p.r + p.g + p.b > 0.6f; }));
    // Zero growth marks the plain case, whose count is the baseline for the others, so it must
    // stay first in the table.
    if (c.inkGrowth.x == 0) {
      plain.pixels = anyInk;
    } else {
      EXPECT_GT(anyInk, plain.pixels + 300) << "the rim or shadow adds ink around the letters";
    }
    engine.world().destroy(*engine.world().find("Canvas"));
    frame();
  }
}

TEST_F(TextTest, TheRimIsCachedWithTheTextAndGrowsItsBitmap) {
  TextEngine& engineText = render->text();
  TextStyle style;
  style.pixelSize = 40;
  const TextImage* image = engineText.render("Hello", style);
  ASSERT_TRUE(image);
  const Bitmap* halo = engineText.halo("Hello", style, 4);
  ASSERT_TRUE(halo);
  EXPECT_EQ(halo->width, image->bitmap.width + 10);  // the pen and its soft pixel each side
  EXPECT_EQ(halo->height, image->bitmap.height + 10);
  // Compares pointers, not contents: a second request with the same text, style and width must
  // return the very same bitmap.
  EXPECT_EQ(engineText.halo("Hello", style, 4), halo) << "made once";
  EXPECT_EQ(engineText.halo("Hello", style, 0), nullptr);
  EXPECT_EQ(engineText.halo("", style, 4), nullptr);
  // Wherever a letter covers a pixel fully, the rim covers it and its surroundings too.
  int covered = 0;
  // The halo has a margin of 5 on each side (pen 4 plus 1), so letter pixel (0, 0) sits at (5, 5)
  // in it. The probes 4 to the right and 4 up, here (9, 5) and (5, 1), test the full reach of the
  // pen. The top byte is the alpha.
  for (int y = 0; y < image->bitmap.height; ++y)
    for (int x = 0; x < image->bitmap.width; ++x)
      if ((image->bitmap.at(x, y) >> 24) == 255) {
        ++covered;
        EXPECT_EQ(halo->at(x + 5, y + 5) >> 24, 255u);
        EXPECT_EQ(halo->at(x + 5 + 4, y + 5) >> 24, 255u);
        EXPECT_EQ(halo->at(x + 5, y + 5 - 4) >> 24, 255u);
      }
  // Keeps the loop from passing without having compared anything.
  EXPECT_GT(covered, 50);
}

}  // namespace
}  // namespace vt::testing
