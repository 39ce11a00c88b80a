#pragma once
// A document built from files, kept until one of them changes: a level scene is expanded again
// only when a level file was edited, added or removed (F5 after a designer's save), not on every
// load.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace vt::levels {

class CachedDocument {
 public:
  // The files the document depends on (a missing one counts as a state too) and how to build
  // it. `files` is called at every get(), `build` only when a stamp differs.
  CachedDocument(std::function<std::vector<std::filesystem::path>()> files,
                 std::function<nlohmann::json()> build)
      : files_(std::move(files)), build_(std::move(build)) {}
  // Throws what `build` throws; a failed build is not kept.
  const nlohmann::json& get();

 private:
  struct Stamp {
    std::filesystem::path file;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  std::function<std::vector<std::filesystem::path>()> files_;
  std::function<nlohmann::json()> build_;
  std::vector<Stamp> stamps_;
  nlohmann::json doc_;
  bool built_ = false;
};

}  // namespace vt::levels
