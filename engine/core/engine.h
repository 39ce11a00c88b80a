#pragma once
// The whole app as a pure Tick(dt): the frame order lives here and nowhere else. Only the
// platform loop (or a test, or the script driver) owns a real clock.
//
// Frame order: input -> pending Starts -> fixed steps {FixedUpdate, physics step with its
// contact dispatch} -> pending Starts -> Update -> systems' update (tweens) -> coroutines and
// delayed calls -> LateUpdate -> scene switch -> end-of-frame waits -> destroy flush ->
// frame end (store commit) -> render.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace vt {

struct EngineConfig {
  std::filesystem::path assetDir = "assets";
  float fixedDeltaTime = 0.02f;
};

class Engine {
 public:
  // Becomes the current engine (and its world the current world) until destroyed.
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  TimeState& time() { return time_; }
  const EngineConfig& config() const { return config_; }

  // Systems run in the order they were added; the engine owns them.
  template <class S>
  S& addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    ++systemsVersion_;
    return ref;
  }
  // Game code asks for a system several times a frame (PhysicsWorld::current()); the answer
  // is kept per type while the list stands.
  template <class S>
  S* system() const {
    struct Found {
      uint64_t engine = 0, version = 0;
      S* system = nullptr;
    };
    thread_local Found found;
    if (found.engine == serial_ && found.version == systemsVersion_) return found.system;
    S* t = nullptr;
    for (auto& s : systems_)
      if ((t = dynamic_cast<S*>(s.get()))) break;
    found = {serial_, systemsVersion_, t};
    return t;
  }

  // Runs one frame that took `realDeltaSeconds` of real time.
  void tick(double realDeltaSeconds);

  // The app went to the background (true) or came back (false): every component hears it.
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Forgets a quit request (a bot reopening the app in the same process).
  void clearQuitRequest() { quitRequested_ = false; }
  // Flushes what must outlive the process (the store) and tells every system.
  void shutdown();
  int targetFrameRate = 60;

 private:
  void syncClock();
  // By index: a system added during another's callback joins without invalidating the loop.
  template <class F>
  void forEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
  }
  EngineConfig config_;
  TimeState time_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  uint64_t serial_;              // unique per engine made in this process
  uint64_t systemsVersion_ = 0;  // up at every change of systems_
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  Engine* previous_ = nullptr;
  World* previousWorld_ = nullptr;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace vt
