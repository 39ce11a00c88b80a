/*
 * Owns the world, scenes and systems and drives them one frame per tick(). A tick advances the
 * clock, copies it to the world's scheduler, runs fixed steps until they catch up, then does
 * updates, delayed calls, late updates, any scene switch, destruction and rendering. The static
 * Time and Application functions read g_engine, which the constructor and tick() set, so among
 * several engines the last one built or ticked answers.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>

#include "engine/core/application.h"

namespace vt {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::current() {
  return g_engine;
}

namespace {
std::atomic<uint64_t> g_engineSerials{0};
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), serial_(g_engineSerials.fetch_add(1) + 1) {
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  // The destructor puts these back, so nested engines have to be destroyed in reverse order of
  // construction.
  previous_ = g_engine;
  previousWorld_ = World::current();
  g_engine = this;
  world_ = std::make_unique<World>();
  World::setCurrent(world_.get());
  scenes_ = std::make_unique<SceneManager>(*world_, config_.assetDir);
  scenes_->onStaged = [this](const std::vector<GameObject*>& roots, bool background) {
    forEachSystem([&](EngineSystem& s) { s.onSceneStaged(*this, roots, background); });
  };
  scenes_->stagedReady = [this] {
    bool ready = true;
    // The call stands left of && so that every system is asked, even after one has said it is not
    // ready.
    forEachSystem([&](EngineSystem& s) { ready = s.sceneStagedReady(*this) && ready; });
    return ready;
  };
}

Engine::~Engine() {
  // Systems hear onQuit while the world and scenes still exist.
  shutdown();
  // Objects leave before the systems their components live in.
  scenes_.reset();
  world_.reset();
  ++systemsVersion_;
  systems_.clear();
  g_engine = previous_;
  World::setCurrent(previousWorld_);
}

void Engine::shutdown() {
  if (shutDown_) return;
  // Set before the calls, so a shutdown() made from onQuit returns at once.
  shutDown_ = true;
  forEachSystem([&](EngineSystem& s) { s.onQuit(*this); });
}

void Engine::syncClock() {
  SchedulerClock& c = world_->clock();
  c.time = time_.time;
  c.realTime = time_.unscaledTime;
  c.frame = time_.frameCount;
}

void Engine::tick(double realDeltaSeconds) {
  World::setCurrent(world_.get());
  g_engine = this;
  // With a maximum of 0.1, a 0.5 s hitch moves game time by at most 0.1 at scale 1, while
  // realtimeSinceStartup gains the full 0.5. A negative delta counts as 0.
  double dt = std::clamp(realDeltaSeconds, 0.0, double(time_.maximumDeltaTime));
  time_.realtimeSinceStartup += std::max(0.0, realDeltaSeconds);
  time_.unscaledDeltaTime = float(dt);
  time_.unscaledTime += dt;
  time_.deltaTime = float(dt * time_.timeScale);
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  // Has to follow the frame increment: coroutines that waited last frame become eligible only once
  // the scheduler sees a higher number.
  syncClock();

  forEachSystem([&](EngineSystem& s) { s.onFrameStart(*this); });
  scenes_->advanceBackgroundLoads();
  world_->runPendingStarts();

  // Fixed steps catch game time up; a stopped clock runs none.
  const double step = time_.fixedDeltaTime;
  // With a step of 0.02, fixedTime 0.04 and time 0.09, two steps run to 0.08 and the last 0.01
  // carries over. The 1e-9 keeps rounding from delaying a step that is just due.
  while (time_.fixedTime + step <= time_.time + 1e-9) {
    time_.fixedTime += step;
    // While set, Time::time() and Time::deltaTime() answer with fixed-step values, for FixedUpdate
    // and onPhysicsStep alike.
    time_.inFixedStep = true;
    world_->runFixedUpdate();
    forEachSystem([&](EngineSystem& s) { s.onPhysicsStep(*this, float(step)); });
    time_.inFixedStep = false;
  }

  world_->runPendingStarts();
  world_->runUpdate();
  forEachSystem([&](EngineSystem& s) { s.onUpdate(*this); });
  world_->runDelayedCalls();
  world_->runLateUpdate();
  forEachSystem([&](EngineSystem& s) { s.onLateUpdate(*this); });

  // Switching after the late updates lets the old scene finish them; an empty name means no switch
  // took place.
  std::string switched = scenes_->applyPendingSwitch();
  if (!switched.empty()) forEachSystem([&](EngineSystem& s) { s.onSceneLoaded(*this, switched); });
  world_->runEndOfFrame();
  world_->flushDestroyed();
  forEachSystem([&](EngineSystem& s) { s.onFrameEnd(*this); });
  forEachSystem([&](EngineSystem& s) { s.onRender(*this); });
}

void Engine::setApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->broadcastApplicationPause(paused);
  forEachSystem([&](EngineSystem& s) { s.onApplicationPause(*this, paused); });
}

// Time and Application read the current engine; with none they read a zero clock.
namespace {
TimeState& state() {
  static TimeState none;
  return g_engine ? g_engine->time() : none;
}
}  // namespace

float Time::time() {
  return float(state().inFixedStep ? state().fixedTime : state().time);
}
// If a fixed step sets the time scale to 0, the steps left in that tick read a delta of 0.
float Time::deltaTime() {
  return state().inFixedStep ? state().fixedDeltaTime * (state().timeScale > 0 ? 1.0f : 0.0f)
                             : state().deltaTime;
}
float Time::unscaledTime() {
  return float(state().unscaledTime);
}
float Time::unscaledDeltaTime() {
  return state().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return state().fixedDeltaTime;
}
float Time::timeScale() {
  return state().timeScale;
}
void Time::setTimeScale(float scale) {
  // Negative scales become 0, and so does NaN, because std::max keeps its first argument when the
  // comparison fails.
  state().timeScale = std::max(0.0f, scale);
}
float Time::realtimeSinceStartup() {
  return float(state().realtimeSinceStartup);
}
uint64_t Time::frameCount() {
  return state().frameCount;
}

void Application::quit() {
  if (g_engine) g_engine->requestQuit();
}
int Application::targetFrameRate() {
  return g_engine ? g_engine->targetFrameRate : 60;
}
void Application::setTargetFrameRate(int fps) {
  if (g_engine) g_engine->targetFrameRate = fps > 0 ? fps : 60;
}
bool Application::isPaused() {
  return g_engine && g_engine->applicationPaused();
}

}  // namespace vt
