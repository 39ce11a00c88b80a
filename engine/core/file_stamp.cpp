/*
 * Fills a comparable stamp from one stat call, which follows symbolic links, so a link reports its
 * target's values.
 */
#include "engine/core/file_stamp.h"

#include <sys/stat.h>

namespace vt {

FileStamp fileStamp(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  FileStamp s;
  s.exists = true;
  s.regular = S_ISREG(info.st_mode);
  s.changedNs = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  s.size = uint64_t(info.st_size);
  return s;
}

}  // namespace vt
