#include "tools/rope_solver/level_runner.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/input_system.h"
#include "engine/input/register_types.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/render/register_types.h"
#include "engine/render/screen.h"
#include "engine/store/store_access.h"
#include "src/core/register_types.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels/level_table.h"
#include "src/rope/levels/rope_scenes.h"
#include "src/rope/levels_handler.h"
#include "src/rope/register_types.h"
#include "src/rope/rope_statics.h"

namespace vt::rope::solver {

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr int kScreenW = 1280, kScreenH = 720;
constexpr Vec2 kPressAt{0.5f, 0.5f};

void registerEverything() {
  registerCoreGameTypes();
  registerPhysicsTypes();
  registerRenderTypes();
  registerInputTypes();
  registerRopeTypes();
}
}  // namespace

LevelRunner::LevelRunner(int level) : level_(level) {
  const levels::LevelLayout* layout = levels::findLevel(level);
  std::string scene = LevelsHandler_Gibbet::levelSceneFor(level);
  if (!layout || scene.empty())
    throw std::runtime_error("rope level " + std::to_string(level) + " is not built");
  victims_ = int(layout->victims.size());
  registerEverything();
  resetRopeStatics();
  setStore(nullptr);
  Screen::setSize(kScreenW, kScreenH);
  EngineConfig config;
  config.assetDir = VT_ROPE_ASSET_DIR;
  engine_ = std::make_unique<Engine>(config);
  engine_->addSystem(std::make_unique<PhysicsWorld>());
  input_ = &engine_->addSystem(std::make_unique<InputSystem>(*engine_));
  input_->setScreenSize(kScreenW, kScreenH);
  registerRopeScenes(*engine_);
  store_keys::myChoosenLvl.write(level);
  if (!engine_->scenes().loadScene(scene))
    throw std::runtime_error("cannot open '" + scene + "': " + engine_->scenes().lastError());
  frames(3);
  if (gibbet::GameManager::instance.get() == nullptr ||
      gibbet::GameManager::instance->levelNumber != level)
    throw std::runtime_error("rope level " + std::to_string(level) + " did not start");
}

LevelRunner::~LevelRunner() {
  engine_.reset();
  resetRopeStatics();
}

void LevelRunner::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->tick(kFrame);
}

void LevelRunner::shoot(const Gesture& g) {
  float a = g.angle * kDeg2Rad;
  Vec2 to{kPressAt.x - g.drag * std::cos(a), kPressAt.y - g.drag * std::sin(a)};
  input_->injectPointer(PointerAction::Down, kPressAt.x * kScreenW, kPressAt.y * kScreenH);
  frames(1);
  input_->injectPointer(PointerAction::Move, to.x * kScreenW, to.y * kScreenH);
  frames(1);
  input_->injectPointer(PointerAction::Up, to.x * kScreenW, to.y * kScreenH);
  frames(1);
  frames(int(kSettleSeconds / kFrame));
}

void LevelRunner::finish(float seconds) {
  int left = int(seconds / kFrame);
  while (left-- > 0) {
    Outcome o = outcome();
    if (o.won || o.failed) return;
    frames(1);
  }
}

Outcome LevelRunner::outcome() const {
  Outcome o;
  auto* manager = gibbet::GameManager::instance.get();
  if (manager) {
    o.won = manager->state == gibbet::GameManager::GameState::Success;
    o.failed = manager->state == gibbet::GameManager::GameState::Fail;
    o.rescued = victims_ - manager->girlMustSave;
    o.arrowsLeft = manager->arrowAvailable;
  }
  for (GameObject* rope : engine_->world().findGameObjectsWithTag("Rope"))
    if (auto* hinge = rope->getComponent<HingeJoint2D>(); hinge && !hinge->enabled()) ++o.ropesCut;
  o.gameSeconds = engine_->time().time;
  return o;
}

Outcome play(int level, const std::vector<Gesture>& shots) {
  LevelRunner run(level);
  for (const Gesture& g : shots) {
    if (run.outcome().won || run.outcome().failed) break;
    run.shoot(g);
  }
  run.finish();
  return run.outcome();
}

}  // namespace vt::rope::solver
