#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vt::app {
namespace {

namespace fs = std::filesystem;

TEST(Settings, ReadsKnownKeysAndRefusesBadFiles) {
  fs::path file =
      fs::temp_directory_path() / ("veltrane-settings-" + std::to_string(::getpid()) + ".json");
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"dataDir": "/tmp/x", "language": "de", "tuningHost": "example.org"})", ""},
      {R"({"dataDir": 5})", "'dataDir' must be a string"},
      {R"({"colour": "red"})", "unknown key 'colour'"},
      {R"({"dataDir": )", "not valid JSON"},
      {R"([1, 2])", "must hold a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(file) << c.text;
    Settings s;
    std::string error;
    bool ok = loadSettings(file, s, error);
    if (*c.error == 0) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(s.dataDir, fs::path("/tmp/x"));
      EXPECT_EQ(s.language, "de");
      EXPECT_EQ(s.values["tuningHost"], "example.org");
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
  }
  fs::remove(file);
  Settings s;
  std::string error;
  EXPECT_FALSE(loadSettings(file, s, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace vt::app
