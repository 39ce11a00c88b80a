/*
 * Turns UTF-8 text into white coverage bitmaps and keeps them for reuse. A lookup that misses
 * decodes the text, wraps it into lines, draws them and stores the image under its text and style.
 * shapeLine(), which cuts a line into pieces of one font each, serves wrapping, drawing and the
 * glyph queries alike. cache_ and lru_ hold the same keys, most recently used first in the list,
 * and bytes_ is the sum of the entries' sizes, so they must change together. beginFrame() advances
 * the frame number that protects images in use from eviction.
 */
#include "engine/render/text_engine.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/pixel_math.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/utf8.h"

namespace vt {

// The text stays in reading order even when rightToLeft is set. The font is filled in after the
// face is chosen, and width stays 0 if measuring fails.
struct TextEngine::Piece {
  std::u32string text;
  TTF_Font* font = nullptr;
  const FontFace* face = nullptr;
  Script script = Script::Latin;
  bool rightToLeft = false;
  int width = 0;
};

namespace {

// Looks for kana only, so a text written purely in Han characters gives false. Callers ask once
// for the whole text, which keeps the font choice the same on every line.
bool isJapanese(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char32_t c) { return c >= 0x3040 && c <= 0x30FF; });
}

// Control characters, spaces, zero-width and direction marks, and the byte order mark. They stay
// with the current font and are not reported as missing.
bool ignorable(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF;
}

// Kana and full-width forms count too, since scriptOf() puts them in Cjk.
bool isCjkBreakable(char32_t c) {
  return scriptOf(c) == Script::Cjk;
}

// Closing punctuation that must not start a line.
bool closesCjk(char32_t c) {
  // These are Cjk to scriptOf() as well, so wrap() has to exclude them explicitly before it breaks
  // around a character.
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF01 || c == 0xFF1F || c == 0x300D ||
         c == 0x300F || c == 0xFF09;
}

// Direction and script are settings of the font, not of the piece. When pieces of two directions
// share a font, they must be set again before each measurement and each rendering.
void prepare(TTF_Font* font, Script script, bool rightToLeft) {
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, scriptTag(script));
}

// 0x3000 is the full-width space used in CJK text.
std::u32string trimTrailingSpaces(std::u32string s) {
  while (!s.empty() && (s.back() == U' ' || s.back() == U'\t' || s.back() == 0x3000)) s.pop_back();
  return s;
}

// Straight-alpha white text composed over a premultiplied bitmap.
void compose(Bitmap& dst, SDL_Surface* src, int ox, int oy) {
  // Converts only when the layout differs. A converted copy belongs to this function and is freed
  // at the end, while src stays with the caller.
  SDL_Surface* argb = src->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? src
                          : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  // A failed conversion leaves this piece out of the picture and the rest intact.
  if (!argb) return;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    int dy = oy + y;
    // Rows and columns outside the bitmap are clipped, because ink can reach past the measured
    // box.
    if (dy < 0 || dy >= dst.height) continue;
    // The pitch is in bytes and may include padding, so the row is found with byte arithmetic
    // before the cast.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        size_t(y) * size_t(argb->pitch));
    for (int x = 0; x < argb->w; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= dst.width) continue;
      uint32_t a = row[x] >> 24;
      // Only the alpha is used. Copied into all four channels it is premultiplied white: alpha
      // 0x80 gives 0x80808080.
      if (a) dst.at(dx, dy) = blendOver(dst.at(dx, dy), (a << 24) | (a << 16) | (a << 8) | a);
    }
  }
  SDL_UnlockSurface(argb);
  if (argb != src) SDL_FreeSurface(argb);
}

}  // namespace

TextEngine::TextEngine(size_t byteLimit) : byteLimit_(byteLimit) {}
TextEngine::~TextEngine() = default;

// Returns the pieces from left to right as drawn, so a caller can place them by adding up widths.
// Pieces whose font cannot be opened are dropped, so every returned piece has a face and a font.
std::vector<TextEngine::Piece> TextEngine::shapeLine(std::u32string_view line,
                                                     const TextStyle& style, bool japanese) {
  std::vector<Piece> pieces;
  const Script fallbacks[] = {Script::Latin, Script::Cjk, Script::Arabic, Script::Cyrillic};
  for (const TextRun& run : visualRuns(line)) {
    std::u32string_view text = line.substr(run.begin, run.end - run.begin);
    std::vector<Piece> parts;
    // A run stays whole if one face has all its visible characters. Arabic letters can join only
    // within a piece, so needless splits would change their shapes.
    if (const FontFace* whole = fonts_.faceFor(run.script, style.bold, japanese, text);
        whole && std::all_of(text.begin(), text.end(),
                             [&](char32_t c) { return ignorable(c) || whole->covers(c); })) {
      parts.push_back({std::u32string(text), nullptr, whole, run.script, run.rightToLeft, 0});
    } else {
      // Some characters need another font: split at each change of the face that has them.
      for (char32_t c : text) {
        const FontFace* face = nullptr;
        // Staying with the current face while it has the character keeps the number of pieces low
        // and lets spaces follow the word before them.
        if (!parts.empty() && (ignorable(c) || parts.back().face->covers(c)))
          face = parts.back().face;
        if (!face)
          face = fonts_.faceFor(run.script, style.bold, japanese, std::u32string_view(&c, 1));
        // Each pass first tests the face found so far, so the run's own script has priority and
        // the fallbacks are tried in the order listed.
        for (Script s : fallbacks) {
          if (face && (ignorable(c) || face->covers(c))) break;
          face = fonts_.faceFor(s, style.bold, japanese, std::u32string_view(&c, 1));
        }
        if (!face) continue;  // no installed font has it; logged by missingGlyphs callers
        if (!parts.empty() && parts.back().face == face)
          parts.back().text.push_back(c);
        else
          parts.push_back({std::u32string(1, c), nullptr, face, run.script, run.rightToLeft, 0});
      }
      // The parts were collected in reading order, but the first one read belongs at the right: A,
      // B, C must be drawn as C, B, A.
      if (run.rightToLeft) std::reverse(parts.begin(), parts.end());
    }
    for (Piece& p : parts) {
      p.font = fonts_.open(*p.face, style.pixelSize, style.bold);
      if (!p.font) continue;
      prepare(p.font, p.script, p.rightToLeft);
      int w = 0, h = 0;
      // TTF_SizeUTF8 returns 0 on success.
      if (TTF_SizeUTF8(p.font, encodeUtf8(p.text).c_str(), &w, &h) == 0) p.width = w;
      pieces.push_back(std::move(p));
    }
  }
  return pieces;
}

// Shapes the text anew on each call, so wrapping a long paragraph shapes its growing line once per
// segment.
int TextEngine::widthOf(std::u32string_view text, const TextStyle& style, bool japanese) {
  int w = 0;
  for (const Piece& p : shapeLine(text, style, japanese)) w += p.width;
  return w;
}

// Splits at newlines first, then fills each line greedily. Every newline starts another line, so
// "a\n" gives "a" and an empty line, and empty text gives one empty line.
std::vector<std::u32string> TextEngine::wrap(const std::u32string& text, const TextStyle& style,
                                             bool japanese) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find(U'\n', start);
    std::u32string para =
        text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    // Drops the carriage return of a "\r\n" line end.
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    if (style.wrapWidth <= 0) {
      lines.push_back(para);
    } else {
      // Break opportunities: after spaces, and around CJK characters.
      std::vector<std::u32string> segments;
      std::u32string seg;
      for (size_t i = 0; i < para.size(); ++i) {
        char32_t c = para[i];
        // A closing mark is not treated as breakable, so it joins the segment of the character
        // before it.
        bool cjk = isCjkBreakable(c) && !closesCjk(c);
        // Ends the word in progress, so a line may break between Latin text and the CJK character
        // after it. The clear() is needed because a moved-from string has unspecified contents.
        if (cjk && !seg.empty()) segments.push_back(std::move(seg)), seg.clear();
        seg.push_back(c);
        bool next = i + 1 < para.size();
        bool nextCloses = next && closesCjk(para[i + 1]);
        // Breaks after the last of several spaces, so "ab  cd" gives "ab  " and "cd". A break is
        // held back before a closing mark: two Han characters followed by 0x3002 give two
        // segments, the second holding the mark.
        if (((c == U' ' && !(next && para[i + 1] == U' ')) || cjk) && !nextCloses)
          segments.push_back(std::move(seg)), seg.clear();
      }
      if (!seg.empty()) segments.push_back(std::move(seg));
      std::u32string line;
      for (const std::u32string& s : segments) {
        std::u32string candidate = line + s;
        // Trailing spaces do not count against the width. A segment too wide by itself is still
        // accepted on an empty line, so it overflows instead of being cut.
        if (line.empty() ||
            widthOf(trimTrailingSpaces(candidate), style, japanese) <= style.wrapWidth) {
          line = std::move(candidate);
        } else {
          lines.push_back(line);
          line = s;
        }
      }
      // Also reached for an empty paragraph, which keeps blank lines in the result.
      lines.push_back(line);
    }
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Works in two passes, because the bitmap size and the common baseline are known only after every
// line has been shaped. All lines share the largest ascent, descent and skip, so one line with a
// taller fallback font does not make the spacing uneven.
TextImage TextEngine::draw(const std::vector<std::u32string>& lines, const TextStyle& style,
                           bool japanese) {
  struct Laid {
    std::vector<Piece> pieces;
    int width = 0;
  };
  std::vector<Laid> laid;
  int ascent = 0, descent = 0, skip = 0, widest = 0;
  for (const std::u32string& raw : lines) {
    Laid l;
    l.pieces = shapeLine(trimTrailingSpaces(raw), style, japanese);
    for (const Piece& p : l.pieces) {
      l.width += p.width;
      ascent = std::max(ascent, TTF_FontAscent(p.font));
      // SDL_ttf gives the descent as a negative number, so it is negated to a depth.
      descent = std::max(descent, -TTF_FontDescent(p.font));
      skip = std::max(skip, TTF_FontLineSkip(p.font));
    }
    widest = std::max(widest, l.width);
    laid.push_back(std::move(l));
  }
  if (skip == 0) {  // only empty lines: use the Latin face's metrics
    if (const FontFace* f = fonts_.faceFor(Script::Latin, style.bold, false, U"A"))
      if (TTF_Font* font = fonts_.open(*f, style.pixelSize, style.bold)) {
        ascent = TTF_FontAscent(font);
        descent = -TTF_FontDescent(font);
        skip = TTF_FontLineSkip(font);
      }
    // Gives the lines a height even when no font could be opened.
    skip = std::max(skip, style.pixelSize);
  }
  skip = std::max(skip, ascent + descent);
  // Negative spacing is treated as 0, which puts all lines on one baseline.
  float advance = float(skip) * std::max(0.0f, style.lineSpacing);
  TextImage out;
  out.lines = int(lines.size());
  out.lineHeight = int(std::lround(advance));
  out.inkWidth = widest;
  // With a wrap width of 200, a widest line of 150 gives a 200 pixel bitmap and an overflowing one
  // of 230 gives 230. An empty result still gets one pixel.
  int width = std::max(1, style.wrapWidth > 0 ? std::max(style.wrapWidth, widest) : widest);
  // The last line needs its full skip whatever the spacing: three lines with skip 40 and spacing
  // 1.5 advance by 60 and take 2 × 60 + 40 = 160 pixels.
  int height = std::max(1, int(std::lround(advance * float(out.lines - 1))) + skip);
  out.bitmap = Bitmap(width, height);
  for (size_t i = 0; i < laid.size(); ++i) {
    int x = style.align == TextAlign::Left     ? 0
            : style.align == TextAlign::Center ? (width - laid[i].width) / 2
                                               : width - laid[i].width;
    // Computed from the line index rather than added up, so rounding errors do not grow down the
    // text.
    int baseline = int(std::lround(advance * float(i))) + ascent;
    for (const Piece& p : laid[i].pieces) {
      // Shaping later pieces may have changed this font's settings since the piece was measured.
      prepare(p.font, p.script, p.rightToLeft);
      SurfacePtr s(
          TTF_RenderUTF8_Blended(p.font, encodeUtf8(p.text).c_str(), {255, 255, 255, 255}));
      // The rendered surface starts one ascent above its baseline, so subtracting the piece's own
      // ascent lines up different fonts.
      if (s) compose(out.bitmap, s.get(), x, baseline - TTF_FontAscent(p.font));
      x += p.width;
    }
  }
  return out;
}

// Finds or creates the entry, marks it as used in this frame and moves it to the front. The
// pointer survives later insertions, since map nodes do not move, and ends when the entry is
// erased.
TextEngine::Entry* TextEngine::entryFor(std::string_view utf8, const TextStyle& styleIn) {
  if (utf8.empty()) return nullptr;
  TextStyle style = styleIn;
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  style.pixelSize = std::clamp(style.pixelSize, 1, 1024);
  Key key{std::string(utf8), style};
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    // Moves the list node without invalidating the iterator stored in the entry.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    it->second.lastFrame = frame_;
    return &it->second;
  }
  std::u32string text = decodeUtf8(utf8);
  bool japanese = isJapanese(text);
  TextImage image = draw(wrap(text, style, japanese), style, japanese);
  lru_.push_front(key);
  Entry& e = cache_[key];
  e.image = std::move(image);
  e.image.bitmap.findInk();
  e.lastFrame = frame_;
  e.lru = lru_.begin();
  e.bytes = e.image.bitmap.bytes();
  bytes_ += e.bytes;
  return &e;
}

// An entry last used in frame 10 is kept through frame 190 and dropped at 191.
void TextEngine::beginFrame() {
  ++frame_;
  while (!lru_.empty()) {
    auto oldest = cache_.find(lru_.back());
    // The list is ordered by last use, so everything nearer the front is at least as recent.
    if (oldest->second.lastFrame + kIdleFrames >= frame_) break;
    bytes_ -= oldest->second.bytes;
    cache_.erase(oldest);
    lru_.pop_back();
  }
}

// Every pointer from render() and halo() dangles after this. The frame number keeps counting.
void TextEngine::releaseForNewScene() {
  cache_.clear();
  lru_.clear();
  bytes_ = 0;
}

void TextEngine::evictOverLimit() {
  while (bytes_ > byteLimit_ && !lru_.empty()) {
    auto victim = cache_.find(lru_.back());
    // Entries used in this frame are spared even over the limit, so bytes_ can exceed it until a
    // later call.
    if (victim->second.lastFrame == frame_) break;
    bytes_ -= victim->second.bytes;
    cache_.erase(victim);
    lru_.pop_back();
  }
}

// Eviction follows the lookup so that a new image is counted. The entry just returned carries the
// current frame and cannot be the victim.
const TextImage* TextEngine::render(std::string_view utf8, const TextStyle& style) {
  Entry* e = entryFor(utf8, style);
  if (!e) return nullptr;
  evictOverLimit();
  return &e->image;
}

namespace {
// Coverage grown by a round pen of `radius` pixels: each pixel takes the largest coverage
// within the pen, fading over one more pixel beyond it so the edge stays smooth.
Bitmap growCoverage(const Bitmap& src, int radius) {
  // The extra pixel holds the fading edge beyond the pen.
  int pad = radius + 1;
  Bitmap out(src.width + 2 * pad, src.height + 2 * pad);
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> pen;
  for (int dy = -pad; dy <= pad; ++dy)
    for (int dx = -pad; dx <= pad; ++dx) {
      // With radius 2 the pad is 3: distance 2 weighs 1, the offset (1, 2) about 0.76, and
      // distance 3 nothing.
      float weight = std::clamp(float(pad) - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
      if (weight > 0) pen.push_back({dx, dy, weight});
    }
  std::vector<float> alpha(size_t(out.width) * size_t(out.height), 0.0f);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      // A letter's half-covered edge pixels count as its body: the rim starts where the
      // letter visibly ends, not at its faintest fringe.
      float a = std::min(1.0f, 2.0f * float(src.at(x, y) >> 24) / 255.0f);
      // Alpha 64 has become about 0.5 and alpha 128 or more exactly 1.
      if (a <= 0) continue;
      for (const Tap& t : pen) {
        float& o = alpha[size_t(y + pad + t.dy) * size_t(out.width) + size_t(x + pad + t.dx)];
        // Taking the largest value instead of a sum keeps overlapping pens from exceeding full
        // coverage. Offsets never pass the pad, so the index stays inside the output.
        o = std::max(o, a * t.weight);
      }
    }
  for (size_t i = 0; i < alpha.size(); ++i) {
    uint32_t a = uint32_t(std::lround(alpha[i] * 255.0f));
    out.pixels[i] = a << 24 | a << 16 | a << 8 | a;  // premultiplied white
  }
  out.findInk();
  return out;
}
}  // namespace

const Bitmap* TextEngine::halo(std::string_view utf8, const TextStyle& style, int radius) {
  if (radius < 1) return nullptr;
  // Limited before the lookup, so all larger radii share the halo for 64.
  radius = std::min(radius, 64);
  Entry* e = entryFor(utf8, style);
  if (!e) return nullptr;
  auto it = e->halos.find(radius);
  if (it == e->halos.end()) {
    it = e->halos.emplace(radius, growCoverage(e->image.bitmap, radius)).first;
    // Counted in the entry as well as the total, so erasing the entry later subtracts its halos
    // too.
    e->bytes += it->second.bytes();
    bytes_ += it->second.bytes();
  }
  evictOverLimit();
  return &it->second;
}

// Goes through render(), so the image is cached for a later draw. It reports inkWidth because a
// wrapped bitmap can be wider than its text.
std::pair<int, int> TextEngine::measure(std::string_view utf8, const TextStyle& style) {
  if (const TextImage* image = render(utf8, style)) return {image->inkWidth, image->bitmap.height};
  return {0, 0};
}

// Checks the characters that reached a piece first, then adds those that did not. The first step
// lists a missing character at each occurrence, the second only once.
std::u32string TextEngine::missingGlyphs(std::string_view utf8, bool bold) {
  std::u32string text = decodeUtf8(utf8);
  bool japanese = isJapanese(text);
  TextStyle style;
  style.bold = bold;
  style.pixelSize = 16;
  std::u32string missing, covered;
  for (const std::u32string& line : wrap(text, style, japanese))
    for (const Piece& p : shapeLine(line, style, japanese))
      for (char32_t c : p.text) {
        if (ignorable(c)) continue;
        // Asks the opened font, since being in a piece does not prove that its face has the
        // character.
        if (FontLibrary::provides(p.font, c))
          covered.push_back(c);
        else
          missing.push_back(c);
      }
  // Characters no face had at all never reached a piece.
  for (char32_t c : text)
    if (!ignorable(c) && c != U'\n' && covered.find(c) == std::u32string::npos &&
        missing.find(c) == std::u32string::npos)
      missing.push_back(c);
  return missing;
}

// Runs come line by line in left-to-right drawing order, with the text inside each still in
// reading order.
std::vector<TextRunInfo> TextEngine::describeRuns(std::string_view utf8, bool bold) {
  std::u32string text = decodeUtf8(utf8);
  bool japanese = isJapanese(text);
  TextStyle style;
  style.bold = bold;
  style.pixelSize = 16;
  std::vector<TextRunInfo> out;
  for (const std::u32string& line : wrap(text, style, japanese))
    for (const Piece& p : shapeLine(line, style, japanese))
      out.push_back({encodeUtf8(p.text), p.face->family, p.face->file, p.rightToLeft});
  return out;
}

}  // namespace vt
