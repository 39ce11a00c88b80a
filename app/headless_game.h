#pragma once
// The game headless, set up the way the app sets it up, for everything that plays levels
// without a window: the solvers, the level checks, benchmarks and the contact sheet. Every
// type and generated scene registered, input, physics and tweens, a fresh in-memory store
// and both games' process-wide records reset, a fixed screen size. Pointer input goes through
// the real input system, in screen pixels (origin bottom-left).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/input_system.h"
#include "src/rope/levels/rope_scenes.h"

namespace vt {
class Engine;
class InputSystem;
class PhysicsWorld;
class Platform;
}  // namespace vt

namespace vt::harness {

struct HeadlessConfig {
  std::filesystem::path assetDir = VT_DEFAULT_ASSET_DIR;
  int width = 1280, height = 720;
  bool draw = false;  // draw frames (and run the UI) as a headless app run does
  // A rope level scene holds every level of its range, or only the one chosen in the store
  // (a play of one level, which then opens far faster).
  rope::LevelScope ropeLevels = rope::LevelScope::EveryLevel;
  // The slingshot level scenes too; a play of rope levels needs none (registering them reads
  // the level folder).
  bool slingScenes = true;
};

class HeadlessGame {
 public:
  explicit HeadlessGame(const HeadlessConfig& config = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& engine() { return *engine_; }
  InputSystem& input() { return *input_; }
  PhysicsWorld& physics() { return *physics_; }
  int width() const { return config_.width; }
  int height() const { return config_.height; }

  // Plain load; false with `error()` set when the scene is refused.
  bool load(const std::string& scene);
  const std::string& error() const { return error_; }
  // `frames` frames of `dt` seconds each.
  void tick(double dt, int frames = 1);
  // A pointer event at screen fractions (0..1, origin bottom-left).
  void pointer(PointerAction action, float x, float y);

 private:
  HeadlessConfig config_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Engine> engine_;
  InputSystem* input_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  std::string error_;
  std::optional<bool> reachabilityBefore_;
};

}  // namespace vt::harness
