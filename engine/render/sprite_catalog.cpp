/*
 * Resolves sprite names to files with their size, pivot, border and scale. A lookup reads the
 * manifest if that has not been done, takes the listed entry or else tries the name as an .svg and
 * then a .png file in the art folder, and measures the picture. The result is remembered under the
 * name, failures included. Sizes come from the file's header where possible; decoding the whole
 * picture is the fallback.
 */
#include "engine/render/sprite_catalog.h"
#include "engine/core/reader_error.h"

#include <SDL_image.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/sdl_handles.h"

namespace vt {

namespace {

// The value of attribute `name` inside the tag text, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  size_t pos = 0;
  // The name must follow whitespace and be followed directly by = and a quote: in `<svg
  // stroke-width="2" width="64"` a search for width passes over the first match and returns 64.
  while ((pos = tag.find(name + "=", pos)) != std::string::npos) {
    bool boundary = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t q = pos + name.size() + 1;
    if (boundary && q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
      size_t end = tag.find(tag[q], q + 1);
      if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
    }
    pos += name.size();
  }
  return {};
}

// Takes a positive number, bare or in px: "64" and "64px" both give 64, while "100%" and "4em"
// fail because text is left after the number. `out` may have been written even when this returns
// false.
bool parseLength(const std::string& text, float& out) {
  std::string t = text;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  if (t.size() > 2 && t.ends_with("px")) t.resize(t.size() - 2);
  const char* b = t.data();
  const char* e = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && ptr == e && out > 0;
}

// A PNG starts with an 8-byte signature, then the IHDR chunk's length and type (8 bytes), so width
// is at byte 16 and height at byte 20.
bool readPngSize(const std::filesystem::path& file, Vec2& size) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), 24)) return false;
  if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
  // Big-endian: the bytes 00 00 01 2C give 300.
  auto be = [&](int o) {
    return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) |
           h[o + 3];
  };
  size = {float(be(16)), float(be(20))};
  return size.x > 0 && size.y > 0;
}

// Needs exactly `n` numbers. A failure may leave `out` partly filled, so callers drop the whole
// entry.
bool readFloats(const nlohmann::json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

// Looks only at the first 8192 bytes, where the whole opening svg tag must fit. Width and height
// count only as a pair; otherwise the last two viewBox numbers are the size, so "0 0 48 24" gives
// 48 by 24.
bool readSvgSize(const std::filesystem::path& file, Vec2& size) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string head(8192, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  // A file shorter than the buffer fails the read but still delivers its bytes; gcount cuts off
  // the unused rest.
  head.resize(size_t(in.gcount()));
  size_t start = head.find("<svg");
  if (start == std::string::npos) return false;
  size_t end = head.find('>', start);
  if (end == std::string::npos) return false;
  std::string tag = head.substr(start, end - start);
  float w = 0, h = 0;
  if (parseLength(attribute(tag, "width"), w) && parseLength(attribute(tag, "height"), h)) {
    size = {w, h};
    return true;
  }
  std::istringstream box(attribute(tag, "viewBox"));
  float x, y;
  if (box >> x >> y >> w >> h && w > 0 && h > 0) {
    size = {w, h};
    return true;
  }
  return false;
}

SpriteCatalog::SpriteCatalog(std::filesystem::path artDir) : artDir_(std::move(artDir)) {}

SpriteCatalog& SpriteCatalog::forAssetDir(const std::filesystem::path& assetDir) {
  // Held by pointer and never erased, so the references returned and each thread's `last` stay
  // valid as the map grows.
  static std::map<std::filesystem::path, std::unique_ptr<SpriteCatalog>> catalogs;
  // Sprites ask for their catalog while drawing: the last one answers without a path lookup.
  thread_local std::string lastDir;
  thread_local SpriteCatalog* last = nullptr;
  if (last && assetDir.native() == lastDir) return *last;
  auto& slot = catalogs[assetDir];
  if (!slot) slot = std::make_unique<SpriteCatalog>(assetDir / "art");
  lastDir = assetDir.native();
  last = slot.get();
  return *slot;
}

const std::string& SpriteCatalog::manifestError() {
  loadManifest();
  return manifestError_;
}

void SpriteCatalog::loadManifest() {
  if (loaded_) return;
  // Set before reading, so a missing or broken manifest is not tried again. A missing one is no
  // error: names then resolve by file name alone.
  loaded_ = true;
  std::filesystem::path file = artDir_ / "manifest.json";
  std::ifstream in(file);
  if (!in) return;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (...) {
    manifestError_ = readerErrorText(file.string(), "", describeCurrentException());
    logError("render", "{}", manifestError_);
    return;
  }
  const nlohmann::json* sprites =
      doc.is_object() && doc.contains("sprites") ? &doc["sprites"] : nullptr;
  if (!sprites || !sprites->is_object()) {
    manifestError_ = file.string() + ": expected {\"sprites\": {...}}";
    logError("render", "{}", manifestError_);
    return;
  }
  for (const auto& [name, entry] : sprites->items()) {
    // Each bad entry is logged and skipped while the others still load; manifestError_ keeps only
    // the last message.
    auto bad = [&](const std::string& what) {
      manifestError_ = file.string() + ": sprite '" + name + "': " + what;
      logError("render", "{}", manifestError_);
    };
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
      bad("needs a \"file\" string");
      continue;
    }
    SpriteInfo info;
    info.name = name;
    std::string rel = entry["file"].get<std::string>();
    info.file = artDir_ / rel;
    info.isSvg = !rel.ends_with(".png");
    if (entry.contains("pivot") && !readFloats(entry["pivot"], &info.pivot.x, 2)) {
      bad("\"pivot\" must be [x, y]");
      continue;
    }
    if (entry.contains("unitsPerWorldUnit")) {
      const auto& u = entry["unitsPerWorldUnit"];
      if (!u.is_number() || u.get<float>() <= 0) {
        bad("\"unitsPerWorldUnit\" must be a positive number");
        continue;
      }
      info.unitsPerWorldUnit = u.get<float>();
    }
    if (entry.contains("border") && !readFloats(entry["border"], info.border.data(), 4)) {
      bad("\"border\" must be [left, top, right, bottom]");
      continue;
    }
    entries_[name] = std::move(info);
  }
}

bool SpriteCatalog::measure(SpriteInfo& info) const {
  if (info.isSvg ? readSvgSize(info.file, info.size) : readPngSize(info.file, info.size))
    return true;
  // Fall back to decoding the file once.
  SurfacePtr s(IMG_Load(info.file.string().c_str()));
  if (!s) return false;
  info.size = {float(s->w), float(s->h)};
  return true;
}

// SpriteCache keeps the address of a SpriteInfo in its requests and memos, so a resolved entry
// must neither move nor be replaced.
const SpriteInfo* SpriteCatalog::find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = resolved_.find(name);
  // A null here is an earlier failure, returned without touching the disk or logging again.
  if (it != resolved_.end()) return it->second.get();
  loadManifest();
  auto info = std::make_unique<SpriteInfo>();
  auto listed = entries_.find(name);
  if (listed != entries_.end()) {
    *info = listed->second;
  } else {
    info->name = std::string(name);
    info->file = artDir_ / (std::string(name) + ".svg");
    if (!std::filesystem::exists(info->file)) {
      info->file = artDir_ / (std::string(name) + ".png");
      info->isSvg = false;
    }
  }
  if (!measure(*info)) {
    if (listed == entries_.end() && !std::filesystem::exists(info->file))
      logError("render", "sprite '{}': not in the manifest and no {}.svg or .png in {}", name,
               std::string(name), artDir_.string());
    else
      logError("render", "sprite '{}': cannot read {}", name, info->file.string());
    info.reset();
  }
  const SpriteInfo* out = info.get();
  resolved_.emplace(std::string(name), std::move(info));
  return out;
}

}  // namespace vt
