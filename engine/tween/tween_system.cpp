#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace vt {

namespace {


// Global, so an id from one engine never names a tween of another.
uint64_t g_nextTweenId = 1;

// By id, without reaching into the world: this also runs while objects are being torn down.
bool belongsTo(const TweenRecord& r, ObjectId object) {
  return (r.hasOwner && r.owner.id() == object) || (r.hasLink && r.link.id() == object);
}

uint64_t loopIndex(double position, double duration) {
  return duration > 0 ? uint64_t(std::max(0.0, std::floor(position / duration))) : 0;
}

// Holds off freeing records while a callback may still be running.
struct TweenSystemBusy {
  explicit TweenSystemBusy(int& counter) : counter_(counter) { ++counter_; }
  ~TweenSystemBusy() { --counter_; }
  TweenSystemBusy(const TweenSystemBusy&) = delete;
  TweenSystemBusy& operator=(const TweenSystemBusy&) = delete;

 private:
  int& counter_;
};

}  // namespace

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::current() {
  Engine* engine = Engine::current();
  return engine ? engine->system<TweenSystem>() : nullptr;
}

TweenSystem& TweenSystem::ensure(Engine& engine) {
  if (TweenSystem* s = engine.system<TweenSystem>()) return *s;
  return engine.addSystem(std::make_unique<TweenSystem>());
}

TweenId TweenSystem::start(std::unique_ptr<TweenAction> action, GameObject* owner, float duration) {
  auto r = std::make_unique<TweenRecord>();
  r->id = TweenId{g_nextTweenId++};
  r->action = std::move(action);
  if (owner) {
    r->owner = owner;
    r->hasOwner = true;
  }
  r->duration = duration > 0 ? duration : 0;
  r->createdFrame = Time::frameCount();
  TweenId id = r->id;
  byId_[id.value] = r.get();
  tweens_.push_back(std::move(r));
  return id;
}

TweenRecord* TweenSystem::find(TweenId id) {
  auto it = byId_.find(id.value);
  return it == byId_.end() || it->second->dead ? nullptr : it->second;
}

bool TweenSystem::isActive(TweenId id) const {
  auto it = byId_.find(id.value);
  return it != byId_.end() && live(*it->second);
}

bool TweenSystem::kill(TweenId id, bool complete) {
  bool found = false;
  {
    TweenSystemBusy busy(busy_);
    if (TweenRecord* r = find(id)) {
      found = true;
      if (complete)
        finish(*r);
      else
        r->dead = true;
    }
  }
  if (busy_ == 0) sweep();
  return found;
}

int TweenSystem::kill(const GameObject& object, bool complete) {
  int count = 0;
  {
    TweenSystemBusy busy(busy_);
    ObjectId target = object.id();
    // Tweens started by the callbacks of this kill are left running.
    const size_t existing = tweens_.size();
    for (size_t i = 0; i < existing; ++i) {
      TweenRecord& r = *tweens_[i];
      if (r.dead || !belongsTo(r, target)) continue;
      ++count;
      if (complete)
        finish(r);
      else
        r.dead = true;
    }
  }
  if (busy_ == 0) sweep();
  return count;
}

void TweenSystem::killAll(bool complete) {
  {
    TweenSystemBusy busy(busy_);
    const size_t existing = tweens_.size();
    for (size_t i = 0; i < existing; ++i) {
      TweenRecord& r = *tweens_[i];
      if (r.dead) continue;
      if (complete)
        finish(r);
      else
        r.dead = true;
    }
  }
  if (busy_ == 0) sweep();
}

bool TweenSystem::isTweening(const GameObject& object) const {
  if (object.isDestroyed()) return false;
  ObjectId target = object.id();
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& r) { return belongsTo(*r, target) && live(*r); });
}

size_t TweenSystem::activeCount() const {
  return size_t(
      std::count_if(tweens_.begin(), tweens_.end(), [this](const auto& r) { return live(*r); }));
}

uint32_t TweenSystem::nextSeed() {
  uint64_t z = (++seedCounter_) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  return uint32_t(z ^ (z >> 31));
}

void TweenSystem::onUpdate(Engine& engine) {
  {
    TweenSystemBusy busy(busy_);
    const TimeState& time = engine.time();
    // Index loop: callbacks may append tweens; those wait for the next frame anyway.
    for (size_t i = 0; i < tweens_.size(); ++i) {
      TweenRecord& r = *tweens_[i];
      if (r.dead || r.createdFrame == time.frameCount) continue;
      step(r, r.realTime ? time.unscaledDeltaTime : time.deltaTime);
    }
  }
  if (busy_ == 0) sweep();
}

bool TweenSystem::live(const TweenRecord& r) const {
  return !r.dead && alive(r);
}

bool TweenSystem::alive(const TweenRecord& r) const {
  return (!r.hasOwner || r.owner) && (!r.hasLink || r.link) && r.action && r.action->alive();
}

void TweenSystem::step(TweenRecord& r, double dt) {
  if (!alive(r)) {
    r.dead = true;  // the target was destroyed: no callbacks into it
    return;
  }
  if (dt <= 0) return;  // a stopped clock holds the tween where it is
  r.elapsed += dt;
  const double position = r.elapsed - r.delay;
  if (position < -kTimeEpsilon) return;
  if (!r.started) {
    r.started = true;
    r.action->capture();
  }
  const double duration = r.duration;
  if (duration <= 0 ||
      (r.loops >= 0 && position >= duration * std::max(r.loops, 1) - kTimeEpsilon)) {
    finish(r);
    return;
  }
  const double cycles = std::max(0.0, position) / duration;
  const uint64_t loop = uint64_t(std::floor(cycles));
  float t = float(cycles - double(loop));
  if (r.loopType == LoopType::PingPong && loop % 2 == 1) t = 1.0f - t;
  const float e = ease(r.ease, t);
  r.action->apply(e);
  if (r.dead) return;  // a value callback killed it
  if (r.onUpdate) {
    // Moved out while it runs, so a callback may replace it without destroying itself.
    auto callback = std::move(r.onUpdate);
    r.onUpdate = nullptr;
    callback(e);
    if (!r.onUpdate) r.onUpdate = std::move(callback);
  }
}

void TweenSystem::finish(TweenRecord& r) {
  if (r.dead) return;
  r.dead = true;  // first, so callbacks see the tween as over
  if (!alive(r)) return;
  TweenSystemBusy busy(busy_);
  if (!r.started) {
    r.started = true;
    r.action->capture();
  }
  // A forever-looping tween completes at the end of the loop it is in.
  uint64_t lastLoop = r.loops >= 0 ? uint64_t(std::max(r.loops, 1) - 1)
                                   : loopIndex(std::max(0.0, r.elapsed - r.delay), r.duration);
  float t = r.loopType == LoopType::PingPong && lastLoop % 2 == 1 ? 0.0f : 1.0f;
  const float e = ease(r.ease, t);
  r.action->apply(e);
  if (r.onUpdate) {
    auto callback = std::move(r.onUpdate);
    callback(e);
  }
  if (r.onComplete) {
    auto callback = std::move(r.onComplete);
    callback();
  }
}

void TweenSystem::sweep() {
  std::erase_if(tweens_, [this](const std::unique_ptr<TweenRecord>& r) {
    if (!r->dead) return false;
    byId_.erase(r->id.value);
    return true;
  });
}

}  // namespace vt
