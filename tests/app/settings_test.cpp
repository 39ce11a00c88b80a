/*
 * Checks reading and writing of the settings file against real files in the temporary folder.
 * loadSettings fills a Settings from the file, and preferencesFrom draws the player's choices out
 * of it; savePreferences and writeSettingsValue change the file, which is then loaded again to see
 * what survived. Failures come back as false with a text, and the tests look for a telling part of
 * that text. Each test that touches the disk names its path with the process id and removes it at
 * the end.
 */
#include "app/settings.h"
#include "app/settings_writer.h"

#include "app/player_settings.h"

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
  // 1e400 is beyond the range of a double, so the parser itself refuses it. The byte \xff cannot
  // occur in UTF-8, which makes that file invalid JSON rather than an odd language. Numbers are
  // not taken for booleans: 1 is refused for fullscreen.
  const Case cases[] = {
      {R"({"dataDir": "/tmp/x", "language": "de", "tuningHost": "example.org"})", ""},
      {R"({"dataDir": 5})", ": dataDir: must be a string"},
      {R"({"dataDir": 1e400})", "number overflow"},
      {R"({"dataDir": ""})", "dataDir: an empty folder name"},
      {"{\"language\": \"\xff\"}", "not valid JSON"},
      {R"({"colour": "red"})", "unknown key 'colour'"},
      {R"({"dataDir": )", "not valid JSON"},
      {R"([1, 2])", "must hold a JSON object"},
      {R"({"soundVolume": 1.5})", "soundVolume: must be a number from 0 to 1"},
      {R"({"soundVolume": "loud"})", "soundVolume: must be a number from 0 to 1"},
      {R"({"fullscreen": 1})", "fullscreen: must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Opening the stream empties the file of the case before, and the unnamed stream closes here,
    // so loadSettings sees the whole text.
    std::ofstream(file) << c.text;
    Settings s;
    std::string error;
    bool ok = loadSettings(file, s, error);
    if (*c.error == 0) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(s.dataDir, fs::path("/tmp/x"));
      EXPECT_EQ(s.language, "de");
      // dataDir and language have fields of their own, while tuningHost is looked up by key in
      // `values`.
      EXPECT_EQ(s.values["tuningHost"], "example.org");
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // Whatever the cause, the message must also name the file.
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
  }
  // With the file gone, the same path serves as the missing file; the temporary folder itself then
  // stands in for a path that is no file.
  fs::remove(file);
  Settings s;
  std::string error;
  EXPECT_FALSE(loadSettings(file, s, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
  EXPECT_FALSE(loadSettings(fs::temp_directory_path(), s, error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(Settings, ARelativeDataDirIsTakenFromTheFilesFolder) {
  fs::path dir =
      fs::temp_directory_path() / ("veltrane-settings-dir-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The test does not run inside `dir`, so "saves" resolved against the working directory would
  // give another path.
  std::ofstream(dir / "s.json") << R"({"dataDir": "saves"})";
  Settings s;
  std::string error;
  ASSERT_TRUE(loadSettings(dir / "s.json", s, error)) << error;
  EXPECT_EQ(s.dataDir, dir / "saves");
  fs::remove_all(dir);
}

// The player's choices: read from the file with defaults for what it lacks, and written back
// into it with its other keys kept; a file broken since the start is not overwritten.
TEST(PlayerSettings, ReadsAndWritesTheChoicesKeepingTheRest) {
  fs::path dir = fs::temp_directory_path() / ("veltrane-prefs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "sub" / "settings.json";
  std::string error;
  // 0.25 is exact in binary, so it comes back from the text unchanged and the structs can be
  // compared with ==.
  PlayerPreferences p{
      .soundVolume = 0.25f, .music = false, .fullscreen = true, .reduceMotion = true};
  ASSERT_TRUE(savePreferences(file, p, error)) << error;  // folder and file made
  Settings s;
  ASSERT_TRUE(loadSettings(file, s, error)) << error;
  EXPECT_EQ(preferencesFrom(s), p);

  // The same Settings is loaded a second time. The new file has no sound volume, so the result
  // must be the default 1 and not the 0.25 left from the first load.
  std::ofstream(file) << R"({"tuningHost": "example.org", "music": false})";
  ASSERT_TRUE(loadSettings(file, s, error)) << error;
  PlayerPreferences read = preferencesFrom(s);
  EXPECT_EQ(read, (PlayerPreferences{.soundVolume = 1, .music = false}));
  read.reduceMotion = true;
  ASSERT_TRUE(savePreferences(file, read, error)) << error;
  ASSERT_TRUE(loadSettings(file, s, error)) << error;
  EXPECT_EQ(s.values["tuningHost"], "example.org");
  EXPECT_EQ(preferencesFrom(s), read);
  // No ".tmp" neighbour of the settings file may remain after a save.
  EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));

  // The file breaks after it was loaded, so the save has to look at the file as it is now. It must
  // fail and leave the bytes as they were.
  std::ofstream(file) << "{broken";
  EXPECT_FALSE(savePreferences(file, read, error));
  EXPECT_NE(error.find("no longer holds a JSON object"), std::string::npos) << error;
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{broken");
  fs::remove_all(dir);
}

TEST(FrameSize, ReadsWidthByHeightWithinTheRange) {
  struct Case {
    const char* text;
    std::optional<FrameSize> size;
    const char* error;
  };
  // Both ends of the range count as inside: 160 and 8192 pass, 159 and 8193 do not. A capital X is
  // accepted, a leading space is not. 99999999999 does not fit a 32-bit int and is reported as a
  // malformed size, not as one out of range.
  const Case cases[] = {
      {"1280x720", FrameSize{1280, 720}, ""},
      {"720X1280", FrameSize{720, 1280}, ""},
      {"160x8192", FrameSize{160, 8192}, ""},
      {"159x720", std::nullopt, "the width 159 is outside 160 to 8192"},
      {"1280x8193", std::nullopt, "the height 8193 is outside"},
      {"1280", std::nullopt, "is not WIDTHxHEIGHT"},
      {"1280x", std::nullopt, "is not WIDTHxHEIGHT"},
      {" 1280x720", std::nullopt, "is not WIDTHxHEIGHT"},
      {"99999999999x720", std::nullopt, "is not WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(parseFrameSize(c.text, error), c.size);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // The way back from a size to text writes a small x, the form the settings file holds.
  EXPECT_EQ(formatFrameSize({1560, 720}), "1560x720");
}

TEST(Settings, TheWindowSizeIsReadAndWrittenKeepingTheOtherKeys) {
  fs::path dir = fs::temp_directory_path() / ("veltrane-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The "config" folder does not exist yet, so the first write has to create it.
  fs::path file = dir / "config" / "settings.json";
  std::string error;
  // A first write makes the folder and the file.
  ASSERT_TRUE(writeSettingsValue(file, "windowSize", "1560x720", error)) << error;
  Settings s;
  ASSERT_TRUE(loadSettings(file, s, error)) << error;
  EXPECT_EQ(s.windowSize, (FrameSize{1560, 720}));
  // Later writes keep what the player wrote.
  std::ofstream(file) << R"({"language": "fr", "windowSize": "800x600"})";
  ASSERT_TRUE(writeSettingsValue(file, "windowSize", "960x720", error)) << error;
  // A fresh Settings makes sure that both values come from the rewritten file: "fr" kept from the
  // text above, and 960x720 in place of 800x600.
  Settings again;
  ASSERT_TRUE(loadSettings(file, again, error)) << error;
  EXPECT_EQ(again.language, "fr");
  EXPECT_EQ(again.windowSize, (FrameSize{960, 720}));
  // A size out of range is a bad file, named with the key.
  std::ofstream(file) << R"({"windowSize": "20x20"})";
  // Both sides of 20x20 are too small; the message reports the width, after the key.
  EXPECT_FALSE(loadSettings(file, again, error));
  EXPECT_NE(error.find("windowSize: the width 20 is outside"), std::string::npos) << error;
  // A file that is not a JSON object is never overwritten.
  std::ofstream(file) << "not json";
  EXPECT_FALSE(writeSettingsValue(file, "windowSize", "960x720", error));
  EXPECT_NE(error.find("not rewritten"), std::string::npos) << error;
  // Reading the raw bytes back proves the refusal came before anything was written.
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not json");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt::app
