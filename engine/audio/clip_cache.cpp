/*
 * Keeps each clip as a fixed header followed by its raw samples, in a folder named after the
 * version. load trusts nothing but a file whose header matches the shape asked for and whose
 * samples match the checksum. store writes a temporary file and renames it, so load does not meet
 * a half-written one under the final name. Failures come back as an empty result or a logged
 * warning, and the caller goes on without the cache.
 */
#include "engine/audio/clip_cache.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace vt::audio {

namespace {

constexpr std::array<char, 8> kMagic{'V', 'T', 'P', 'C', 'M', '1', 0, 0};

struct Header {
  std::array<char, 8> magic;
  std::uint32_t channels;
  std::uint32_t sampleRate;
  std::uint64_t frames;
  std::uint64_t checksum;
};
// The header is written and read as raw memory, so its size is part of the file format: 8 + 4 + 4
// + 8 + 8 = 32, with no padding.
static_assert(sizeof(Header) == 32);

// FNV-1a over the sample bytes: enough to notice a truncated or damaged file.
std::uint64_t checksumOf(std::span<const std::int16_t> samples) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
  for (std::size_t i = 0; i < samples.size_bytes(); ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
  return h;
}

// Decides which folders removeOtherVersions may delete: only names of exactly 16 hex digits, so
// anything else kept beside them stays.
bool looksLikeVersion(const std::string& name) {
  if (name.size() != 16) return false;
  for (char c : name)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// directory_ is declared before version_, so it is built while the version argument still holds
// its text.
ClipCache::ClipCache(std::filesystem::path folder, std::string version)
    : folder_(std::move(folder)), directory_(folder_ / version), version_(std::move(version)) {}

// With no dot or slash allowed, a name cannot lead out of directory_.
bool ClipCache::cacheableName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

std::filesystem::path ClipCache::fileFor(const std::string& name) const {
  return directory_ / (name + ".pcm");
}

std::optional<std::vector<std::int16_t>> ClipCache::load(const std::string& name, int channels,
                                                         int sampleRate, std::size_t frames) const {
  if (!cacheableName(name)) return std::nullopt;
  std::ifstream in(fileFor(name), std::ios::binary);
  if (!in) return std::nullopt;
  Header h{};
  // Another shape is a plain miss without a warning, and it is found before memory is set aside
  // for the samples.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic ||
      h.channels != std::uint32_t(channels) || h.sampleRate != std::uint32_t(sampleRate) ||
      h.frames != frames)
    return std::nullopt;
  std::vector<std::int16_t> samples(frames * std::size_t(channels));
  auto bytes = std::streamsize(samples.size() * sizeof(std::int16_t));
  // The peek turns away a file with bytes left over after the samples.
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes) || in.peek() != EOF ||
      checksumOf(samples) != h.checksum) {
    logWarning("audio", "sound cache: {} is damaged; making the clip again",
               fileFor(name).string());
    return std::nullopt;
  }
  return samples;
}

void ClipCache::store(const std::string& name, int channels, int sampleRate,
                      std::span<const std::int16_t> samples) const {
  if (!cacheableName(name)) return;
  // Runs once per ClipCache, at its first store; a run that only loads removes nothing.
  std::call_once(pruned_, [this] { removeOtherVersions(); });
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  std::filesystem::path file = fileFor(name);
  std::filesystem::path aside = file;
  // The process id keeps two running programs from writing to the same temporary file.
  aside += ".tmp" + std::to_string(::getpid());
  Header h{kMagic, std::uint32_t(channels), std::uint32_t(sampleRate),
           samples.size() / std::size_t(channels), checksumOf(samples)};
  bool written = false;
  {
    // The block closes the stream before the rename.
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    written = out && out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
              out.write(reinterpret_cast<const char*>(samples.data()),
                        std::streamsize(samples.size_bytes()));
  }
  // A failed create_directories shows up here too, as the file could not be opened.
  if (written) std::filesystem::rename(aside, file, ec);
  if (!written || ec) {
    std::filesystem::remove(aside, ec);
    std::call_once(reportedFailure_, [&] {
      logWarning("audio", "sound cache: cannot write {}; sounds will be made at every start",
                 file.string());
    });
  }
}

void ClipCache::removeOtherVersions() const {
  std::error_code ec;
  // If the folder does not exist yet, ec takes the error and the loop has nothing to visit.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    std::string name = entry.path().filename().string();
    if (name == version_ || !looksLikeVersion(name) || !entry.is_directory(ec)) continue;
    std::filesystem::remove_all(entry.path(), ec);
    if (ec) logWarning("audio", "sound cache: cannot remove {}", entry.path().string());
  }
}

}  // namespace vt::audio
