#pragma once
// Fonts for each script, chosen through fontconfig among the installed fonts: Noto Sans for
// Latin, Cyrillic, Greek and Vietnamese, Noto Sans Arabic for Arabic, Droid Sans Fallback for
// Japanese and Chinese; Noto and Droid faces are preferred over any other installed face.
// Open SDL_ttf fonts are kept per file, size and style.

#include <future>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/text_runs.h"

typedef struct _TTF_Font TTF_Font;
typedef struct _FcCharSet FcCharSet;

namespace vt {

struct FontFace {
  std::string file;
  int index = 0;
  std::string family;
  bool bold = false;             // the face itself is bold (else bold is synthesised)
  FcCharSet* charset = nullptr;  // owned by the library
  bool covers(char32_t c) const;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Faces for a script, best first. `japanese` picks the Japanese language for Han text.
  const std::vector<FontFace>& candidates(Script script, bool bold, bool japanese);
  // The first candidate that covers every character of `text`, else the first that covers
  // `text[0]`, else null.
  const FontFace* faceFor(Script script, bool bold, bool japanese, std::u32string_view text);
  // An open font at a pixel size, owned by the library (the least recently used of many
  // are closed). Null with a logged error when the file cannot be opened.
  TTF_Font* open(const FontFace& face, int pixelSize, bool bold);
  // True when the opened font has a glyph for `c` (TTF_GlyphIsProvided32).
  static bool provides(TTF_Font* font, char32_t c);

 private:
  std::vector<FontFace> query(Script script, bool bold, bool japanese);
  void waitForConfiguration();

  std::future<bool> configured_;  // fontconfig read on a helper; valid until waited for

  std::map<std::tuple<int, bool, bool>, std::vector<FontFace>> candidates_;
  using FontKey = std::tuple<std::string, int, int, bool>;
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::list<FontKey>::iterator lru;
  };
  std::map<FontKey, OpenFont> open_;
  std::list<FontKey> lru_;
  static constexpr size_t kMaxOpenFonts = 48;
};

}  // namespace vt
