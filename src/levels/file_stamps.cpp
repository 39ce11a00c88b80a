/*
 * Caches built documents in two layers: a process-wide list of the latest keys, and in each entry
 * the JSON with the file stamps it was built from. Each layer has its own mutex, so building one
 * document does not hold up the lookup of another.
 */
#include "src/levels/file_stamps.h"

#include <algorithm>
#include <list>

#include "engine/core/file_stamp.h"

namespace vt::levels {

std::shared_ptr<CachedDocument> CachedDocument::shared(
    const std::string& key, std::function<std::vector<std::filesystem::path>()> files,
    std::function<nlohmann::json()> build) {
  static std::mutex mutex;
  static std::list<std::pair<std::string, std::shared_ptr<CachedDocument>>> documents;
  std::lock_guard lock(mutex);
  auto it = std::find_if(documents.begin(), documents.end(),
                         [&](const auto& d) { return d.first == key; });
  if (it != documents.end()) {
    documents.splice(documents.begin(), documents, it);
  } else {
    documents.emplace_front(key,
                            std::make_shared<CachedDocument>(std::move(files), std::move(build)));
    // Drops the least recently requested entry; callers still holding its pointer keep it alive.
    if (documents.size() > kKept) documents.pop_back();
  }
  return documents.front().second;
}

nlohmann::json CachedDocument::get() {
  return *share();
}

std::shared_ptr<const nlohmann::json> CachedDocument::share() {
  std::lock_guard lock(mutex_);
  // Stamped before building, so an edit made during the build shows up as a difference next time.
  std::vector<Stamp> now;
  for (const std::filesystem::path& file : files_()) {
    now.push_back({file, fileStamp(file)});
  }
  if (!doc_ || now != stamps_) {
    doc_.reset();  // a failed build is not kept
    doc_ = std::make_shared<const nlohmann::json>(build_());
    stamps_ = std::move(now);
  }
  return doc_;
}

}  // namespace vt::levels
