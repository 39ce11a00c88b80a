// A file's stamp: what is there (nothing, a directory, a file) and that an edit changes it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/file_stamp.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

struct FileStampTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("vt-file-stamp-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
};

TEST_F(FileStampTest, TellsWhatIsThere) {
  fs::path file = write("a.json", "{}");
  struct Case {
    fs::path path;
    bool exists, regular;
    uint64_t size;
  } cases[] = {
      {dir / "missing.json", false, false, 0},
      {file, true, true, 2},
  };
  for (const Case& c : cases) {
    FileStamp s = fileStamp(c.path);
    EXPECT_EQ(s.exists, c.exists) << c.path;
    EXPECT_EQ(s.regular, c.regular) << c.path;
    EXPECT_EQ(s.size, c.size) << c.path;
  }
  EXPECT_EQ(fileStamp(dir / "missing.json"), FileStamp{});
  // A directory is there but is no file a cache could read.
  EXPECT_TRUE(fileStamp(dir).exists);
  EXPECT_FALSE(fileStamp(dir).regular);
}

TEST_F(FileStampTest, AnEditChangesTheStamp) {
  fs::path file = write("a.json", "{}");
  const FileStamp before = fileStamp(file);
  EXPECT_EQ(fileStamp(file), before);

  // Same size, new change time: the stamp still differs.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  const FileStamp touched = fileStamp(file);
  EXPECT_NE(touched, before);
  EXPECT_EQ(touched.size, before.size);

  // Same change time, new size.
  const auto time = fs::last_write_time(file);
  write("a.json", "{ }");
  fs::last_write_time(file, time);
  const FileStamp grown = fileStamp(file);
  EXPECT_EQ(grown.changedNs, touched.changedNs);
  EXPECT_NE(grown, touched);
}

}  // namespace
}  // namespace vt
