/*
 * Turns a script, weight and text into an open SDL_ttf font through two caches. faceFor searches
 * the list that candidates keeps for a script and style, which query fills from fontconfig on
 * first use; open then loads the chosen face at a size and keeps it in a least recently used
 * cache. The constructor starts fontconfig's setup on another thread, and query and the destructor
 * wait for it before touching fontconfig. Faces last as long as the library, while an open font
 * can be closed by a later open.
 */
#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/log.h"

namespace vt {

namespace {

struct ScriptHint {
  const char* family;
  const char* lang;
};

// The family is a wish, not a demand: fontconfig still sorts the other installed fonts behind it
// when it is missing.
ScriptHint hintFor(Script script, bool japanese) {
  switch (script) {
    case Script::Arabic:
      return {"Noto Sans Arabic", "ar"};
    case Script::Cjk:
      return {"Droid Sans Fallback", japanese ? "ja" : "zh-cn"};
    case Script::Cyrillic:
      return {"Noto Sans", "ru"};
    case Script::Greek:
      return {"Noto Sans", "el"};
    default:
      return {"Noto Sans", "en"};
  }
}

// fontconfig's configuration is freed when the last library closes (it holds allocations
// that leak checkers report otherwise).
int g_liveLibraries = 0;

bool preferredFamily(const std::string& family) {
  return family.starts_with("Noto") || family.starts_with("Droid");
}

bool usableFile(const std::string& file) {
  auto ends = [&](const char* e) { return file.ends_with(e); };
  return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF");
}

}  // namespace

bool FontFace::covers(char32_t c) const {
  return charset && FcCharSetHasChar(charset, FcChar32(c));
}

FontLibrary::FontLibrary() {
  if (!TTF_WasInit() && TTF_Init() != 0) logError("text", "SDL_ttf: {}", TTF_GetError());
  // Reading fontconfig's configuration takes milliseconds the start need not wait for: it
  // goes on while the scene loads, and the first text asked for waits for it.
  configured_ = std::async(std::launch::async, [] { return FcInit() == FcTrue; });
  ++g_liveLibraries;
}

// get() empties the future, so only the first call waits or logs; later ones return at the valid()
// test.
void FontLibrary::waitForConfiguration() {
  if (!configured_.valid()) return;
  if (!configured_.get()) logError("text", "fontconfig could not start");
}

FontLibrary::~FontLibrary() {
  // If no text was asked for, the setup may still be running, and FcFini must not free the
  // configuration under it.
  waitForConfiguration();
  for (auto& [key, f] : open_) TTF_CloseFont(f.font);
  for (auto& [key, faces] : candidates_)
    for (FontFace& face : faces) FcCharSetDestroy(face.charset);
  if (--g_liveLibraries == 0) FcFini();
}

std::vector<FontFace> FontLibrary::query(Script script, bool bold, bool japanese) {
  waitForConfiguration();
  ScriptHint hint = hintFor(script, japanese);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(hint.family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(hint.lang));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontSort expects both substitutions first: the configuration's own rules, then defaults for
  // properties left unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);

  // Each list keeps fontconfig's order, so a sorted A, Noto B, C, Noto D comes out as B, D, A, C.
  std::vector<FontFace> preferred, others;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    FcPatternGetString(font, FC_FAMILY, 0, &family);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    std::string path = reinterpret_cast<const char*>(file);
    if (!usableFile(path) || slant != FC_SLANT_ROMAN) continue;
    FontFace face;
    face.file = path;
    face.index = index;
    face.family = family ? reinterpret_cast<const char*>(family) : "";
    // On fontconfig's scale regular is 80, medium 100 and bold 200. A bold request takes 200 and
    // up, or 80 to 100 to embolden, but refuses a semi-bold 180; a regular request takes
    // everything below 200.
    face.bold = weight >= FC_WEIGHT_BOLD;
    // Only faces of the asked weight, or regular ones that can be emboldened.
    if (face.bold != bold && !(bold && weight <= FC_WEIGHT_MEDIUM && weight >= FC_WEIGHT_REGULAR))
      continue;
    // The charset belongs to the set destroyed below, so the face takes its own reference, after
    // the last test that could skip the font and leave that reference unreleased.
    face.charset = FcCharSetCopy(charset);
    (preferredFamily(face.family) ? preferred : others).push_back(face);
  }
  if (set) FcFontSetDestroy(set);
  preferred.insert(preferred.end(), others.begin(), others.end());
  if (preferred.empty())
    logError("text", "fontconfig offers no font for the '{}' script", scriptTag(script));
  return preferred;
}

const std::vector<FontFace>& FontLibrary::candidates(Script script, bool bold, bool japanese) {
  // The Japanese flag is dropped for scripts other than Cjk so that both requests share one entry.
  // Empty results are stored too, and map entries never move, so the pointers faceFor returns stay
  // valid.
  auto key = std::make_tuple(int(script), bold, japanese && script == Script::Cjk);
  auto it = candidates_.find(key);
  if (it == candidates_.end())
    it = candidates_.emplace(key, query(script, bold, std::get<2>(key))).first;
  return it->second;
}

const FontFace* FontLibrary::faceFor(Script script, bool bold, bool japanese,
                                     std::u32string_view text) {
  const auto& faces = candidates(script, bold, japanese);
  for (const FontFace& f : faces) {
    bool all = true;
    // Spaces and control characters need no glyph; empty text accepts the first face.
    for (char32_t c : text)
      if (c > 0x20 && !f.covers(c)) {
        all = false;
        break;
      }
    if (all) return &f;
  }
  if (!text.empty())
    for (const FontFace& f : faces)
      if (f.covers(text[0])) return &f;
  return nullptr;
}

TTF_Font* FontLibrary::open(const FontFace& face, int pixelSize, bool bold) {
  // A face that is itself bold is opened plain, so bold and regular requests for it share one
  // entry.
  bool synthBold = bold && !face.bold;
  FontKey key{face.file, face.index, pixelSize, synthBold};
  auto it = open_.find(key);
  if (it != open_.end()) {
    // splice moves the node without invalidating the iterator kept in open_.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  if (!font) {
    logError("text", "cannot open font {}: {}", face.file, TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  lru_.push_front(key);
  open_[key] = {font, lru_.begin()};
  // The new font is already at the front, so a 49th entry pushes out the one at the back, not
  // itself. The key is looked up before pop_back destroys it.
  while (open_.size() > kMaxOpenFonts) {
    auto victim = open_.find(lru_.back());
    TTF_CloseFont(victim->second.font);
    open_.erase(victim);
    lru_.pop_back();
  }
  return font;
}

bool FontLibrary::provides(TTF_Font* font, char32_t c) {
  return font && TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
}

}  // namespace vt
