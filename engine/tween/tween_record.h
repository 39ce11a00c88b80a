#pragma once
// One running tween as the TweenSystem keeps it. Game code reaches it through TweenHandle.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_action.h"
#include "engine/tween/tween_types.h"

namespace vt {

struct TweenRecord {
  TweenId id;
  std::unique_ptr<TweenAction> action;
  // The object the tween animates (for a fade, the object of the component) and an object it
  // was linked to: kill/isTweening by object see the tween through either, and the
  // destruction of either ends it.
  ObjectRef owner;
  ObjectRef link;
  bool hasOwner = false;
  bool hasLink = false;

  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  bool realTime = false;
  int loops = 1;  // plays in all; negative: forever
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;
  std::function<void(float)> onUpdate;

  double elapsed = 0;         // seconds since creation on the tween's own clock
  uint64_t createdFrame = 0;  // a tween first moves in the frame after the one it was made in
  bool started = false;       // the delay is over and the start value was read
  bool dead = false;          // finished or killed; freed at the next sweep
};

}  // namespace vt
