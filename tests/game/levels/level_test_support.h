#pragma once
// An asset folder of its own for level file tests: the real art, sounds and scenes linked in,
// a copy of the prefabs, and empty level folders the test fills.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vt::levels::test {

class TempAssets {
 public:
  explicit TempAssets(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("vt_levels_" + name)) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "levels" / "rope");
    std::filesystem::create_directories(dir_ / "levels" / "sling");
    for (const char* sub : {"art", "sounds", "scenes"})
      std::filesystem::create_directory_symlink(std::filesystem::path(VT_TEST_ASSET_DIR) / sub,
                                                dir_ / sub);
    // A copy, so a test may edit a prefab.
    std::filesystem::copy(std::filesystem::path(VT_TEST_ASSET_DIR) / "prefabs", dir_ / "prefabs",
                          std::filesystem::copy_options::recursive);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }
  // Writes levels/<game>/<file> with `text`.
  void write(const std::string& game, const std::string& file, const std::string& text) const {
    std::ofstream(dir_ / "levels" / game / file, std::ios::binary) << text;
  }
  // Replaces the first `from` in the file at `path` (under the folder) by `to`.
  void edit(const std::string& path, const std::string& from, const std::string& to) const {
    std::ifstream in(dir_ / path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    text.replace(text.find(from), from.size(), to);
    std::ofstream(dir_ / path, std::ios::binary) << text;
  }
  // Copies the real file levels/<game>/<file>.
  void copy(const std::string& game, const std::string& file) const {
    std::filesystem::copy_file(std::filesystem::path(VT_TEST_ASSET_DIR) / "levels" / game / file,
                               dir_ / "levels" / game / file,
                               std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace vt::levels::test
