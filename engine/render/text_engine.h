#pragma once
// Text to pixels: any of the game's languages, shaped by HarfBuzz through SDL_ttf (Arabic
// right-to-left with joined letters), with the font of each run chosen by FontLibrary.
// Bold, pixel size, line spacing, alignment, "\n" line breaks and wrapping at a width.
//
// Rendered text is white coverage in a premultiplied bitmap; callers tint it with the
// text's colour when drawing, so a fading or recoloured text reuses its bitmap. Bitmaps are
// cached by (text, size, bold, line spacing, alignment, wrap width).

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/font_library.h"

namespace vt {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  int pixelSize = 32;  // em size in pixels
  bool bold = false;
  float lineSpacing = 1;  // multiple of the font's line height
  TextAlign align = TextAlign::Left;
  int wrapWidth = 0;  // pixels; 0 keeps each line whole
  auto operator<=>(const TextStyle&) const = default;
};

struct TextImage {
  Bitmap bitmap;  // white coverage; width is wrapWidth when wrapping, else the widest line
  int lines = 0;
  int lineHeight = 0;  // pixels from one baseline to the next
  int inkWidth = 0;    // the widest line's width
};

struct TextRunInfo {
  std::string text;
  std::string family;
  std::string file;
  bool rightToLeft = false;
};

class TextEngine {
 public:
  explicit TextEngine(size_t byteLimit = size_t(16) << 20);
  ~TextEngine();

  // The rendered text; null for empty text. Valid until the next render().
  const TextImage* render(std::string_view utf8, const TextStyle& style);
  // The rendered text's halo: its coverage grown by `radius` pixels all round (a round pen,
  // anti-aliased over one pixel more), in a bitmap `radius` + 1 pixels larger on every side,
  // for outlines. Null for
  // empty text or a radius below 1. Cached with the text; valid as long as render()'s image.
  const Bitmap* halo(std::string_view utf8, const TextStyle& style, int radius);
  // Size in pixels (width of the widest line, height of all lines) without drawing.
  std::pair<int, int> measure(std::string_view utf8, const TextStyle& style);
  // Characters of `utf8` that the fonts chosen for them do not provide (spaces and control
  // characters ignored): empty when every glyph exists.
  std::u32string missingGlyphs(std::string_view utf8, bool bold = false);
  // How a line is split into runs and which font draws each, for checks and tools.
  std::vector<TextRunInfo> describeRuns(std::string_view utf8, bool bold = false);

  // Starts a frame: images handed out from now on stay alive until the next call. Texts not
  // asked for in kIdleFrames frames are let go, so a scene left behind gives its memory back.
  void beginFrame();
  static constexpr uint64_t kIdleFrames = 180;
  // Lets go of every text, for a scene switch: the scene left behind is not drawn again.
  // Open fonts stay (opening one in the middle of a scene would stall that frame). Only once
  // nothing drawn still points at the texts.
  void releaseForNewScene();
  FontLibrary& fonts() { return fonts_; }
  size_t bytes() const { return bytes_; }

 private:
  struct Piece;  // one run with its font
  struct Line;
  std::vector<Piece> shapeLine(std::u32string_view line, const TextStyle& style, bool japanese);
  int widthOf(std::u32string_view text, const TextStyle& style, bool japanese);
  std::vector<std::u32string> wrap(const std::u32string& text, const TextStyle& style,
                                   bool japanese);
  TextImage draw(const std::vector<std::u32string>& lines, const TextStyle& style, bool japanese);

  FontLibrary fonts_;
  using Key = std::tuple<std::string, TextStyle>;
  struct Entry {
    TextImage image;
    std::map<int, Bitmap> halos;  // by radius
    size_t bytes = 0;             // the image's and the halos' pixels
    uint64_t lastFrame = 0;
    std::list<Key>::iterator lru;
  };
  Entry* entryFor(std::string_view utf8, const TextStyle& style);
  void evictOverLimit();
  std::map<Key, Entry> cache_;
  std::list<Key> lru_;
  size_t byteLimit_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
};

}  // namespace vt
