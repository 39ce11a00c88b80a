#pragma once
// The command line of the veltrane binary.

#include <filesystem>
#include <optional>
#include <string>

#include "app/frame_size.h"
#include "app/monkey_progress.h"

namespace vt::app {

// The most frames one run or one script command may ask for (about 4.6 hours at 60 per
// second): a typo of a few extra digits is refused instead of running until killed.
inline constexpr long kMaxFrames = 1'000'000;
// The most monkey events one run may ask for.
inline constexpr long kMaxMonkeyEvents = 100'000'000;

struct Options {
  bool headless = false;
  std::optional<FrameSize> size;  // the window, or the frame when headless
  std::string scene = "AllGamesMainScene";
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::string> language;
  double fixedDt = 1.0 / 60.0;  // the driver's frame step
  std::optional<long> frames;   // run this many frames, then quit
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::string> ads;       // house | none | test
  std::optional<std::string> services;  // desktop | test
  bool physicsDebug = false;      // collider outlines over the world (F3 toggles them in a window)
  bool timeToFirstFrame = false;  // print how long the first frame took to appear
  std::filesystem::path assetDir;
  bool checkAssets = false;  // validate the assets and exit
  std::optional<std::pair<std::string, std::filesystem::path>> contactSheet;  // game, PNG
  std::optional<long> monkey;  // play this many random input events (headless)
  uint64_t seed = 1;           // the monkey's choices and the game's random streams
  MonkeyStart monkeyStart = MonkeyStart::Fresh;  // the store the monkey starts from
  std::optional<std::filesystem::path> record;   // write a replay of the session
  std::optional<std::filesystem::path> replay;   // play a replay back and check its end state
  int rasterThreads = -1;      // drawing helper threads; -1: one per usable core, less one
  bool commitWitness = false;  // each committed frame stamps the save and says so on stdout
};

struct ParseOutcome {
  std::optional<Options> options;  // empty: exit with `exitCode` (help printed, or an error)
  int exitCode = 0;
};

// Parses argv; errors go to stderr with exit code 2, --help to stdout with 0.
ParseOutcome parseOptions(int argc, const char* const* argv, std::filesystem::path defaultAssetDir);

}  // namespace vt::app
