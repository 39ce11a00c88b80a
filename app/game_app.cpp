#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <iomanip>
#include <iostream>
#include <thread>
#include <utility>

#include "app/commit_witness.h"
#include "app/driver_input.h"
#include "app/memory_policy.h"
#include "app/monkey.h"
#include "app/monkey_progress.h"
#include "app/player_settings.h"
#include "app/register_all.h"
#include "app/replay_file.h"
#include "app/scene_reload.h"
#include "app/script_driver.h"
#include "app/service_setup.h"
#include "app/session_recorder.h"
#include "app/settings.h"
#include "app/settings_writer.h"
#include "app/start_clock.h"
#include "app/state_dump.h"
#include "app/state_hash.h"
#include "app/store_system.h"
#include "engine/audio/components/audio_system.h"
#include "engine/audio/open_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random_stream.h"
#include "engine/core/reader_error.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/device_language.h"
#include "engine/services/notifications.h"
#include "engine/services/service_clock.h"
#include "engine/services/url_opener.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_access.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/platform.h"
#include "src/core/store_keys.h"

namespace vt::app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
void onStopSignal(int signal) {
  g_stopSignal = signal;
}
// The shell's convention for a run ended by a signal.
int stopExitCode() {
  return g_stopSignal ? 128 + int(g_stopSignal) : 0;
}

// Opens the save store; a data folder that cannot be used leaves an in-memory store.
void openStore(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) {
    logWarning("store", "no data folder (HOME unset); progress is kept in memory only");
    setStore(KeyValueStore::inMemory());
    return;
  }
  setStore(KeyValueStore::open(dataDir / kStoreFileName));
}

// A replay plays on a store in memory holding what the recorded run started from.
void openReplayStore(const ReplayHeader& header) {
  setStore(KeyValueStore::inMemory());
  for (const auto& [key, value] : header.store) {
    switch (value.kind) {
      case StoreValue::Kind::Int:
        store().setInt(key, value.intValue);
        break;
      case StoreValue::Kind::String:
        store().setString(key, value.stringValue);
        break;
      case StoreValue::Kind::IntArray:
        store().setIntArray(key, value.arrayValue);
        break;
    }
  }
  store().commit();
}

// Runs the driver commands of a replay and of the monkey; their output is not the run's.
struct NullBuffer final : std::streambuf {
  int overflow(int c) override { return c; }
};

}  // namespace

namespace {

// Without --size, frames are this size, so screenshots look like a phone held sideways.
constexpr FrameSize kDefaultFrameSize{1280, 720};

constexpr const char* kNoDisplayHelp =
    "There may be no display here. Run headless (veltrane --headless --frames 120"
    " --screenshot hub.png) or in a virtual display: xvfb-run -s \"-screen 0 1280x720x24\" "
    "scripts/run\n";

// SDL falls back to drivers that show nothing when there is no display; a player asking for a
// window should hear that instead of staring at nothing.
bool windowIsInvisible() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!driver || (asked && *asked)) return false;
  std::string name = driver;
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// On a Linux desktop without X or Wayland there is nothing to show a window on; knowing it
// before SDL starts spares opening an invisible one.
bool noDesktopDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

// `windowSize`: the window's size; a headless frame follows only --size.
// Frames are drawn by our own rasteriser, so a window needs only to show them: SDL's software
// presenter does that in 1.5 ms at 1920 × 1080 and opens at once, where the accelerated one
// first loads the GL driver (about 60 ms of the start, and 12 ms a frame where GL is itself
// software). "presenter": "accelerated" in the settings brings that one (with vsync) back.
std::unique_ptr<Platform> openPlatform(const Options& options, FrameSize windowSize,
                                       bool softwarePresent) {
  auto open = [&](bool headless, std::string& error) {
    FrameSize size = headless ? options.size.value_or(kDefaultFrameSize) : windowSize;
    return Platform::open(WindowConfig{.headless = headless,
                                       .width = size.width,
                                       .height = size.height,
                                       .fullscreen = Preferences::get().fullscreen,
                                       .softwarePresent = softwarePresent},
                          error);
  };
  std::string error;
  std::unique_ptr<Platform> platform;
  bool noDisplay = !options.headless && noDesktopDisplay();
  if (!noDisplay) {
    platform = open(options.headless, error);
    noDisplay = !options.headless && (!platform || windowIsInvisible());
  }
  if (!noDisplay) return platform;
  // A run that only leaves a screenshot behind needs no display: draw it headless.
  if (options.screenshot && options.frames) {
    platform.reset();
    std::cerr << "veltrane: no display found; drawing the screenshot headless\n";
    return open(true, error);
  }
  if (platform)
    std::cerr << "veltrane: no display found (video driver '" << SDL_GetCurrentVideoDriver()
              << "').\n";
  else if (!error.empty())
    std::cerr << "veltrane: cannot open a window: " << error << "\n";
  else
    std::cerr << "veltrane: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n";
  std::cerr << kNoDisplayHelp;
  return nullptr;
}

// A window the player resized is opened at that size next time. A fullscreen window keeps
// the size it had before.
void rememberWindowSize(const Window& window, FrameSize opened, const std::filesystem::path& file) {
  FrameSize now{window.pointWidth(), window.pointHeight()};
  if (window.fullscreen() || file.empty() || now == opened) return;
  std::string error;
  if (!parseFrameSize(formatFrameSize(now), error)) return;  // a size no flag would accept
  if (!writeSettingsValue(file, "windowSize", formatFrameSize(now), error))
    std::cerr << "veltrane: the window size is not kept: " << error << "\n";
}

}  // namespace

namespace {

// The hub's first frame, rasterised when the game was built (app/CMakeLists.txt).
std::filesystem::path shippedSprites() {
#ifdef VT_FIRST_START_SPRITES
  return VT_FIRST_START_SPRITES;
#else
  return {};
#endif
}

// The monkey's replay goes to --record, or to a file kept only when the run fails.
std::filesystem::path monkeyReplayFile(const Options& options) {
  if (options.record) return *options.record;
  return std::filesystem::temp_directory_path() /
         ("veltrane-monkey-" + std::to_string(options.seed) + ".replay");
}

}  // namespace

int runGame(const Options& givenOptions) {
  Options options = givenOptions;
  Replay replay;
  if (options.replay) {
    std::string error;
    if (!readReplay(*options.replay, replay, error)) {
      std::cerr << "veltrane: " << error << "\n";
      return 2;
    }
    // The recorded run's conditions; services are always the recorded (test) ones.
    options.scene = replay.header.scene;
    options.fixedDt = replay.header.frameStep;
    options.seed = replay.header.seed;
    options.language = replay.header.language;
    options.ads = replay.header.ads;
    options.services = "test";
  }
  const bool deterministic = options.replay || options.record || options.monkey;
  // A replay or a monkey run without its own data folder keeps no files: a player's progress
  // and choices are never played over.
  const bool ownData = !options.replay && (!options.monkey || options.dataDir);
  Settings settings;
  // Without --settings, the data folder's own settings file (the player's choices) is read.
  std::optional<std::filesystem::path> settingsFile = options.settingsFile;
  std::filesystem::path ownSettings;
  if (!settingsFile && ownData) {
    std::filesystem::path dir = options.dataDir ? *options.dataDir : defaultDataDir();
    if (!dir.empty()) ownSettings = dir / kDataDirSettingsName;
    if (std::error_code ec; !ownSettings.empty() && std::filesystem::exists(ownSettings, ec))
      settingsFile = ownSettings;
  }
  if (settingsFile) {
    std::string error;
    if (!loadSettings(*settingsFile, settings, error)) {
      std::cerr << "veltrane: " << error << "\n";
      return 2;
    }
    if (!checkServiceSettings(settings, *settingsFile, error)) {
      std::cerr << "veltrane: " << error << "\n";
      return 2;
    }
    if (std::string presenter = settings.values.value("presenter", "software");
        presenter != "software" && presenter != "accelerated") {
      std::cerr << "veltrane: "
                << readerErrorText(settingsFile->string(), "presenter",
                                   "must be software or accelerated")
                << "\n";
      return 2;
    }
    if (*settingsFile == ownSettings && settings.dataDir) {
      std::cerr << "veltrane: " << ownSettings.string()
                << ": dataDir: the data folder's own settings cannot move it\n";
      return 2;
    }
  }
  Preferences::load(options.replay ? replay.header.preferences : preferencesFrom(settings));
  const std::filesystem::path preferencesFile = settingsFile ? *settingsFile : ownSettings;
  Preferences::setListener([preferencesFile](const PlayerPreferences& p) {
    std::string error;
    if (preferencesFile.empty())
      logWarning("settings", "no data folder: the player's choices are kept for this run only");
    else if (!savePreferences(preferencesFile, p, error))
      logError("settings", "{}", error);
  });
  try {
    if (auto lang = options.language ? options.language : settings.language)
      setLanguageOverride(*lang);
  } catch (const std::exception& e) {
    std::cerr << "veltrane: --lang: " << e.what() << "\n";
    return 2;
  }
  std::filesystem::path dataDir = !ownData           ? std::filesystem::path()
                                  : options.dataDir  ? *options.dataDir
                                  : settings.dataDir ? *settings.dataDir
                                                     : defaultDataDir();
  // A replay plays at the frame size it was recorded at.
  if (options.replay) options.size = FrameSize{replay.header.width, replay.header.height};
  FrameSize windowSize =
      options.size ? *options.size : settings.windowSize.value_or(kDefaultFrameSize);
  // The sound device and the save store open beside the window: each is milliseconds of
  // library start-up or, for a new store, of syncing the disk.
  const bool silent = options.headless || options.monkey;
  std::future<std::unique_ptr<audio::AudioDevice>> audioDevice =
      std::async(std::launch::async, [silent] { return audio::openAudioDevice(silent); });
  std::future<std::unique_ptr<KeyValueStore>> storeOpening;
  if (!options.replay && ownData && !dataDir.empty())
    storeOpening = std::async(std::launch::async, [file = dataDir / kStoreFileName] {
      return KeyValueStore::open(file);
    });
  std::unique_ptr<Platform> platform = openPlatform(
      options, windowSize, settings.values.value("presenter", "software") == "software");
  if (!platform) return 1;
  // The icon (rasterised) and the gamepad scan are milliseconds the first frame need not wait
  // for.
  bool iconSet = false;
  auto afterFirstFrame = [&] {
    if (std::exchange(iconSet, true)) return;
    platform->startGamepads();
    if (std::string error;
        !platform->setWindowIcon(options.assetDir / "icon" / "veltrane.svg", error))
      logWarning("app", "{}", error);
  };
  // A bot or a test pressing a link button opens no browser.
  if (platform->headless() || options.script || deterministic) setUrlOpener(recordingUrlOpener());
  bool analyticsOn = settings.values.value("analytics", true);
  if (!dataDir.empty() && analyticsOn)
    Analytics::setSink(std::make_unique<JsonLinesAnalytics>(dataDir / "analytics.jsonl"));
  registerAllTypes();
  RandomStream::seedAll(options.seed);

  Engine engine{EngineConfig{.assetDir = options.assetDir, .fixedDeltaTime = 0.02f}};
  if (options.replay) engine.time().fixedDeltaTime = float(replay.header.physicsStep);
  // The monkey needs no pixels: drawing never changes the game, and it costs most of a frame.
  platform->attach(engine,
                   RenderSettings{.spriteDiskCache = dataDir.empty() ? std::filesystem::path()
                                                                     : dataDir / "sprite-cache",
                                  .shippedSprites = shippedSprites(),
                                  .rasterThreads = options.rasterThreads,
                                  // a window never waits for a new sprite size; headless
                                  // frames stay repeatable
                                  .backgroundDecoding = !platform->headless(),
                                  .drawFrames = !options.monkey});
  auto& physics = engine.addSystem(std::make_unique<PhysicsWorld>());
  physics.debugDraw = options.physicsDebug;
  engine.addSystem(std::make_unique<TweenSystem>());
  std::unique_ptr<audio::AudioDevice> device = audioDevice.get();
  // A window that could not open leaves a headless run, which stays silent.
  if (platform->headless() && device->backendName() != "silent")
    device = audio::openAudioDevice(true);
  auto& audio = engine.addSystem(std::make_unique<AudioSystem>(
      std::move(device), dataDir.empty() ? std::filesystem::path() : dataDir / "sound-cache"));
  if (std::string error;
      !audio.loadClipNames(options.assetDir / "sounds" / "clip_names.json", error)) {
    std::cerr << "veltrane: " << error << "\n";
    return 2;
  }
  engine.addSystem(std::make_unique<StoreSystem>());
  engine.addSystem(std::make_unique<FreedMemoryReturner>());
  if (options.commitWitness) engine.addSystem(std::make_unique<CommitWitness>());
  // The store is first read from here on (services, the first scene): a new one is created
  // meanwhile, syncing the disk.
  if (options.replay)
    openReplayStore(replay.header);
  else if (!ownData)
    setStore(KeyValueStore::inMemory());
  else if (storeOpening.valid())
    setStore(storeOpening.get());
  else
    openStore(dataDir);
  ServiceChoice services = chooseServices(settings, options, platform->headless());
  installServices(engine, settings, services);
  if (options.replay) ServiceClock::useManualAt(replay.header.serviceClock);
  registerGeneratedScenes(engine);
  // A fresh install has sound from its first screen, not only from the first rope level on.
  store_keys::applyFirstLaunchSound();
  // A background load builds in one go, not within a slice of the wall clock, so the frame it
  // switches in is the same in every run.
  if (deterministic) engine.scenes().backgroundBudget = std::chrono::hours(1);
  InputSystem* input = engine.system<InputSystem>();
  if (options.replay && input) input->setLiveInput(false);

  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);

  // Before the replay header, which keeps the starting store.
  if (options.monkey && options.monkeyStart == MonkeyStart::Progress)
    writeMonkeyProgress(options.seed, options.assetDir);
  SessionRecorder recorder(engine);
  if (options.record || options.monkey) {
    std::string error;
    ReplayHeader header =
        currentReplayHeader(engine, options.scene, options.fixedDt, options.seed, services.ads);
    if (!recorder.start(options.monkey ? monkeyReplayFile(options) : *options.record, header,
                        error)) {
      std::cerr << "veltrane: --record: " << error << "\n";
      return 2;
    }
  }

  if (!engine.scenes().loadScene(options.scene)) {
    std::cerr << "veltrane: cannot open scene '" << options.scene
              << "': " << engine.scenes().lastError() << "\n";
    return 1;
  }
  auto frame = [&] {
    platform->pumpEvents(engine);
    engine.tick(options.fixedDt);
    platform->present(engine);
  };
  auto step = [&] {
    frame();
    afterFirstFrame();
  };
  // The first frame, with its pixels finished (a window shows them at once; headless they are
  // otherwise finished when first read).
  auto reportFirstFrame = [&] {
    std::cout << "first frame drawn " << std::fixed << std::setprecision(1)
              << millisecondsSinceStart() << " ms after start\n"
              << std::flush;
  };
  auto firstStep = [&] {
    frame();
    if (options.timeToFirstFrame) {
      if (auto* render = engine.system<RenderSystem>()) render->renderer().flush();
      reportFirstFrame();
    }
    afterFirstFrame();
  };
  auto recordCommand = [&](const std::vector<std::string>& words) {
    if (recorder.recording()) recorder.recordCommand(words);
  };
  // Replays and the monkey run driver commands quietly.
  NullBuffer nullBuffer;
  std::ostream quiet(&nullBuffer);
  int code = 0;
  if (options.script) {
    DriverInput driverInput(engine, step);
    ScriptDriver driver(engine, options.fixedDt, &driverInput, std::cout, step);
    driver.setStopCheck(stopExitCode);
    driver.setCommandRecorder(recordCommand);
    firstStep();  // the first scene switches in
    code = driver.runFile(*options.script);
  } else if (options.monkey) {
    ScriptDriver driver(engine, options.fixedDt, nullptr, quiet, step);
    auto command = [&](const std::vector<std::string>& words) {
      std::string error;
      if (!driver.execute(words, error)) {
        std::cerr << "veltrane: monkey: " << words[0] << ": " << error << "\n";
        return false;
      }
      recordCommand(words);
      return true;
    };
    firstStep();
    Monkey monkey(
        engine,
        MonkeyConfig{.events = *options.monkey, .seed = options.seed, .frameStep = options.fixedDt},
        step, command, [] { return g_stopSignal != 0; });
    MonkeyOutcome outcome = monkey.run();
    recorder.finish();
    bool keep = !outcome.ok || options.record;
    outcome.summary["replay"] = keep ? nlohmann::json(recorder.file().string()) : nullptr;
    if (!keep) std::filesystem::remove(recorder.file());
    if (!outcome.ok)
      std::cerr << "veltrane: the monkey found a fault; replay it with: veltrane --headless "
                   "--replay '"
                << recorder.file().string() << "'\n";
    std::cout << outcome.summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << std::endl;
    code = outcome.ok ? 0 : 1;
  } else if (options.replay) {
    ScriptDriver driver(engine, options.fixedDt, nullptr, quiet, step);
    size_t next = 0;
    auto applyDue = [&]() -> bool {
      for (; next < replay.events.size() && replay.events[next].frame <= engine.time().frameCount;
           ++next) {
        const ReplayEvent& e = replay.events[next];
        if (e.kind == ReplayEvent::Kind::Input) {
          if (input) input->injectEvent(e.input);
          continue;
        }
        std::string error;
        if (!driver.execute(e.words, error)) {
          std::cerr << "veltrane: " << options.replay->string() << ": event " << next + 1
                    << " (frame " << e.frame << "): " << e.words[0] << ": " << error << "\n";
          return false;
        }
      }
      return true;
    };
    bool ok = true;
    while (ok && engine.time().frameCount < replay.frames && !g_stopSignal) {
      ok = applyDue();
      if (!ok || engine.quitRequested()) break;
      step();
    }
    if (ok) ok = applyDue();
    nlohmann::json dump = dumpState(engine);
    std::cout << dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    std::string hash = dump["stateHash"];
    if (!ok) {
      code = 1;
    } else if (!replay.complete) {
      std::cerr << "veltrane: " << options.replay->string()
                << ": the recording was cut short (no end line): played its "
                << replay.events.size() << " events; there is no end state to compare\n";
      code = 3;
    } else if (hash != replay.stateHash || engine.time().frameCount != replay.frames) {
      std::cerr << "veltrane: " << options.replay->string() << ": the end state differs: stateHash "
                << hash << " after " << engine.time().frameCount << " frames, recorded "
                << replay.stateHash << " after " << replay.frames << "\n";
      code = 3;
    }
  } else if (options.frames) {
    for (long i = 0; i < *options.frames && !engine.quitRequested() && !g_stopSignal; ++i)
      i == 0 ? firstStep() : step();
  } else {
    // Real time until quit: the only place that reads a real clock. A recorded session steps
    // the game by the fixed frame step (and waits out the rest of the frame), so its replay
    // sees the same frames.
    using Clock = std::chrono::steady_clock;
    // A player's scene changes wait for their sprites, made on a worker, while the old scene
    // keeps drawing: the frame that asks never pays for them. Recorded sessions switch at once.
    if (!platform->headless() && !deterministic) engine.scenes().plainLoadsWaitUntilReady = true;
    auto last = Clock::now();
    bool first = true;
    bool toldLostWrites = false;
    while (!engine.quitRequested() && !g_stopSignal) {
      auto now = Clock::now();
      platform->pumpEvents(engine);
      engine.tick(options.record ? options.fixedDt
                                 : std::chrono::duration<double>(now - last).count());
      // A player whose progress is not being saved is told so, once, where they look.
      if (!toldLostWrites && engine.time().frameCount % 60 == 0) {
        if (std::string lost = store().lostWrites(); !lost.empty()) {
          toldLostWrites = true;
          std::cerr << "veltrane: progress is not being saved: " << lost << "\n";
          if (Window* window = platform->window())
            SDL_SetWindowTitle(window->sdlWindow(), "Veltrane - progress is NOT being saved");
        }
      }
      if (Input::getKeyDown(KeyCode::F3)) physics.debugDraw = !physics.debugDraw;
      if (Input::getKeyDown(KeyCode::F5)) reloadActiveScene(engine);
      platform->present(engine);
      if (std::exchange(first, false) && options.timeToFirstFrame) reportFirstFrame();
      afterFirstFrame();
      last = now;
      double frameSeconds =
          options.record ? options.fixedDt : 1.0 / std::max(1, engine.targetFrameRate);
      std::this_thread::sleep_until(now + std::chrono::microseconds(long(frameSeconds * 1e6)));
    }
  }
  if (recorder.recording()) recorder.finish();
  if (Window* window = platform->window()) rememberWindowSize(*window, windowSize, preferencesFile);
  if (options.screenshot) {
    std::string error;
    if (!platform->screenshot(engine, *options.screenshot, error)) {
      std::cerr << "veltrane: " << error << "\n";
      code = code ? code : 1;
    }
  }
  engine.shutdown();
  Preferences::reset();
  Ads::reset();
  Notifications::reset();  // the desktop backend's worker ends before the process does
  // Progress that could not be written is a failure a script or a test must see.
  if (std::string lost = store().lostWrites(); !lost.empty() && ownData) {
    std::cerr << "veltrane: progress was not saved: " << lost << "\n";
    if (options.script || options.frames) code = code ? code : 3;
  }
  if (!code) code = stopExitCode();
  return code;
}

}  // namespace vt::app
