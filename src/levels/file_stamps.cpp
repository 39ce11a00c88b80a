#include "src/levels/file_stamps.h"

namespace vt::levels {

const nlohmann::json& CachedDocument::get() {
  std::vector<Stamp> now;
  for (const std::filesystem::path& file : files_()) {
    Stamp s{file};
    std::error_code ec;
    s.time = std::filesystem::last_write_time(file, ec);
    s.exists = !ec;
    if (s.exists) s.size = std::filesystem::file_size(file, ec);
    now.push_back(std::move(s));
  }
  if (!built_ || now != stamps_) {
    built_ = false;
    doc_ = build_();
    stamps_ = std::move(now);
    built_ = true;
  }
  return doc_;
}

}  // namespace vt::levels
