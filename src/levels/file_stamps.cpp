#include "src/levels/file_stamps.h"

#include <map>

namespace vt::levels {

std::shared_ptr<CachedDocument> CachedDocument::shared(
    const std::string& key, std::function<std::vector<std::filesystem::path>()> files,
    std::function<nlohmann::json()> build) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<CachedDocument>> documents;
  std::lock_guard lock(mutex);
  std::shared_ptr<CachedDocument>& doc = documents[key];
  if (!doc) doc = std::make_shared<CachedDocument>(std::move(files), std::move(build));
  return doc;
}

nlohmann::json CachedDocument::get() {
  std::lock_guard lock(mutex_);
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
