#pragma once
// The live objects of the running scene and of the survivors, with their lifecycle. One world
// per engine; game code reaches it through World::current() or the free functions below.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/ids.h"
#include "engine/core/value.h"

namespace vt {

class Component;
class GameObject;
class Transform;
struct TypeInfo;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code talks to; set by the engine that owns it.
  static World* current();
  static void setCurrent(World* world);
  // Unique per world made in this process, never 0.
  uint32_t serial() const { return serial_; }

  // A new active object at the root, or under `parent` (local placement kept).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  GameObject* object(ObjectId id) const;
  Component* component(ComponentId id) const;

  // Marks the object, its subtree and their components destroyed at once (handles read as
  // gone, no more hooks); OnDisable/OnDestroy run and memory is freed at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  void destroy(GameObject& object, float delaySeconds);
  void destroy(Component& component, float delaySeconds);
  // Goes up whenever a component is marked destroyed, so a mirror of components (the physics
  // bodies) can tell that none of its own went since it last looked.
  uint64_t destroyMarks() const { return destroyMarks_; }
  // Goes up with every component attached to an object of this world. With destroyMarks()
  // unchanged too, no object's component list changed.
  uint64_t attachCount() const { return attaches_; }
  // Survives scene loads (moved to the root first).
  void dontDestroyOnLoad(GameObject& object);

  // Lookups see active, live objects only. A name with '/' is a path from a root.
  GameObject* find(std::string_view nameOrPath) const;
  // An object by its path from a root ("Canvas/Panel/Button"), inactive ones when asked.
  GameObject* findPath(std::string_view path, bool includeInactive) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  // Every live object in hierarchy order; inactive ones only when asked.
  std::vector<GameObject*> allObjects(bool includeInactive = true) const;
  template <class T>
  T* findObjectOfType() const;
  template <class T>
  std::vector<T*> findObjectsOfType() const;

  const std::vector<Transform*>& rootTransforms() const { return roots_; }
  std::vector<Transform*>& rootTransforms() { return roots_; }

  // Timed sequences and delayed calls of this world.
  CoroutineScheduler& coroutines() { return coroutines_; }
  SchedulerClock& clock() { return clock_; }
  const SchedulerClock& clock() const { return clock_; }
  void invoke(Component& target, std::string_view operation, float delay, float repeatRate);
  void cancelInvoke(ComponentId target, std::string_view operation);  // empty name: all
  bool isInvoking(ComponentId target, std::string_view operation) const;

  // Runs a registered operation of one component. False when the component's type has no
  // such operation; a bad argument is logged and the call skipped.
  bool callOperation(Component& target, std::string_view operation, const Value& arg,
                     Value* result = nullptr);
  void sendMessage(GameObject& target, std::string_view operation, const Value& arg);

  // Frame phases, called by the engine in this order (docs/ARCHITECTURE.md).
  void runPendingStarts();
  void runFixedUpdate();
  void runUpdate();
  void runDelayedCalls();  // coroutines due, Invoke calls due, delayed destroys due
  void runLateUpdate();
  void runEndOfFrame();
  void flushDestroyed();
  void broadcastApplicationPause(bool paused);

  // Scene switching: staged objects are built invisibly, then go live together.
  GameObject& createStagedObject(std::string name, GameObject* parent);
  // Makes these staged roots live (Awake/OnEnable run) or frees them without hooks.
  void commitStaged(const std::vector<GameObject*>& roots);
  void discardStaged(const std::vector<GameObject*>& roots);
  // Destroys every live object that does not survive scene loads, at once.
  void destroySceneObjects();

  // The error guard: runs one piece of component code (a hook, a message, a delayed call, a
  // physics callback) so that an exception it throws is logged once (component type, object
  // path, hook, message), counted, and the game goes on. Coroutine steps are guarded by the
  // scheduler's error handler, which reports here.
  template <class F>
  void guard(const Component& c, std::string_view hook, F&& body);
  void reportError(const Component* c, std::string_view hook, std::string_view message);
  // Exceptions caught by the guard since the world was made; tests and replays expect 0.
  uint64_t errorCount() const { return errorCount_; }

  size_t liveObjectCount() const;
  size_t liveComponentCount() const;

  // Internal notifications from objects, transforms and components.
  void addRoot(GameObject& object);
  void removeRoot(GameObject& object);
  void removeRoots(const std::vector<GameObject*>& objects);
  void onParentChanged(GameObject& object);
  void onActiveChanged(GameObject& object);
  void onComponentAttached(Component& component);
  void onEnabledChanged(Component& component);
  void onTagChanged(GameObject& object, std::string_view newTag);

 private:
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 1;
  };
  struct PendingInvoke {
    ComponentId target;
    std::string operation;
    double dueTime = 0;
    float repeatRate = 0;
    bool cancelled = false;
  };
  struct PendingDestroy {
    ObjectId object;
    ComponentId component;
    double dueTime = 0;
  };

  GameObject& allocateObject(std::string name, GameObject* parent, bool staged);
  ComponentId allocateComponent(Component& component);
  void refreshActive(GameObject& root);
  void refreshActive(const std::vector<GameObject*>& roots);
  void activate(Component& c);
  void deactivate(Component& c);
  void markDestroyed(GameObject& object);
  void freeObject(GameObject& object);
  void collectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void finishDestroy(Component& c, bool runHooks);
  template <class F>
  void forEachLive(F&& f) const;
  // The live, active objects of `tag`, in hierarchy order.
  std::vector<GameObject*> taggedInOrder(std::string_view tag) const;
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<uint32_t> freeComponents_;
  std::vector<Transform*> roots_;
  std::vector<Component*> updateList_, fixedList_, lateList_, pauseList_;
  std::vector<ComponentId> pendingStarts_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<PendingInvoke> invokes_;
  std::vector<PendingDestroy> delayedDestroys_;
  std::vector<GameObject*> staged_;
  // Objects by tag ("Untagged" left out), so tag lookups every frame need not walk the scene.
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  uint32_t serial_;
  uint64_t errorCount_ = 0;
  uint64_t destroyMarks_ = 0;
  uint64_t attaches_ = 0;
  std::set<std::string> loggedErrors_;
  SchedulerClock clock_;
  CoroutineScheduler coroutines_{clock_};
};

// An operation's object argument: a handle, or a path from a root (inactive objects too).
GameObject* resolveObjectArgument(const Value& v);

// Free functions over World::current(), in the words game code uses.
GameObject* find(std::string_view nameOrPath);
GameObject* findWithTag(std::string_view tag);
std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
void destroy(GameObject* object, float delaySeconds = 0);
void destroy(Component* component, float delaySeconds = 0);
void dontDestroyOnLoad(GameObject* object);
template <class T>
T* findObjectOfType() {
  return World::current() ? World::current()->findObjectOfType<T>() : nullptr;
}

}  // namespace vt

#include "engine/core/game_object.h"
#include "engine/core/reader_error.h"

namespace vt {
template <class F>
void World::guard(const Component& c, std::string_view hook, F&& body) {
  try {
    body();
  } catch (...) {
    reportError(&c, hook, describeCurrentException());
  }
}

// Active objects only; the first enabled component of the type, in hierarchy order.
template <class T>
T* World::findObjectOfType() const {
  for (GameObject* o : allObjects(false))
    for (T* c : o->getComponents<T>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}
template <class T>
std::vector<T*> World::findObjectsOfType() const {
  std::vector<T*> out;
  for (GameObject* o : allObjects(false))
    for (T* c : o->getComponents<T>())
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}
}  // namespace vt
