#include "app/game_app.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/register_all.h"
#include "app/script_driver.h"
#include "app/settings.h"
#include "app/store_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/device_language.h"
#include "engine/store/data_dir.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_access.h"
#include "engine/audio/components/audio_system.h"
#include "engine/audio/open_audio_device.h"
#include "engine/tween/tween_system.h"

namespace vt::app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
void onStopSignal(int) {
  g_stopSignal = 1;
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

}  // namespace

int runGame(const Options& options) {
  Settings settings;
  if (options.settingsFile) {
    std::string error;
    if (!loadSettings(*options.settingsFile, settings, error)) {
      std::cerr << "veltrane: " << error << "\n";
      return 2;
    }
  }
  try {
    if (auto lang = options.language ? options.language : settings.language)
      setLanguageOverride(*lang);
  } catch (const std::exception& e) {
    std::cerr << "veltrane: --lang: " << e.what() << "\n";
    return 2;
  }
  std::filesystem::path dataDir = options.dataDir    ? *options.dataDir
                                  : settings.dataDir ? *settings.dataDir
                                                     : defaultDataDir();
  openStore(dataDir);
  registerAllTypes();

  Engine engine{EngineConfig{.assetDir = options.assetDir, .fixedDeltaTime = 0.02f}};
  engine.addSystem(std::make_unique<StoreSystem>());
  engine.addSystem(std::make_unique<TweenSystem>());
  engine.addSystem(std::make_unique<AudioSystem>(audio::openAudioDevice(options.headless)));
  registerGeneratedScenes(engine);

  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);

  if (!engine.scenes().loadScene(options.scene)) {
    std::cerr << "veltrane: cannot open scene '" << options.scene
              << "': " << engine.scenes().lastError() << "\n";
    return 1;
  }
  int code = 0;
  if (options.script) {
    ScriptDriver driver(engine, options.fixedDt, nullptr, std::cout);
    engine.tick(options.fixedDt);  // the first scene switches in
    code = driver.runFile(*options.script);
  } else if (options.frames) {
    for (long i = 0; i < *options.frames && !engine.quitRequested() && !g_stopSignal; ++i)
      engine.tick(options.fixedDt);
  } else {
    // Real time until quit: the only place that reads a real clock.
    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && !g_stopSignal) {
      auto now = std::chrono::steady_clock::now();
      engine.tick(std::chrono::duration<double>(now - last).count());
      last = now;
      std::this_thread::sleep_until(
          now + std::chrono::microseconds(1000000 / std::max(1, engine.targetFrameRate)));
    }
  }
  engine.shutdown();
  return code;
}

}  // namespace vt::app
