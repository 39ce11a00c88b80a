#pragma once
// Rasterised sprites kept on disk between runs, so a picture is rasterised from its SVG once
// per size, not at every start or scene: <folder>/<key>.px, the key a hash of the file's path,
// size and change time, the bitmap size asked for and the rasteriser's version. Files are checked
// by size and checksum when read; past the byte limit the oldest go (checked once a run).
//
// A second folder, read only, may hold sprites made when the game was built (the first
// frame of its first scene): a fresh data folder then starts as fast as a kept one. It is read
// under the same keys and checks, after the data folder.
//
// Any thread may use it. It is only a shortcut: a file that cannot be read or written is
// reported once and the sprite is rasterised as if there were no cache.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/render/bitmap.h"

namespace vt {

class SpriteDiskCache {
 public:
  // `folder` empty: nothing is stored, only `shipped` is read.
  explicit SpriteDiskCache(std::filesystem::path folder, std::uintmax_t byteLimit = kByteLimit,
                           std::filesystem::path shipped = {});

  // The key for `file` rasterised `width` × `height` pixels (0: following the other side);
  // empty when the file cannot be stat'ed.
  static std::string keyFor(const std::filesystem::path& file, int width, int height);
  std::optional<Bitmap> load(const std::string& key) const;
  void store(const std::string& key, const Bitmap& bitmap) const;

  static constexpr std::uintmax_t kByteLimit = std::uintmax_t(256) << 20;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void trim() const;
  static std::optional<Bitmap> loadFrom(const std::filesystem::path& file);
  std::filesystem::path folder_;
  std::filesystem::path shipped_;
  std::uintmax_t byteLimit_;
  mutable std::once_flag trimmed_, reported_;
};

}  // namespace vt
