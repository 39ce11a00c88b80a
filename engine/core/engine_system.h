#pragma once
// A platform layer that takes part in the frame (physics, rendering, audio, input, the store).
// The engine owns its systems and calls them in the order they were added.

#include <string>
#include <vector>

namespace vt {

class Engine;
class GameObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void onFrameStart(Engine&) {}          // input for this frame
  virtual void onPhysicsStep(Engine&, float) {}  // after FixedUpdate of each fixed step
  virtual void onUpdate(Engine&) {}              // after Update, before coroutines (tweens)
  virtual void onLateUpdate(Engine&) {}          // after LateUpdate
  virtual void onSceneLoaded(Engine&, const std::string& /*scene*/) {}
  // A scene's objects were built, not yet live: work it will need (its sprites) can start.
  // `background`: a background load, which waits for sceneStagedReady before it switches.
  virtual void onSceneStaged(Engine&, const std::vector<GameObject*>& /*roots*/,
                             bool /*background*/) {}
  virtual bool sceneStagedReady(Engine&) { return true; }
  virtual void onFrameEnd(Engine&) {}  // after destroyed objects are freed
  virtual void onRender(Engine&) {}
  virtual void onApplicationPause(Engine&, bool) {}
  virtual void onQuit(Engine&) {}
};

}  // namespace vt
