#pragma once
// What the art set holds: assets/art/manifest.json read once, plus each file's natural size.
//   {"sprites": {"rope/bow": {"file": "rope/bow.svg", "pivot": [0.5, 0.5],
//                             "unitsPerWorldUnit": 100, "border": [l, t, r, b]}, ...}}
// Pivots are fractions of the size from the bottom-left corner; borders (9-slice) are in the
// file's own units. A name missing from the manifest falls back to <art>/<name>.svg or .png
// with the defaults, so new art works before it is listed.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace vt {

struct SpriteInfo {
  std::string name;
  std::filesystem::path file;
  bool isSvg = true;
  Vec2 pivot{0.5f, 0.5f};
  float unitsPerWorldUnit = 100;
  std::array<float, 4> border{};  // left, top, right, bottom in file units
  Vec2 size;                      // natural size in file units (SVG user units, PNG pixels)
  Vec2 worldSize() const { return size / unitsPerWorldUnit; }
  bool hasBorder() const {
    return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
  }
};

class SpriteCatalog {
 public:
  explicit SpriteCatalog(std::filesystem::path artDir);

  // The catalog of <assetDir>/art, shared by everything that draws from that folder.
  static SpriteCatalog& forAssetDir(const std::filesystem::path& assetDir);

  // Null (logged once per name) when the sprite has no readable file.
  const SpriteInfo* find(std::string_view name);
  // Empty when the manifest read fine (or does not exist).
  const std::string& manifestError();
  const std::filesystem::path& artDir() const { return artDir_; }

 private:
  void loadManifest();
  bool measure(SpriteInfo& info) const;

  std::filesystem::path artDir_;
  bool loaded_ = false;
  std::string manifestError_;
  std::map<std::string, SpriteInfo, std::less<>> entries_;
  std::map<std::string, std::unique_ptr<SpriteInfo>, std::less<>> resolved_;  // null: missing
};

// Natural size of an SVG from its root element (width/height, else viewBox); false when the
// file is unreadable or uses units other than px.
bool readSvgSize(const std::filesystem::path& file, Vec2& size);

}  // namespace vt
