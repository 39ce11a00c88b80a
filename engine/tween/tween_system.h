#pragma once
// Runs every tween of one engine, in the engine's update phase (after Update, before
// coroutines). Game-time tweens advance by Time::deltaTime, real-time ones by
// Time::unscaledDeltaTime, so a paused game (timeScale 0) still runs the real-time ones.
// Callbacks may start and kill tweens at any moment; records are freed only between
// callbacks, so a callback never outlives the tween that holds it. Single-threaded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/tween/tween_record.h"

namespace vt {

class Engine;
class GameObject;

class TweenSystem : public EngineSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The system of the current engine, or null (no engine, or none added).
  static TweenSystem* current();
  // The system of `engine`, added to it first when it has none.
  static TweenSystem& ensure(Engine& engine);

  // Starts a tween lasting `duration` seconds (negative reads as 0, which finishes in the
  // first frame it runs). `owner` is the object the tween belongs to, or null for a free
  // value tween. The first frame to move it is the one after the frame it was made in.
  TweenId start(std::unique_ptr<TweenAction> action, GameObject* owner, float duration);

  // The record of `id`, or null once it finished or was killed. Valid until the next frame's
  // update; do not keep it.
  TweenRecord* find(TweenId id);
  // Not over and its target still exists.
  bool isActive(TweenId id) const;

  // Ends a tween; with `complete` it jumps to its final state and calls onComplete first.
  // Returns whether the tween was live.
  bool kill(TweenId id, bool complete = false);
  // Ends every tween belonging to `object` (not its children); returns how many.
  int kill(const GameObject& object, bool complete = false);
  void killAll(bool complete = false);
  // Whether a tween belonging to `object` is running or waiting for its delay.
  bool isTweening(const GameObject& object) const;
  // Tweens not over whose targets still exist.
  size_t activeCount() const;

  // Seeds for shakes made without one: a fixed sequence, so runs repeat exactly.
  uint32_t nextSeed();

  void onUpdate(Engine& engine) override;

 private:
  void step(TweenRecord& r, double dt);
  void finish(TweenRecord& r);
  bool alive(const TweenRecord& r) const;  // its target and link still exist
  bool live(const TweenRecord& r) const;   // not over and alive
  void sweep();

  std::vector<std::unique_ptr<TweenRecord>> tweens_;
  std::unordered_map<uint64_t, TweenRecord*> byId_;
  int busy_ = 0;  // nesting of updates and callbacks: records are freed only at zero
  uint64_t seedCounter_ = 0;
};

}  // namespace vt
