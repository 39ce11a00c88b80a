/*
 * Turns argv into a filled Options or an exit code. Flags and a few numbers bind straight into the
 * Options being built; most other values land in local variables first and are copied over after
 * the parse only when given, so an absent flag leaves its optional empty. Checks on a single
 * option, and pairs tied by needs or excludes, run inside the CLI11 parse. Rules that span several
 * options come last, on the copied values, and end with a message on stderr and exit code 2.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace vt::app {

ParseOutcome parseOptions(int argc, const char* const* argv,
                          std::filesystem::path defaultAssetDir) {
  Options o;
  // Set before the options are declared, because the help text of --assets shows it as the
  // default.
  o.assetDir = std::move(defaultAssetDir);
  CLI::App cli{"Veltrane: a casual game collection (a hub, a rope game and a slingshot game)",
               "veltrane"};
  // Starts from the default scene because it is copied back without an empty test, unlike the
  // other strings here.
  std::string scene = o.scene, dataDir, settings, language, script, screenshot, assets, ads,
              services;
  // -1 means not given: the range check admits 0, so 0 has to stay a real request.
  long frames = -1;
  cli.add_flag("--headless", o.headless, "Run without a window and with silent audio");
  std::string size;
  cli.add_option("--size", size,
                 "Window size WIDTHxHEIGHT in pixels, or the frame size when headless")
      ->check(CLI::Validator(
          [](std::string& text) {
            // A CLI11 validator returns an empty string to accept and the error text to refuse.
            // The parsed size is dropped here and worked out again after the parse.
            std::string error;
            return parseFrameSize(text, error) ? std::string() : error;
          },
          "WxH"));
  cli.add_option("--scene", scene, "Scene to open first")->default_str(o.scene);
  auto* dataDirOption =
      cli.add_option("--data-dir", dataDir, "Folder for saved progress (default: XDG data folder)");
  cli.add_option("--settings", settings, "Settings file (JSON)");
  cli.add_option("--lang", language, "Device language code (en, fr, ar, ... or any other)");
  // Range checks let NaN through (every comparison with it is false), so finiteness first.
  const CLI::Validator finite(
      [](std::string& text) {
        double v = 0;
        return CLI::detail::lexical_cast(text, v) && std::isfinite(v) ? std::string()
                                                                      : "not a finite number";
      },
      "FINITE");
  cli.add_option("--fixed-dt", o.fixedDt, "Frame step in seconds for scripts and --frames")
      ->check(finite & CLI::Range(1e-4, 1.0));
  cli.add_option("--frames", frames,
                 "Run this many frames, then quit (at most " + std::to_string(kMaxFrames) + ")")
      ->check(CLI::Range(0L, kMaxFrames));
  cli.add_option("--script", script, "Run a driver script (see README)")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", screenshot, "Save the last frame as PNG (with --frames)");
  cli.add_option("--assets", assets, "Asset folder")
      ->check(CLI::ExistingDirectory)
      ->default_str(o.assetDir.string());
  cli.add_option("--ads", ads, "Ads: house cards, none, or test (driven by the script)")
      ->check(CLI::IsMember({"house", "none", "test"}));
  cli.add_option("--services", services,
                 "Notifications, share, network, clock: desktop, or test (recorded, manual clock)")
      ->check(CLI::IsMember({"desktop", "test"}));
  cli.add_flag("--physics-debug", o.physicsDebug, "Outline colliders and joints (F3 toggles)");
  cli.add_flag("--check-assets", o.checkAssets,
               "Validate every scene, prefab, level and solution file, then exit");
  // Holds either no words or exactly two, since expected(2) refuses any other count.
  std::vector<std::string> sheet;
  cli.add_option("--contact-sheet", sheet, "GAME FILE.png: thumbnails of every level (rope|sling)")
      ->expected(2);
  cli.add_flag("--time-to-first-frame", o.timeToFirstFrame,
               "Print the time from process start to the first frame drawn");
  long monkey = -1;
  std::string record, replay;
  auto* monkeyOption = cli.add_option("--monkey", monkey,
                                      "Play N random input events from the first scene, headless")
                           ->check(CLI::Range(1L, kMaxMonkeyEvents));
  std::string monkeyStart;
  // Given without --monkey, this is a parse error with exit code 2, not a silently ignored flag.
  cli.add_option("--monkey-start", monkeyStart,
                 "The monkey's starting store: fresh, or progress drawn from the seed")
      ->check(CLI::IsMember({"fresh", "progress"}))
      ->needs(monkeyOption);
  cli.add_option("--seed", o.seed, "Seed of the monkey and of the game's random streams")
      ->default_val(1);
  auto* recordOption =
      cli.add_option("--record", record, "Write every input event of the session to a replay file");
  auto* replayOption =
      cli.add_option("--replay", replay, "Play a replay file back, check its end state")
          ->check(CLI::ExistingFile);
  // Left out, the field keeps its -1 for an automatic count; the range refuses -1 when typed.
  cli.add_option("--raster-threads", o.rasterThreads, "Drawing helper threads (0 to 64)")
      ->check(CLI::Range(0, 64));
  cli.add_flag("--commit-witness", o.commitWitness,
               "Stamp each committed frame in the save and print 'committed N' (crash tests)");
  // A replay can be neither mixed with random input nor recorded again. --monkey with --record
  // stays allowed.
  replayOption->excludes(monkeyOption);
  replayOption->excludes(recordOption);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    std::cerr << "veltrane: " << e.what() << "\nRun 'veltrane --help' for the options.\n";
    return {std::nullopt, 2};
  }
  // Only count() tells an empty value from an absent flag. The copy below treats empty as absent,
  // so `--data-dir ""` would otherwise quietly use the default folder.
  if (dataDirOption->count() > 0 && dataDir.empty()) {
    std::cerr << "veltrane: --data-dir: an empty folder name is not a folder (leave the flag out "
                 "for the default one)\n";
    return {std::nullopt, 2};
  }
  o.scene = scene;
  if (!size.empty()) {
    std::string error;
    // The validator has already accepted this text, so the error is not read again.
    o.size = parseFrameSize(size, error);
  }
  if (!dataDir.empty()) o.dataDir = dataDir;
  if (!settings.empty()) o.settingsFile = settings;
  if (!language.empty()) o.language = language;
  if (frames >= 0) o.frames = frames;
  if (!script.empty()) o.script = script;
  if (!screenshot.empty()) o.screenshot = screenshot;
  if (!assets.empty()) o.assetDir = assets;
  if (!ads.empty()) o.ads = ads;
  if (!services.empty()) o.services = services;
  if (monkey > 0) o.monkey = monkey;
  // The result can be ignored: IsMember let through only the two words this parser knows.
  if (!monkeyStart.empty()) parseMonkeyStart(monkeyStart, o.monkeyStart);
  if (!record.empty()) o.record = record;
  if (!replay.empty()) o.replay = replay;
  // These test whether the optionals hold a value, not the value itself, so `--monkey 500 --frames
  // 0` is refused too. That is why the check follows the copying.
  if ((o.monkey || o.replay) && (o.script || o.frames)) {
    std::cerr
        << "veltrane: --monkey and --replay run on their own: leave out --script and --frames\n";
    return {std::nullopt, 2};
  }
  if (o.monkey && !o.headless) {
    std::cerr << "veltrane: --monkey runs headless only: add --headless\n";
    return {std::nullopt, 2};
  }
  if (sheet.size() == 2) o.contactSheet = std::make_pair(sheet[0], std::filesystem::path(sheet[1]));
  return {o, 0};
}

}  // namespace vt::app
