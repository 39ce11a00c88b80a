/*
 * Drives a headless game through one rope level and reads the result from the game's own state.
 * The constructor opens the scene and checks that the round runs on the wanted level; shoot()
 * turns a gesture into pointer events, and time passes only through frames(). outcome() and
 * decided() read the process-wide GameManager instance, so runners have to live one after another.
 * play() strings these together for a whole list of shots.
 */
#include "tools/rope_solver/level_runner.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/hinge_joint2d.h"
#include "src/core/store_keys.h"
#include "src/levels/file_stamps.h"
#include "src/levels/level_files.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels/level_layout.h"
#include "src/rope/levels_handler.h"

namespace vt::rope::solver {

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr Vec2 kPressAt{0.5f, 0.5f};

// The victims a level file lists, read again only after the file changed: a solver opens the
// same level for every trial. Throws naming the file when it is missing or broken.
int victimCount(const std::filesystem::path& assets, int level) {
  // The lock covers only the map lookup. The shared pointer taken under it is used after the lock
  // is released, so reading one file does not hold up lookups of others.
  static std::mutex mutex;
  static std::map<std::pair<std::filesystem::path, int>,
                  std::shared_ptr<vt::levels::CachedDocument>>
      counts;
  std::shared_ptr<vt::levels::CachedDocument> count;
  {
    std::lock_guard lock(mutex);
    auto& entry = counts[{assets, level}];
    if (!entry)
      entry = std::make_shared<vt::levels::CachedDocument>(
          [assets, level] {
            return std::vector{vt::levels::levelFilePath(assets, rope::levels::kGame, level)};
          },
          [assets, level] {
            return nlohmann::json(rope::levels::loadLevel(assets, level).victims.size());
          });
    count = entry;
  }
  return count->get().get<int>();
}
}  // namespace

LevelRunner::LevelRunner(int level, LevelScope scope) : level_(level) {
  std::string scene = LevelsHandler_Gibbet::levelSceneFor(level);
  if (scene.empty())
    throw std::runtime_error("rope level " + std::to_string(level) + " is not built");
  game_ = std::make_unique<harness::HeadlessGame>(
      harness::HeadlessConfig{.ropeLevels = scope, .slingScenes = false});
  // Throws naming the file when the level file is missing or broken.
  victims_ = victimCount(game_->engine().scenes().assetDir(), level);
  // Written before the scene loads; after three frames the check below confirms that the round
  // really runs on this level.
  store_keys::myChoosenLvl.write(level);
  if (!game_->load(scene))
    throw std::runtime_error("cannot open '" + scene + "': " + game_->error());
  frames(3);
  if (gibbet::GameManager::instance.get() == nullptr ||
      gibbet::GameManager::instance->levelNumber != level)
    throw std::runtime_error("rope level " + std::to_string(level) + " did not start");
}

// Defined here because the header only forward-declares HeadlessGame, and destroying the
// unique_ptr needs the complete type.
LevelRunner::~LevelRunner() = default;

Engine& LevelRunner::engine() {
  return game_->engine();
}

void LevelRunner::frames(int n) {
  game_->tick(kFrame, n);
}

void LevelRunner::shoot(const Gesture& g) {
  float a = g.angle * kDeg2Rad;
  // The pointer is pulled against the aim: angle 0 with drag 0.2 moves it from (0.5, 0.5) to (0.3,
  // 0.5).
  Vec2 to{kPressAt.x - g.drag * std::cos(a), kPressAt.y - g.drag * std::sin(a)};
  game_->pointer(PointerAction::Down, kPressAt.x, kPressAt.y);
  // Press, move and release each get a frame of their own, so the game sees them as separate
  // steps. The settling adds 72 frames, 75 in all for a shot.
  frames(1);
  game_->pointer(PointerAction::Move, to.x, to.y);
  frames(1);
  game_->pointer(PointerAction::Up, to.x, to.y);
  frames(1);
  frames(int(kSettleSeconds / kFrame));
}

bool LevelRunner::decided() const {
  auto* manager = gibbet::GameManager::instance.get();
  return manager && (manager->state == gibbet::GameManager::GameState::Success ||
                     manager->state == gibbet::GameManager::GameState::Fail);
}

void LevelRunner::finish(float seconds) {
  // The default of 3 seconds allows 180 frames; a round that is already decided gets none.
  int left = int(seconds / kFrame);
  while (left-- > 0 && !decided()) frames(1);
}

Outcome LevelRunner::outcome() const {
  Outcome o;
  auto* manager = gibbet::GameManager::instance.get();
  if (manager) {
    o.won = manager->state == gibbet::GameManager::GameState::Success;
    o.failed = manager->state == gibbet::GameManager::GameState::Fail;
    // With 3 victims in the level file and 1 still to save, 2 were rescued. Without a manager the
    // defaults stay, which count as neither won nor failed.
    o.rescued = victims_ - manager->girlMustSave;
    o.arrowsLeft = manager->arrowAvailable;
  }
  for (GameObject* rope : game_->engine().world().findGameObjectsWithTag("Rope"))
    if (auto* hinge = rope->getComponent<HingeJoint2D>(); hinge && !hinge->enabled()) ++o.ropesCut;
  o.gameSeconds = game_->engine().time().time;
  o.errors = game_->engine().world().errorCount();
  return o;
}

Outcome play(int level, const std::vector<Gesture>& shots, LevelScope scope) {
  LevelRunner run(level, scope);
  // Shots left over once the round is decided are not fired. An empty list just lets the level
  // run, which gives the solver its starting outcome.
  for (const Gesture& g : shots) {
    if (run.decided()) break;
    run.shoot(g);
  }
  run.finish();
  return run.outcome();
}

}  // namespace vt::rope::solver
