// The real veltrane binary, run as a child process: exit codes, a script end to end.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One file per test process: ctest runs these cases in parallel.
fs::path stderrFile() {
  return fs::temp_directory_path() / ("veltrane-stderr-" + std::to_string(::getpid()) + ".txt");
}

struct ChildRun {
  int exitCode;
  std::string out;
};

ChildRun runBinary(const std::string& args, const std::string& prefix = "") {
  std::string command =
      prefix + std::string(VT_BINARY) + " " + args + " 2>" + stderrFile().string();
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string lastStderr() {
  std::ifstream in(stderrFile());
  return {std::istreambuf_iterator<char>(in), {}};
}

// The dumps a script printed, in order.
std::vector<nlohmann::json> dumpsOf(const std::string& out) {
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

// Where a scripted tour must stand at each dump: the scene, and the dump's first object
// showing or hidden; no error was caught on the way.
struct Stop {
  const char* scene;
  const char* first;
  bool active = true;
};

void expectStops(const std::vector<nlohmann::json>& dumps, const std::vector<Stop>& stops) {
  ASSERT_EQ(dumps.size(), stops.size());
  for (size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dumps[i]["scene"], stops[i].scene);
    ASSERT_FALSE(dumps[i]["objects"].empty());
    EXPECT_EQ(dumps[i]["objects"][0]["path"], stops[i].first);
    EXPECT_EQ(dumps[i]["objects"][0]["active"].get<bool>(), stops[i].active);
    EXPECT_EQ(dumps[i]["errors"], 0);
  }
}

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("veltrane-binary-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  std::string common() { return "--headless --data-dir " + (dir_ / "data").string(); }
  // The binary on a script written to `name`, with `flags` before it.
  ChildRun runScript(const std::string& name, const std::string& text,
                     const std::string& flags = "") {
    return runBinary(common() + flags + " --script " + write(name, text).string());
  }
  // The binary on one of tests/fixtures/app's scripts, on the slingshot tours' 50 Hz clock.
  ChildRun runFixtureScript(const std::string& name) {
    return runBinary(common() + " --fixed-dt 0.02 --script \"" + VT_TEST_FIXTURE_DIR + "/app/" +
                     name + "\"");
  }
  fs::path dir_;
};

TEST_F(Binary, UnknownFlagsAndMissingFilesExitWithTwo) {
  EXPECT_EQ(runBinary("--bogus").exitCode, 2);
  EXPECT_NE(lastStderr().find("--bogus"), std::string::npos);
  EXPECT_EQ(runBinary(common() + " --script " + (dir_ / "none.vts").string()).exitCode, 2);
  EXPECT_EQ(runBinary(common() + " --lang \"not a code!\"").exitCode, 2);
  EXPECT_EQ(
      runBinary(common() + " --settings " + write("s.json", "{\"dataDir\": 3}").string()).exitCode,
      2);
  EXPECT_NE(lastStderr().find("dataDir: must be a string"), std::string::npos);
  EXPECT_EQ(runBinary("--help").exitCode, 0);
}

TEST_F(Binary, ScriptSetsStoreLoadsAdvancesAndDumps) {
  ChildRun run = runScript("play.vts", R"(set int coins 100
set intarray levelStars 0,3
set-static GlobalValue Gibbets_CurrentLevel 4
load "AllGamesMainScene"
wait 0.5
dump
)");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  nlohmann::json dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["scene"], "AllGamesMainScene");
  EXPECT_EQ(dump["store"]["coins"], 100);
  EXPECT_EQ(dump["statics"]["GlobalValue"]["Gibbets_CurrentLevel"], 4);
  EXPECT_EQ(dump["statics"]["Global"]["AdInterval"], 120.0);

  // The frame's store changes were committed: a second run sees them.
  ChildRun again = runScript("look.vts", "dump\n");
  ASSERT_EQ(again.exitCode, 0) << lastStderr();
  EXPECT_EQ(nlohmann::json::parse(again.out)["store"]["coins"], 100);
}

TEST_F(Binary, HubButtonsOpenBothGames) {
  ChildRun run = runScript("hub.vts", R"(tap "Canvas/SlingGame"
frames 1
dump Canvas/UIComponents/Title
tap "Canvas/UIComponents/Home"
frames 1
tap "Canvas/RopeGame"
frames 1
dump Canvas/Card
wait 4.1
dump Canvas/MenuPanel/Music
)");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::istringstream lines(run.out);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  nlohmann::json worlds = nlohmann::json::parse(first);
  EXPECT_EQ(worlds["scene"], "MainMenu");
  EXPECT_EQ(worlds["objects"].size(), 1u);
  // The rope game opens on its splash, which hands over to the rope menu.
  EXPECT_EQ(nlohmann::json::parse(second)["scene"], "Splash_Gibbet");
  nlohmann::json menu = nlohmann::json::parse(third);
  EXPECT_EQ(menu["scene"], "Main Menu_Gibbet");
  EXPECT_EQ(menu["objects"].size(), 1u);
}

// Hub, world menu, Forest, level 1 with its tutorial, a clear, level 2, pause, home, the grid,
// the world menu and back to the hub: taps and one drag, nothing called directly.
// The result panels' countdown (`CountDown`) asks for the level's end, which shows their buttons.
TEST_F(Binary, SlingshotTourWithTapsAndADrag) {
  ChildRun run = runFixtureScript("sling_tour.vts");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> dumps = dumpsOf(run.out);
  expectStops(dumps, {{"MainMenu", "Canvas/UIComponents/Sound"},
                      {"LEVEL_SELECT_new", "Canvas/Forest/Level1"},
                      {"LEVEL1", "Canvas/Tuto 2"},
                      {"LEVEL1", "Canvas/Tuto 3"},
                      {"LEVEL1", "Canvas/LevelCleared/NextLevel"},
                      {"LEVEL2", "Canvas/PausePanel"},
                      {"LEVEL_SELECT_new", "Canvas/Forest/Level2"},
                      {"MainMenu", "Canvas/WorldPanel"},
                      {"AllGamesMainScene", "Canvas/Title"}});
  if (HasFatalFailure()) return;
  EXPECT_EQ(dumps[4]["store"]["level1"], 3) << "level 1 cleared with three stars";
  EXPECT_EQ(dumps[4]["store"]["SOUND"], 1) << "first launch turns the slingshot sound on";
  EXPECT_EQ(dumps[5]["timeScale"], 0) << "paused";
  EXPECT_EQ(dumps[6]["timeScale"], 1) << "leaving a paused level restarts the clock";
  // The grid opened level 2 after the clear; the level-2 button shows no lock.
  bool level2Locked = false;
  for (const auto& o : dumps[6]["objects"])
    if (o["path"] == "Canvas/Forest/Level2/Lock") level2Locked = o["active"];
  EXPECT_FALSE(level2Locked);
}

// The Snow gate passed by playing: from 81 Forest and 39 Desert stars, Snow is locked; one more
// Desert level cleared with a drag opens it, its grid and its first level. Taps and drags only.
TEST_F(Binary, ClearingADesertLevelOpensSnow) {
  ChildRun run = runFixtureScript("sling_snow_gate.vts");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> dumps = dumpsOf(run.out);
  expectStops(dumps, {{"MainMenu", "Canvas/WorldPanel/SWorld/Lock"},
                      {"MainMenu", "Canvas/SnowLockPopup"},
                      {"LEVEL_SELECT_new", "Canvas/Desert/Level216"},
                      {"LEVEL216", "Canvas/LevelCleared"},
                      {"MainMenu", "Canvas/WorldPanel/SWorld/Lock", false},
                      {"LEVEL_SELECT_new", "Canvas/Snow/Level25"},
                      {"LEVEL25", "WaterWarning"}});
  if (HasFatalFailure()) return;
  EXPECT_FALSE(dumps[2]["store"].contains("level216"));
  EXPECT_GE(dumps[3]["store"]["level216"].get<int>(), 1) << "the drag cleared the level";
  EXPECT_EQ(dumps[6]["statics"]["Global"]["world"], "S");
}

// The scenes a script's dumps show, one per dump line, and the last dump.
struct Journey {
  std::vector<std::string> scenes;
  std::vector<std::string> percents;  // the loading screens' texts, in order
  nlohmann::json last;
};

Journey journeyOf(const std::string& out) {
  Journey j;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    nlohmann::json dump = nlohmann::json::parse(line);
    if (!dump.contains("scene")) continue;
    j.scenes.push_back(dump["scene"]);
    for (const auto& o : dump["objects"])
      if (o["path"] == "Canvas/ProgressBar/Percent") j.percents.push_back(o["text"]);
    j.last = dump;
  }
  return j;
}

TEST_F(Binary, RopeLevelHandOversPassThroughTheirLoadingScreens) {
  struct Case {
    int level;
    const char* levelScene;
    const char* screen;
    const char* arrives;  // the scene after the screen
    const char* shows;    // an object there that must be active
  };
  for (Case c : {Case{30, "AllLevelsNew_Gibbet 1", "loadingscreen_all_level_1",
                      "AllLevelsNew_Gibbet 2", "Lvl31"},
                 Case{60, "AllLevelsNew_Gibbet 2", "loadingscreen_all_level_2",
                      "AllLevelsNew_Gibbet 3", "Lvl61"},
                 Case{90, "AllLevelsNew_Gibbet 3", "loadingscreen_all_level_3", "Main Menu_Gibbet",
                      "Canvas"}}) {
    SCOPED_TRACE(c.level);
    std::string text = "set int mychoosenlvl " + std::to_string(c.level) + "\nload \"" +
                       c.levelScene + "\"\nframes 3\n" +
                       // The success panel's next button is the usual caller.
                       "call-static LevelsHandler_Gibbet NextLevel\n";
    for (int i = 0; i < 12; ++i) text += "frames 1\ndump Canvas/ProgressBar/Percent\n";
    text += std::string("wait 4\ndump ") + c.shows + "\n";
    ChildRun run = runScript("next.vts", text);
    ASSERT_EQ(run.exitCode, 0) << lastStderr();
    Journey j = journeyOf(run.out);
    ASSERT_FALSE(j.scenes.empty());
    EXPECT_EQ(j.scenes.front(), c.screen) << "the hand-over opens the loading screen";
    EXPECT_EQ(j.scenes.back(), c.arrives);
    EXPECT_EQ(j.last["store"]["mychoosenlvl"], c.level + 1);
    bool shown = false;
    for (const auto& o : j.last["objects"])
      shown = shown || (o["path"] == c.shows && o["activeInHierarchy"] == true);
    EXPECT_TRUE(shown) << c.shows << " is not showing: " << j.last["objects"].dump();
    // The bar climbs to full while the screen is up.
    ASSERT_GE(j.percents.size(), 2u);
    // Climbing while the screen is up.
    std::vector<int> climb;
    for (const std::string& p : j.percents) climb.push_back(std::stoi(p));
    EXPECT_TRUE(std::is_sorted(climb.begin(), climb.end()));
    EXPECT_LT(climb.front(), climb.back());
  }
}

TEST_F(Binary, ScreenshotWithoutADisplayIsDrawnHeadless) {
  fs::path shot = dir_ / "hub.png";
  ChildRun run = runBinary(
      "--data-dir " + (dir_ / "data").string() + " --frames 3 --screenshot " + shot.string(),
      "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  EXPECT_GT(fs::file_size(shot), 1000u);
  // Asking for a window with nothing to show it on is an error, not an invisible window.
  ChildRun windowed = runBinary("--data-dir " + (dir_ / "data").string() + " --frames 3",
                                "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(windowed.exitCode, 1);
  EXPECT_NE(lastStderr().find("no display"), std::string::npos);
}

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto be = [&](int at) {
    return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | h[at + 3];
  };
  return {be(16), be(20)};
}

TEST_F(Binary, SizeSetsTheHeadlessFrameOrIsRefusedWithItsRange) {
  struct Case {
    const char* size;
    int exitCode;
    const char* error;
  };
  const Case cases[] = {{"720x1280", 0, ""},
                        {"1680x720", 0, ""},
                        {"100x720", 2, "the width 100 is outside 160 to 8192 pixels"},
                        {"1280x9000", 2, "the height 9000 is outside"},
                        {"1280*720", 2, "is not WIDTHxHEIGHT"},
                        {"-1280x720", 2, "is not WIDTHxHEIGHT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    fs::path shot = dir_ / "shot.png";
    fs::remove(shot);
    ChildRun run =
        runBinary(common() + " --size " + c.size + " --frames 2 --screenshot " + shot.string());
    EXPECT_EQ(run.exitCode, c.exitCode) << lastStderr();
    if (c.exitCode == 0) {
      int w = 0, h = 0;
      std::sscanf(c.size, "%dx%d", &w, &h);
      EXPECT_EQ(pngSize(shot), std::make_pair(w, h));
    } else {
      EXPECT_NE(lastStderr().find(c.error), std::string::npos) << lastStderr();
    }
  }
  // The driver's screen fractions follow the frame: (0.28, 0.7) lies on the rope game's card
  // in the default landscape frame, but above it in a portrait one.
  fs::path script =
      write("tap.vts", "wait 0.5\npress 0.28 0.7\nrelease\nwait 0.2\ndump Canvas/Title\n");
  ChildRun landscape = runBinary(common() + " --script " + script.string());
  ASSERT_EQ(landscape.exitCode, 0) << lastStderr();
  EXPECT_EQ(nlohmann::json::parse(landscape.out)["scene"], "Splash_Gibbet");
  ChildRun portrait = runBinary(common() + " --size 720x1280 --script " + script.string());
  ASSERT_EQ(portrait.exitCode, 0) << lastStderr();
  EXPECT_EQ(nlohmann::json::parse(portrait.out)["scene"], "AllGamesMainScene");
}

TEST_F(Binary, BadScriptLineFailsWithItsNumber) {
  ChildRun run = runScript("bad.vts", "frames 2\njump\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(lastStderr().find("bad.vts:2: unknown command 'jump'"), std::string::npos);
}

TEST_F(Binary, RefusedStartSceneNamesTheProblem) {
  ChildRun run = runBinary(common() + " --scene \"Nowhere\" --frames 1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(lastStderr().find("Nowhere"), std::string::npos);
}

// The start-up figure is printed once, after the first frame, and a silent run leaves no sound
// cache behind (nothing is synthesised).
TEST_F(Binary, TimeToFirstFrameIsPrintedOnceAndASilentRunMakesNoSounds) {
  ChildRun run = runBinary(common() + " --frames 3 --time-to-first-frame");
  EXPECT_EQ(run.exitCode, 0) << lastStderr();
  std::istringstream lines(run.out);
  std::string line;
  int printed = 0;
  double ms = -1;
  while (std::getline(lines, line))
    if (std::sscanf(line.c_str(), "first frame drawn %lf ms after start", &ms) == 1) ++printed;
  EXPECT_EQ(printed, 1) << run.out;
  EXPECT_GT(ms, 0);
  EXPECT_FALSE(fs::exists(dir_ / "data" / "sound-cache"));
  EXPECT_EQ(runBinary(common() + " --frames 1").out.find("first frame"), std::string::npos);
}

// A player's whole road with taps and drags only: the hub, the rope menu, level 1 won with one
// drag, next to level 2, the pause panel's home button back to the menu, and home to the hub.
TEST_F(Binary, RopeGameFromTheHubToLevelTwoAndBackWithTapsOnly) {
  ChildRun run = runScript("rope.vts", R"(wait 0.5
tap "Canvas/RopeGame"
wait 4.5
dump Canvas/MenuPanel/Play
tap "Canvas/MenuPanel/Play"
wait 0.5
tap "Canvas/LevelPanel/Strip/Page1/1"
wait 4
dump LevelUI/HUD/LevelName/Value
# level 1's stored solution: aim 35 degrees, a drag of 0.2 from the centre
press 0.5 0.5
frames 1
move 0.3362 0.3853
frames 1
release
wait 4
dump LevelUI/Screens/GameSuccess/Panel/Ribbon/Title
tap "LevelUI/Screens/GameSuccess/Panel/Next"
wait 1
dump LevelUI/HUD/LevelName/Value
tap "LevelUI/HUD/PauseButton"
wait 0.6
tap "LevelUI/Pause/PausePanel/Panel/Home"
wait 4
dump Canvas/MenuPanel/Home
tap "Canvas/MenuPanel/Home"
wait 1
dump Canvas/RopeGame
)");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> dumps = dumpsOf(run.out);
  ASSERT_EQ(dumps.size(), 6u) << run.out;
  auto textAt = [](const nlohmann::json& dump) {
    return dump["objects"].empty() ? std::string() : dump["objects"][0].value("text", "");
  };
  auto activeAt = [](const nlohmann::json& dump) {
    return !dump["objects"].empty() && dump["objects"][0]["activeInHierarchy"] == true;
  };
  EXPECT_EQ(dumps[0]["scene"], "Main Menu_Gibbet");
  EXPECT_EQ(dumps[1]["scene"], "AllLevelsNew_Gibbet 1");
  EXPECT_EQ(textAt(dumps[1]), "Level 1");
  EXPECT_TRUE(activeAt(dumps[2])) << "level 1 is not won";
  EXPECT_EQ(textAt(dumps[2]), "Level Finished");
  EXPECT_EQ(textAt(dumps[3]), "Level 2");
  EXPECT_EQ(dumps[3]["statics"]["LevelsHandler_Gibbet"]["level"], 2);
  EXPECT_EQ(dumps[3]["store"]["coins"], 100);
  EXPECT_EQ(dumps[4]["scene"], "Main Menu_Gibbet");
  EXPECT_EQ(dumps[5]["scene"], "AllGamesMainScene");
  EXPECT_TRUE(activeAt(dumps[5]));
}

std::string focusOf(const nlohmann::json& dump) {
  return dump["statics"]["UI"]["focused"];
}

// The rope game played with keys alone: the focus ring through the hub, the menu and the level
// choice, level 1 won by aiming with the arrows and Space, Next, the back key's pause panel,
// its Home, and back to the hub with the back key.
TEST_F(Binary, RopeGameFromTheHubToALevelAndBackWithKeysOnly) {
  ChildRun run = runScript("keys.vts", R"(wait 0.5
key return
frames 2
dump Canvas/RopeGame
key return
wait 4.5
key return
frames 2
dump Canvas/MenuPanel/Play
key return
wait 0.5
key return
frames 2
key up
frames 2
key left
frames 2
key left
frames 2
dump Canvas/LevelPanel/Strip/Page1/1
key return
wait 4
# level 1's stored solution: aim 35 degrees with a pull of 0.2; the aim starts at 30
hold up 0.0833
key space
wait 4
dump LevelUI/Screens/GameSuccess/Panel/Ribbon/Title
key return
frames 2
key right
frames 2
dump LevelUI/Screens/GameSuccess/Panel/Next
key return
wait 1
dump LevelUI/HUD/LevelName/Value
key escape
wait 0.6
key return
frames 2
dump LevelUI/BackPause/PausePanel/Panel/Home
key return
wait 4
dump Canvas/MenuPanel/Home
key escape
wait 1
dump Canvas/RopeGame
)");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> d = dumpsOf(run.out);
  ASSERT_EQ(d.size(), 9u) << run.out;
  auto text = [](const nlohmann::json& dump) {
    return dump["objects"].empty() ? std::string() : dump["objects"][0].value("text", "");
  };
  EXPECT_EQ(focusOf(d[0]), "Canvas/RopeGame");
  EXPECT_EQ(d[1]["scene"], "Main Menu_Gibbet");
  EXPECT_EQ(focusOf(d[1]), "Canvas/MenuPanel/Play");
  EXPECT_EQ(focusOf(d[2]), "Canvas/LevelPanel/Strip/Page1/1");
  EXPECT_EQ(d[3]["scene"], "AllLevelsNew_Gibbet 1");
  EXPECT_EQ(text(d[3]), "Level Finished") << "level 1 is not won with keys";
  EXPECT_NEAR(d[3]["statics"]["BowManager"]["Angle"].get<double>(), 35, 0.01);
  EXPECT_EQ(focusOf(d[4]), "LevelUI/Screens/GameSuccess/Panel/Next");
  EXPECT_EQ(text(d[5]), "Level 2");
  EXPECT_EQ(d[5]["store"]["coins"], 100);
  EXPECT_EQ(focusOf(d[6]), "LevelUI/BackPause/PausePanel/Panel/Home");
  EXPECT_EQ(d[6]["timeScale"], 0);
  EXPECT_EQ(d[7]["scene"], "Main Menu_Gibbet");
  EXPECT_EQ(d[8]["scene"], "AllGamesMainScene") << "the rope menu's back key goes to the hub";
}

// The slingshot game with keys alone: the world menu, Forest, level 1's two tutorial pages with
// Enter, one pull aimed with the arrow keys and let go with Space clears it.
TEST_F(Binary, SlingshotLevelClearedWithKeysOnly) {
  ChildRun run = runScript("sling.vts", R"(wait 0.5
key return
frames 2
key right
frames 2
dump Canvas/SlingGame
key return
wait 1
key return
frames 2
dump Canvas/UIComponents/Play
key return
wait 1
key return
frames 2
key left
frames 2
dump Canvas/WorldPanel/NWorld
key return
wait 1
key return
frames 2
key up
frames 2
key up
frames 2
key left
frames 2
key left
frames 2
key left
frames 2
key left
frames 2
dump Canvas/Forest/Level1
key return
wait 1.5
key return
key return
wait 0.5
key return
key return
wait 4
# the aim starts at 35 degrees with a pull of 1.2: lower it and pull further
hold down 0.15
hold left 0.16
key space
wait 10
dump Canvas/LevelCleared/NextLevel
)",
                           " --fixed-dt 0.02");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> d = dumpsOf(run.out);
  ASSERT_EQ(d.size(), 5u) << run.out;
  EXPECT_EQ(focusOf(d[0]), "Canvas/SlingGame");
  EXPECT_EQ(focusOf(d[1]), "Canvas/UIComponents/Play");
  EXPECT_EQ(focusOf(d[2]), "Canvas/WorldPanel/NWorld");
  EXPECT_EQ(focusOf(d[3]), "Canvas/Forest/Level1");
  EXPECT_EQ(d[4]["scene"], "LEVEL1");
  EXPECT_EQ(d[4]["statics"]["Global"]["birdCount"], 1);
  ASSERT_FALSE(d[4]["objects"].empty());
  EXPECT_TRUE(d[4]["objects"][0]["activeInHierarchy"].get<bool>()) << "level 1 is not cleared";
}

// A fresh install has sound from the hub on; a player who switched it off keeps it off.
TEST_F(Binary, AFreshInstallHasSoundFromTheFirstScreen) {
  fs::path look = write("look.vts", "wait 0.2\ndump\n");
  ChildRun fresh = runBinary(common() + " --script " + look.string());
  ASSERT_EQ(fresh.exitCode, 0) << lastStderr();
  nlohmann::json first = dumpsOf(fresh.out).at(0);
  EXPECT_EQ(first["scene"], "AllGamesMainScene");
  EXPECT_EQ(first["store"]["sound"], 1);
  EXPECT_EQ(first["store"]["once"], 1);
  ChildRun off =
      runScript("off.vts", "load \"Main Menu_Gibbet\"\nframes 2\nset int sound 0\nframes 1\n");
  ASSERT_EQ(off.exitCode, 0) << lastStderr();
  ChildRun again = runBinary(common() + " --script " + look.string());
  ASSERT_EQ(again.exitCode, 0) << lastStderr();
  EXPECT_EQ(dumpsOf(again.out).at(0)["store"]["sound"], 0);
}

// The settings panel speaks the player's language, like every other screen.
TEST_F(Binary, SettingsPanelLabelsAreInThePlayersLanguage) {
  ChildRun run = runScript("settings-de.vts", R"(wait 0.5
key return
frames 2
key up
frames 2
key right
frames 2
key return
frames 2
dump Canvas/SettingsMenu/Panel/Frame/Title
dump Canvas/SettingsMenu/Panel/Frame/VolumeRow/Label
)",
                           " --lang de");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> d = dumpsOf(run.out);
  ASSERT_EQ(d.size(), 2u) << run.out;
  EXPECT_NE(d[0].dump().find("Einstellungen"), std::string::npos) << d[0].dump();
  EXPECT_NE(d[1].dump(-1, ' ', false).find("Lautst"), std::string::npos) << d[1].dump();
}

// The hub's settings panel by keys: the choices go into the data folder's settings file (the
// save does not hold them) and are read back at the next start.
TEST_F(Binary, SettingsPanelStoresTheChoicesInTheSettingsFile) {
  ChildRun run = runScript("settings.vts", R"(wait 0.5
key return
frames 2
key up
frames 2
key right
frames 2
dump Canvas/SettingsButton
key return
frames 2
key return
frames 2
dump Canvas/SettingsMenu/Panel/Frame/VolumeRow/Volume
key left
frames 2
key left
frames 2
key down
frames 2
key return
frames 2
key down
frames 2
key down
frames 2
dump Canvas/SettingsMenu/Panel/Frame/ReduceMotionRow/ReduceMotion
key return
frames 2
key escape
frames 2
dump Canvas/SettingsMenu/Panel
)");
  ASSERT_EQ(run.exitCode, 0) << lastStderr();
  std::vector<nlohmann::json> d = dumpsOf(run.out);
  ASSERT_EQ(d.size(), 4u) << run.out;
  EXPECT_EQ(focusOf(d[0]), "Canvas/SettingsButton");
  EXPECT_EQ(focusOf(d[1]), "Canvas/SettingsMenu/Panel/Frame/VolumeRow/Volume");
  EXPECT_EQ(focusOf(d[2]), "Canvas/SettingsMenu/Panel/Frame/ReduceMotionRow/ReduceMotion");
  EXPECT_FALSE(d[3]["objects"][0]["activeInHierarchy"].get<bool>()) << "back closes the panel";
  std::ifstream in(dir_ / "data" / "settings.json");
  ASSERT_TRUE(in) << "no settings file";
  nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved["reduceMotion"], true);
  EXPECT_EQ(saved["music"], false);
  EXPECT_NEAR(saved["soundVolume"].get<double>(), 0.8, 1e-5);
  EXPECT_EQ(saved["fullscreen"], false);
  EXPECT_FALSE(d[3]["store"].contains("reduceMotion"));
  // Read back at the next start; a bad value is refused with its key named.
  ChildRun again = runScript("look.vts", "dump\n");
  ASSERT_EQ(again.exitCode, 0) << lastStderr();
  EXPECT_EQ(dumpsOf(again.out).at(0)["statics"]["Preferences"]["reduceMotion"], true);
  std::ofstream(dir_ / "data" / "settings.json") << R"({"soundVolume": 2})";
  EXPECT_EQ(runBinary(common() + " --frames 1").exitCode, 2);
  EXPECT_NE(lastStderr().find("soundVolume: must be a number from 0 to 1"), std::string::npos);
}

}  // namespace

namespace {

// An asset folder with the real art, sounds, scenes and prefabs and a chosen few level files.
fs::path assetsWithLevels(const fs::path& dir, const std::vector<std::string>& slingLevels) {
  fs::path assets = dir / "assets";
  fs::path real = VT_TEST_ASSET_DIR;
  for (const char* sub : {"art", "sounds", "scenes", "prefabs"})
    fs::create_directories(assets), fs::create_directory_symlink(real / sub, assets / sub);
  fs::create_directories(assets / "levels" / "rope");
  fs::create_directories(assets / "levels" / "sling");
  for (const std::string& file : slingLevels)
    fs::copy_file(real / "levels" / "sling" / file, assets / "levels" / "sling" / file);
  std::ofstream(assets / "levels" / "rope" / "solutions.json") << R"({"levels": {}})";
  std::ofstream(assets / "levels" / "sling" / "solutions.json")
      << R"({"levels": {"2": {"shots": [{"angle": 210.82, "length": 1.375}]}}})";
  return assets;
}

TEST_F(Binary, CheckAssetsPassesOnTheShippedAssets) {
  ChildRun run = runBinary("--check-assets");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("assets ok"), std::string::npos) << run.out;
}

TEST_F(Binary, CheckAssetsListsEveryProblemAndExitsOne) {
  fs::path assets = assetsWithLevels(dir_, {"002.json"});
  std::ofstream(assets / "levels" / "sling" / "003.json")
      << R"({"level": 4, "target": 1, "balls": 3, "throwSpeed": 7, "maxCameraX": 12})";
  std::ofstream(assets / "levels" / "rope" / "001.json")
      << R"({"level": 1, "arrows": 3, "victims": [{"body": "girl", "x": 1, "rope": 2}],
            "objects": [{"name": "Sign", "components": [{"type": "SpriteRenderer", "sprite": "rope/nothing_here"}]}]})";
  std::ofstream(assets / "levels" / "sling" / "7.json") << "{}";
  // The real scenes and one that draws the world without declaring what it must show.
  fs::remove(assets / "scenes");
  fs::create_directories(assets / "scenes");
  for (const auto& scene : fs::directory_iterator(fs::path(VT_TEST_ASSET_DIR) / "scenes"))
    fs::create_symlink(scene.path(), assets / "scenes" / scene.path().filename());
  std::ofstream(assets / "scenes" / "Bare Stage.json") << R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Bow", "components": [{"type": "SpriteRenderer", "sprite": "rope/bow"}]}]})";
  ChildRun run = runBinary("--check-assets --assets " + assets.string());
  EXPECT_EQ(run.exitCode, 1);
  for (const char* problem :
       {"levels/sling/003.json: level: 4 does not match the file name",
        "levels/sling/7.json: not a level file",
        "levels/rope/001.json: sprite 'rope/nothing_here' has no art file",
        "levels/rope/001.json: no stored solution in levels/rope/solutions.json",
        "scenes/Bare Stage.json: draws world sprites but no camera declares its playArea"})
    EXPECT_NE(run.out.find(problem), std::string::npos) << problem << "\n" << run.out;
}

TEST_F(Binary, ContactSheetDrawsEveryLevelOrRefusesAnUnknownGame) {
  fs::path assets = assetsWithLevels(dir_, {"002.json", "003.json"});
  fs::path sheet = dir_ / "sheet.png";
  ChildRun run =
      runBinary("--contact-sheet sling " + sheet.string() + " --assets " + assets.string());
  EXPECT_EQ(run.exitCode, 0) << lastStderr();
  EXPECT_GT(fs::file_size(sheet), 10000u);
  EXPECT_EQ(runBinary("--contact-sheet darts " + sheet.string()).exitCode, 2);
}

}  // namespace
