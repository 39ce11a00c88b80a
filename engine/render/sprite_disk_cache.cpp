/*
 * Keeps rasterised bitmaps as single files, each a fixed header followed by the raw pixels. A
 * caller gets a key from keyFor, tries load, and after a miss makes the bitmap itself and hands it
 * to store under the same key. Reading turns whatever does not check out into a miss, and writing
 * goes through a side file, so a half-written picture is not taken for a whole one. After
 * construction just the two once flags change, for the trim and the warning.
 */
#include "engine/render/sprite_disk_cache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace vt {

namespace {

constexpr std::array<char, 8> kMagic{'V', 'T', 'S', 'P', 'R', '1', 0, 0};
// Bump when the way pixels are made changes (premultiplication, the bitmap layout).
constexpr int kFormatVersion = 1;

struct Header {
  std::array<char, 8> magic;
  std::uint32_t width, height;
  std::uint64_t checksum;
};
// The header is written and read as raw bytes, so it must have no padding: 8 + 4 + 4 + 8 = 24.
// Another layout would make files already on disk unreadable.
static_assert(sizeof(Header) == 24);

std::uint64_t fnv1a(const void* data, size_t bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// A word-at-a-time checksum: frames of pixels are megabytes.
std::uint64_t checksumOf(const std::vector<uint32_t>& pixels) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (uint32_t p : pixels) h = (h ^ p) * 0x100000001b3ull;
  return h;
}

}  // namespace

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder, std::uintmax_t byteLimit,
                                 std::filesystem::path shipped)
    : folder_(std::move(folder)), shipped_(std::move(shipped)), byteLimit_(byteLimit) {}

// Whatever can change the pixels goes into one text, with '|' between the parts so that
// neighbouring numbers cannot run together; its hash in 16 hex digits is the file name. An edited
// source file gets a new key, and the old entry stays until trim removes it.
std::string SpriteDiskCache::keyFor(const std::filesystem::path& file, int width, int height) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  auto changed = std::filesystem::last_write_time(file, ec);
  if (ec) return {};
  const SDL_version* image = IMG_Linked_Version();
  std::string text = std::filesystem::absolute(file, ec).string() + "|" + std::to_string(size) +
                     "|" + std::to_string(changed.time_since_epoch().count()) + "|" +
                     std::to_string(width) + "x" + std::to_string(height) + "|" +
                     std::to_string(image->major) + "." + std::to_string(image->minor) + "." +
                     std::to_string(image->patch) + "|" + std::to_string(kFormatVersion);
  char name[17];
  std::snprintf(name, sizeof name, "%016llx",
                static_cast<unsigned long long>(fnv1a(text.data(), text.size())));
  return name;
}

std::optional<Bitmap> SpriteDiskCache::load(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  std::optional<Bitmap> kept;
  if (!folder_.empty()) kept = loadFrom(folder_ / (key + ".px"));
  if (!kept && !shipped_.empty()) kept = loadFrom(shipped_ / (key + ".px"));
  return kept;
}

std::optional<Bitmap> SpriteDiskCache::loadFrom(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Header h{};
  // The sides are checked before the bitmap is allocated, so a damaged header cannot ask for a
  // huge block of memory.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic || h.width == 0 ||
      h.height == 0 || h.width > 16384 || h.height > 16384)
    return std::nullopt;
  Bitmap b(int(h.width), int(h.height));
  // Besides a short read, bytes left over after the pixels also reject the file: its length has to
  // match the header exactly.
  if (!in.read(reinterpret_cast<char*>(b.pixels.data()), std::streamsize(b.bytes())) ||
      in.peek() != EOF || checksumOf(b.pixels) != h.checksum)
    return std::nullopt;
  return b;
}

void SpriteDiskCache::store(const std::string& key, const Bitmap& bitmap) const {
  if (folder_.empty() || key.empty() || bitmap.empty()) return;
  // Runs before this bitmap is written, so the new file is not among those counted or removed.
  std::call_once(trimmed_, [this] { trim(); });
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::filesystem::path file = folder_ / (key + ".px");
  // Process id and bitmap address keep writers at work at the same time on separate side files.
  // The rename then puts the finished file in place in one step, after the inner scope has closed
  // the stream.
  std::filesystem::path aside = file;
  aside += ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(reinterpret_cast<uintptr_t>(&bitmap));
  Header h{kMagic, uint32_t(bitmap.width), uint32_t(bitmap.height), checksumOf(bitmap.pixels)};
  bool written = false;
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    written = out && out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
              out.write(reinterpret_cast<const char*>(bitmap.pixels.data()),
                        std::streamsize(bitmap.bytes()));
  }
  if (written) std::filesystem::rename(aside, file, ec);
  if (!written || ec) {
    std::filesystem::remove(aside, ec);
    std::call_once(reported_, [&] {
      logWarning("render", "sprite cache: cannot write {}; sprites will be rasterised again",
                 file.string());
    });
  }
}

// Once per run, before the first store: the oldest files go until the folder is well under
// its limit.
void SpriteDiskCache::trim() const {
  struct Kept {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    std::uintmax_t bytes;
  };
  std::vector<Kept> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    // Side files end in ".tmp…", so their extension is not ".px" and they are neither counted nor
    // removed here.
    if (entry.path().extension() != ".px" || !entry.is_regular_file(ec)) continue;
    Kept k{entry.path(), entry.last_write_time(ec), entry.file_size(ec)};
    total += k.bytes;
    files.push_back(std::move(k));
  }
  if (total <= byteLimit_) return;
  std::sort(files.begin(), files.end(),
            [](const Kept& a, const Kept& b) { return a.time < b.time; });
  for (const Kept& k : files) {
    // Stops at three quarters of the limit, 192 MiB of the default 256, so that the next runs have
    // room before files must go again.
    if (total <= byteLimit_ / 4 * 3) break;
    if (std::filesystem::remove(k.path, ec)) total -= k.bytes;
  }
}

}  // namespace vt
