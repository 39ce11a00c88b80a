/*
 * Builds an engine that needs no window and lets the caller drive it. The constructor resets
 * process-wide state, then creates the engine, its systems and its scenes; the caller loads a
 * scene, injects pointer events and ticks. That state is shared, so constructing a second game
 * while one is alive resets the first one's statics and random streams.
 */
#include "app/headless_game.h"

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/core/random_stream.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "engine/services/reachability.h"
#include "engine/store/store_access.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/platform.h"
#include "src/rope/rope_statics.h"
#include "src/sling/sling_statics.h"

namespace vt::harness {

namespace {
void resetGameStatics() {
  rope::resetRopeStatics();
  sling::resetSlingStatics();
}
}  // namespace

HeadlessGame::HeadlessGame(const HeadlessConfig& config) : config_(config) {
  app::registerAllTypes();
  resetGameStatics();
  RandomStream::seedAll(0);  // every game draws the same numbers, however many came before
  setStore(nullptr);
  // As the test services answer: a play does not depend on (or ask, every frame) the host.
  reachabilityBefore_ = Reachability::fixed();
  // The old setting is read before this overwrites it, because the destructor puts it back.
  Reachability::setFixed(true);
  Screen::setSize(config_.width, config_.height);
  engine_ = std::make_unique<Engine>(EngineConfig{.assetDir = config_.assetDir});
  if (config_.draw) {
    std::string error;
    platform_ = Platform::open(
        WindowConfig{.headless = true, .width = config_.width, .height = config_.height}, error);
    if (!platform_) throw std::runtime_error("cannot draw headless: " + error);
    platform_->attach(*engine_);  // input, drawing and UI, as the app has them
    // Attaching has already given the engine its input system, so this looks it up instead of
    // adding a second.
    input_ = engine_->system<InputSystem>();
  } else {
    input_ = &engine_->addSystem(std::make_unique<InputSystem>(*engine_));
  }
  input_->setScreenSize(config_.width, config_.height);
  physics_ = &engine_->addSystem(std::make_unique<PhysicsWorld>());
  engine_->addSystem(std::make_unique<TweenSystem>());
  if (config_.slingScenes)
    app::registerGeneratedScenes(*engine_, config_.ropeLevels);
  else
    rope::registerRopeScenes(*engine_, config_.ropeLevels);
}

HeadlessGame::~HeadlessGame() {
  // The engine goes before the statics are reset, so nothing it does while closing can leave marks
  // in them.
  engine_.reset();
  platform_.reset();
  resetGameStatics();
  Reachability::setFixed(reachabilityBefore_);
}

bool HeadlessGame::load(const std::string& scene) {
  error_.clear();
  if (engine_->scenes().loadScene(scene)) return true;
  error_ = engine_->scenes().lastError();
  return false;
}

void HeadlessGame::tick(double dt, int frames) {
  for (int i = 0; i < frames; ++i) engine_->tick(dt);
}

void HeadlessGame::pointer(PointerAction action, float x, float y) {
  // Fractions scale by the configured size: (0.5, 0.25) at 1280 by 720 becomes pixel (640, 180).
  input_->injectPointer(action, x * float(config_.width), y * float(config_.height));
}

}  // namespace vt::harness
