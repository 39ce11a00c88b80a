#pragma once
// What a cache of a file's contents compares to know the file is unchanged: whether it is
// there, whether it is a regular file, its change time and its size, from one stat call
// (a level open checks a dozen files, and each std::filesystem query is a stat of its own).

#include <cstdint>
#include <filesystem>

namespace vt {

struct FileStamp {
  bool exists = false;
  bool regular = false;
  int64_t changedNs = 0;  // last write, nanoseconds since the epoch
  uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// A missing or unreadable file gives the stamp of nothing there.
FileStamp fileStamp(const std::filesystem::path& file);

}  // namespace vt
