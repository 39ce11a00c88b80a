/*
 * Drives a slingshot level by fixed engine ticks and injected pointer events, and reads the
 * outcome from process-wide game state. A play loads the scene, then for each pull waits for a
 * ball, drags it and waits for the throw to end, and finally lets the round decide before the
 * result is read. Ticks made here pass through one helper that counts them, so game time follows
 * from the frame count. A sandbox pairs such a player with a headless game of its own.
 */
#include "tools/sling_solver/level_player.h"

#include <cmath>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/camera_view.h"
#include "src/sling/controls/level_buildup.h"
#include "src/sling/game_manager.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_shot.h"

namespace vt::sling::bot {
namespace {

// Seconds per tick. Timeouts are divided by it to give frame budgets, so 20 s allows 1000 ticks.
constexpr double kFrame = 0.02;

Vec2 toScreen(Vec3 world) {
  return view::worldToScreenPoint(world).xy();
}

}  // namespace

void LevelPlayer::frame() {
  engine_.tick(kFrame);
  ++frames_;
}

bool LevelPlayer::load(int level) {
  error_.clear();
  frames_ = 0;
  throws_ = 0;
  if (!engine_.scenes().loadScene("LEVEL" + std::to_string(level))) {
    error_ = engine_.scenes().lastError();
    return false;
  }
  frame();
  return GameManager::current() != nullptr;
}

// A missing manager counts as decided, so the wait loops end at once instead of running out their
// timeout.
bool LevelPlayer::decided() const {
  GameManager* gm = GameManager::current();
  if (!gm) return true;
  return isShown(gm->gameOverPanel) || isShown(gm->gameFailed) || isShown(gm->rewardCanvas);
}

bool LevelPlayer::waitForBall(float timeout) {
  for (int i = 0; i < int(timeout / kFrame); ++i) {
    GameManager* gm = GameManager::current();
    SlingShot* sling = SlingShot::current();
    if (!gm || !sling || decided()) return false;
    // The state can say won or lost while no panel is showing yet, which decided() alone would
    // miss.
    if (GameManager::gameState == GameState::Won || GameManager::gameState == GameState::Lost)
      return false;
    // A player throws once the level stands complete and has settled a moment.
    LevelBuildup* buildup = LevelBuildup::Instance.get();
    // A level without a LevelBuildup has nothing to wait for and counts as built.
    bool built = !buildup || buildup->built;
    if (built && GameManager::gameState == GameState::Playing && sling->enabled() &&
        sling->slingShootState == SlingshotState::Idle && sling->birdToThrow)
      return true;
    frame();
  }
  return false;
}

// Turns the pull into two screen points before the first tick, then gives each pointer event a
// frame of its own. An angle of 180 with distance 1.5 drags to 1.5 units left of the rest point.
// Without a slingshot nothing is thrown or counted.
void LevelPlayer::pull(Pull p) {
  SlingShot* sling = SlingShot::current();
  if (!sling) return;
  Vec3 rest = sling->slingShootMiddleVector;
  float a = p.angle * kDeg2Rad;
  Vec3 to = rest + Vec3{std::cos(a), std::sin(a), 0} * p.distance;
  Vec2 from = toScreen(rest), dest = toScreen(to);
  input_.injectPointer(PointerAction::Down, from.x, from.y);
  frame();
  input_.injectPointer(PointerAction::Move, (from.x + dest.x) / 2, (from.y + dest.y) / 2);
  frame();
  input_.injectPointer(PointerAction::Move, dest.x, dest.y);
  frame();
  input_.injectPointer(PointerAction::Up, dest.x, dest.y);
  frame();
  ++throws_;
}

void LevelPlayer::waitForThrowEnd(float timeout) {
  for (int i = 0; i < int(timeout / kFrame); ++i) {
    if (decided()) {
      // Let the star animations and the store writes settle.
      for (int k = 0; k < 10; ++k) frame();
      return;
    }
    GameState s = GameManager::gameState;
    SlingShot* sling = SlingShot::current();
    bool flying = sling && sling->slingShootState == SlingshotState::BirdFlying;
    if (s == GameState::Playing && !flying && sling && sling->enabled()) return;
    frame();
  }
}

PlayResult LevelPlayer::result(int level) const {
  PlayResult r;
  r.level = level;
  GameManager* gm = GameManager::current();
  r.count = Global::count;
  // Both flags can be true at once, when an end panel and a failure panel show together; callers
  // wanting a proper clear test both.
  r.cleared = gm && Global::count >= gm->target && isShown(gm->gameOverPanel);
  r.failed = gm && (isShown(gm->gameFailed) || isShown(gm->rewardCanvas));
  r.stars = store_keys::slingLevelStars(level).read();
  r.throws = throws_;
  r.frames = frames_;
  r.gameSeconds = double(frames_) * kFrame;
  r.errors = engine_.world().errorCount();
  return r;
}

PlayResult LevelPlayer::play(int level, const std::vector<Pull>& pulls) {
  if (!load(level)) return {};
  for (const Pull& p : pulls) {
    if (!waitForBall()) break;
    pull(p);
    waitForThrowEnd();
  }
  // Once the balls are spent the delayed checks decide; give them their time.
  for (int i = 0; i < int(7 / kFrame) && !decided(); ++i) frame();
  return result(level);
}

Sandbox::Sandbox()
    : game_(std::make_unique<harness::HeadlessGame>()),
      player_(std::make_unique<LevelPlayer>(game_->engine(), game_->input())) {}

Sandbox::~Sandbox() {
  // The player holds references into the game, so it must go first.
  player_.reset();
  game_.reset();
}

Engine& Sandbox::engine() {
  return game_->engine();
}

PlayResult playFresh(int level, const std::vector<Pull>& pulls) {
  Sandbox sandbox;
  // The tutorial was seen: a replay starts with the first ball.
  Global::tutorialDisplaye = true;
  return sandbox.player().play(level, pulls);
}

}  // namespace vt::sling::bot
