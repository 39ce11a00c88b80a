#pragma once
// A light handle to one tween, returned by the Tween facade for fluent set-up:
//   Tween::move(obj, {0, 2, 0}, 0.5f).setEase(Ease::OutBack).setDelay(0.2f).onComplete(fn);
// It holds only the tween's id and reaches the tween through the current engine, so it may be
// copied and kept freely: once the tween is over, every call is a harmless no-op. Settings are
// meant to be given right after creation; changing them later takes effect from the next frame.

#include <functional>

#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace vt {

class GameObject;
struct TweenRecord;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : id_(id) {}

  TweenId id() const { return id_; }
  // Running, or waiting for its delay.
  bool isActive() const;

  TweenHandle& setEase(Ease curve);
  // Seconds before the tween starts; the start value is read when the delay is over.
  TweenHandle& setDelay(float seconds);
  // Advances on unscaled time, so it runs while the game is paused (timeScale 0).
  TweenHandle& setRealTime(bool realTime = true);
  // `count` plays in all (0 reads as 1), negative forever; the delay comes only once.
  TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
  // After the last play (or a kill with completion); not called when the target is destroyed.
  TweenHandle& onComplete(std::function<void()> callback);
  // After every frame the tween moves, with the eased progress of the current play.
  TweenHandle& onUpdate(std::function<void(float easedProgress)> callback);
  // Ties the tween to `object`: it ends silently when the object is destroyed, and
  // Tween::kill/isTweening(object) see it. Meant for value tweens whose callbacks reach into a
  // component: link them to its object so they cannot run after it is gone.
  TweenHandle& linkTo(GameObject& object);

  // Ends the tween; with `complete` it jumps to its final state and calls onComplete first.
  void kill(bool complete = false);

 private:
  TweenRecord* record() const;
  TweenId id_;
};

}  // namespace vt
