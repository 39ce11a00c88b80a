#pragma once
// Made clips kept on disk between runs, so the sound bank is synthesised once, not at every
// start: <folder>/<version>/<clip>.pcm, one file per clip, checked by shape, size and checksum
// when read. The version names everything that makes the samples (kSynthVersion); the first
// store under a new version removes the folders of the others.
//
// Any thread may use it. It is only a shortcut: a file that cannot be read or written is
// reported and the clip is made as if there were no cache.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt::audio {

class ClipCache {
 public:
  ClipCache(std::filesystem::path folder, std::string version);

  // The samples kept for `name`, when a sound file of exactly that shape is there and intact.
  std::optional<std::vector<std::int16_t>> load(const std::string& name, int channels,
                                                int sampleRate, std::size_t frames) const;
  // Keeps the samples (written aside, then moved into place).
  void store(const std::string& name, int channels, int sampleRate,
             std::span<const std::int16_t> samples) const;

  // <folder>/<version>
  const std::filesystem::path& directory() const { return directory_; }
  // Names usable as file names: letters, digits, '_' and '-'. Others are never cached.
  static bool cacheableName(const std::string& name);

 private:
  std::filesystem::path fileFor(const std::string& name) const;
  void removeOtherVersions() const;

  std::filesystem::path folder_, directory_;
  std::string version_;
  mutable std::once_flag pruned_;
  mutable std::once_flag reportedFailure_;
};

}  // namespace vt::audio
