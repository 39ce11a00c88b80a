#pragma once
// A document built from files, kept until one of them changes: a level scene is expanded again
// only when a level file was edited, added or removed (F5 after a designer's save), not on every
// load, and not for every engine of a process (the solvers start one per replay).

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/file_stamp.h"

namespace vt::levels {

class CachedDocument {
 public:
  // The files the document depends on (a missing one counts as a state too) and how to build
  // it. `files` is called at every get(), `build` only when a stamp differs.
  CachedDocument(std::function<std::vector<std::filesystem::path>()> files,
                 std::function<nlohmann::json()> build)
      : files_(std::move(files)), build_(std::move(build)) {}
  // A copy of the document, built again first if a file changed. Throws what `build` throws;
  // a failed build is not kept. Safe to call from several threads.
  nlohmann::json get();
  // The document itself, read only; a later rebuild makes a new one and leaves this as it is.
  std::shared_ptr<const nlohmann::json> share();

  // The one cached document of `key` (an asset folder and a scene name) in this process,
  // made with `files` and `build` on first use; the kKept most recently asked for are kept:
  // enough for a play going from level to level and for a solver's replays, without holding a
  // document of every level a long session opened.
  static std::shared_ptr<CachedDocument> shared(
      const std::string& key, std::function<std::vector<std::filesystem::path>()> files,
      std::function<nlohmann::json()> build);
  static constexpr size_t kKept = 8;

 private:
  struct Stamp {
    std::filesystem::path file;
    FileStamp stamp;
    bool operator==(const Stamp&) const = default;
  };
  std::function<std::vector<std::filesystem::path>()> files_;
  std::function<nlohmann::json()> build_;
  std::vector<Stamp> stamps_;
  std::shared_ptr<const nlohmann::json> doc_;
  std::mutex mutex_;
};

}  // namespace vt::levels
