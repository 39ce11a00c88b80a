/*
 * Owns the game objects of a running scene and drives their components' hooks. Objects and
 * components live in reusable slots and are addressed by an index plus a generation, so an id kept
 * after its target has gone resolves to null. Attaching or activating leads to Awake and OnEnable
 * and queues Start; the run functions then tick components that have started and are enabled.
 * Destruction has two steps: marking hides the target from id lookups at once, and flushDestroyed
 * later runs the last hooks and frees the memory. Staged objects stay inactive and outside
 * searches until commitStaged.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace vt {

namespace {
// The world used by the free find functions at the end; null when none is set.
World* g_current = nullptr;
constexpr std::string_view kUntagged = "Untagged";

// Skips 0 when the counter wraps: 4294967295 is followed by 1.
uint32_t nextGeneration(uint32_t g) {
  return g + 1 == 0 ? 1 : g + 1;
}
}  // namespace

World* World::current() {
  return g_current;
}
void World::setCurrent(World* world) {
  g_current = world;
}

World::World() {
  // Shared by all worlds, so each new one gets the next serial, starting at 1.
  static uint32_t nextSerial = 0;
  serial_ = ++nextSerial;
  // The owner is looked up by id because it may be destroyed by the time its coroutine fails.
  // component() then gives null, which reportError prints as "?".
  coroutines_.setErrorHandler([this](ComponentId owner, std::exception_ptr error) {
    std::string message;
    try {
      std::rethrow_exception(error);
    } catch (...) {
      message = describeCurrentException();
    }
    reportError(component(owner), "coroutine", message);
  });
}

// Every call raises the counter, even when the log line is suppressed as a repeat; at UINT64_MAX
// the counter stays put instead of wrapping.
void World::reportError(const Component* c, std::string_view hook, std::string_view message) {
  errorCount_ = errorCount_ == UINT64_MAX ? errorCount_ : errorCount_ + 1;
  std::string type = c ? c->type().name : std::string("?");
  std::string path = c && c->owner_ ? c->owner_->transform().path() : std::string("?");
  // The same fault in a per-frame hook would flood the log; each one is told once.
  constexpr size_t kRememberedErrors = 256;
  std::string key = fmt::format("{}\n{}\n{}\n{}", type, path, hook, message);
  if (loggedErrors_.contains(key)) return;
  // When 256 faults are remembered, a new one is still logged but no longer stored, so it is
  // logged again each time it occurs. This bounds the memory of the set.
  if (loggedErrors_.size() < kRememberedErrors) loggedErrors_.insert(std::move(key));
  logError("error", "{} on '{}' in {}: {}", type, path, hook, message);
}

// OnDisable and OnDestroy may create new objects, so the sweep repeats, but at most four times, in
// case a hook creates one on every pass. g_current is cleared last, so those hooks can still use
// the free find functions.
World::~World() {
  // Quitting: every object gets its OnDisable/OnDestroy, like at a scene switch.
  for (int pass = 0; pass < 4 && (!roots_.empty() || !staged_.empty()); ++pass) {
    discardStaged(std::vector<GameObject*>(staged_));
    for (Transform* root : std::vector<Transform*>(roots_)) markDestroyed(root->gameObject());
    flushDestroyed();
  }
  if (g_current == this) g_current = nullptr;
}

// Takes the most recently freed slot, or grows the table if none is free. The slot's generation
// was already raised when its last object was freed, so the new id differs from the old one.
GameObject& World::allocateObject(std::string name, GameObject* parent, bool staged) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = uint32_t(objects_.size());
    objects_.emplace_back();
  }
  ObjectSlot& slot = objects_[index];
  slot.object =
      std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
  GameObject& o = *slot.object;
  // A child of a staged parent is staged as well, even when it comes from createObject.
  o.staged_ = staged || (parent && parent->staged_);
  if (parent) {
    o.transform_.parent_ = &parent->transform_;
    o.transform_.changed();
    parent->transform_.children_.push_back(&o.transform_);
  } else {
    addRoot(o);
  }
  // Set directly, without refreshActive: activation hooks for components come from
  // onComponentAttached as they are added.
  o.activeInHierarchy_ = !o.staged_ && (!parent || parent->activeInHierarchy_);
  return o;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  return allocateObject(std::move(name), parent, false);
}

GameObject& World::createStagedObject(std::string name, GameObject* parent) {
  return allocateObject(std::move(name), parent, true);
}

// Null for an index out of range, a stale generation or an object already marked destroyed, even
// though its memory lasts until the flush. For example, an id {5, 1} fails once slot 5 has been
// freed and moved on to generation 2.
GameObject* World::object(ObjectId id) const {
  if (id.index >= objects_.size()) return nullptr;
  const ObjectSlot& slot = objects_[id.index];
  if (slot.generation != id.generation || !slot.object || slot.object->destroyed_) return nullptr;
  return slot.object.get();
}

Component* World::component(ComponentId id) const {
  if (id.index >= components_.size()) return nullptr;
  const ComponentSlot& slot = components_[id.index];
  if (slot.generation != id.generation || !slot.component || slot.component->destroyed_)
    return nullptr;
  return slot.component;
}

// The slot stores a plain pointer; the component itself is owned by its object's components_.
// Whoever frees the component must clear the slot and raise its generation, as freeObject and
// flushDestroyed do.
ComponentId World::allocateComponent(Component& c) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = uint32_t(components_.size());
    components_.emplace_back();
  }
  components_[index].component = &c;
  return {index, components_[index].generation};
}

// A top-level object is in exactly one of the two lists. Searches walk roots_, which is what keeps
// staged trees out of them.
void World::addRoot(GameObject& o) {
  if (o.staged_)
    staged_.push_back(&o);
  else
    roots_.push_back(&o.transform_);
}

// Erases from both lists, so it works whether the object is staged or live.
void World::removeRoot(GameObject& o) {
  std::erase(roots_, &o.transform_);
  std::erase(staged_, &o);
}

void World::collectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  // Pre-order (a parent before its children, children in order) without recursion: a tree may
  // be as deep as code makes it.
  std::vector<Transform*> stack{&root.transform_};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    out.push_back(t->owner_);
    const auto& children = t->children_;
    // Children are pushed in reverse so that the first one is popped first. With A holding B and
    // C, and B holding D, the output is A, B, D, C.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

void World::removeRoots(const std::vector<GameObject*>& gone) {
  // One pass over the root lists, not one per root: loads and unloads of many top-level
  // objects stay linear.
  if (gone.empty()) return;
  if (gone.size() == 1) return removeRoot(*gone.front());
  std::unordered_set<const GameObject*> set(gone.begin(), gone.end());
  std::erase_if(roots_, [&](Transform* t) { return set.contains(t->owner_); });
  std::erase_if(staged_, [&](GameObject* o) { return set.contains(o); });
}

// The id and the tick lists are set up before activate, so Awake can already be looked up by id.
// On an inactive object the component stays without Awake until refreshActive reaches it.
void World::onComponentAttached(Component& c) {
  ++attaches_;
  c.id_ = allocateComponent(c);
  if (c.tickMask_ & kTickUpdate) updateList_.push_back(&c);
  if (c.tickMask_ & kTickFixedUpdate) fixedList_.push_back(&c);
  if (c.tickMask_ & kTickLateUpdate) lateList_.push_back(&c);
  if (c.tickMask_ & kTickPause) pauseList_.push_back(&c);
  if (c.owner_->activeInHierarchy_) activate(c);
}

void World::activate(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the hook runs, so a nested activation from inside Awake cannot call Awake a
    // second time.
    c.awoken_ = true;
    guard(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed the component or switched its object off; OnEnable must not follow
    // then. If it only cleared enabled_, the test below stops it.
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    guard(c, "OnEnable", [&] { c.OnEnable(); });
    // Start is deferred to runPendingStarts. The queue holds ids, not pointers, so a component
    // freed in the meantime is skipped. Toggling before Start can queue the same id twice;
    // started_ filters the second.
    if (!c.started_) pendingStarts_.push_back(c.id_);
  }
}

// enabledCalled_ pairs the hooks: OnDisable runs only after an OnEnable, and once for each.
void World::deactivate(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  guard(c, "OnDisable", [&] { c.OnDisable(); });
}

// On an inactive object nothing runs now; enabled_ is read when the object becomes active.
// Disabling here does not stop the component's coroutines, while deactivating the object in
// refreshActive does.
void World::onEnabledChanged(Component& c) {
  if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  if (c.enabled_)
    activate(c);
  else
    deactivate(c);
}

void World::onActiveChanged(GameObject& o) {
  refreshActive(o);
}
void World::onParentChanged(GameObject& o) {
  refreshActive(o);
}

void World::refreshActive(GameObject& root) {
  refreshActive(std::vector<GameObject*>{&root});
}

// Works in two phases: first all flags, then hooks for the objects whose flag changed. Changes are
// kept by id because a hook may destroy objects further down the list.
void World::refreshActive(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> subtree;
  for (GameObject* root : roots) collectSubtree(*root, subtree);
  struct Change {
    ObjectId id;
    bool active;
  };
  std::vector<Change> changes;
  for (GameObject* o : subtree) {
    Transform* p = o->transform_.parent_;
    // Relies on the parent-first order of collectSubtree: the parent's flag is already up to date
    // when its child reads it.
    bool parentActive = p ? p->owner_->activeInHierarchy_ : true;
    bool now = !o->destroyed_ && !o->staged_ && o->activeSelf_ && parentActive;
    if (now != o->activeInHierarchy_) {
      o->activeInHierarchy_ = now;
      changes.push_back({o->id_, now});
    }
  }
  // Hooks run after every flag is settled, so each sees a consistent tree (a scene's objects
  // are all active before the first Awake); an object whose state a hook changed again is
  // skipped.
  for (const Change& ch : changes) {
    GameObject* o = object(ch.id);
    if (!o || o->activeInHierarchy_ != ch.active) continue;
    // The count is taken before the hooks. A component attached by a hook was already handled in
    // onComponentAttached, so it is not visited here; the second bound covers a list that shrinks.
    size_t n = o->components_.size();
    for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_ || o->activeInHierarchy_ != ch.active) continue;
      if (ch.active) {
        activate(c);
      } else {
        coroutines_.stopAll(c.id_);
        deactivate(c);
      }
    }
  }
}

// Only marks and queues. From here on ids resolve to null, ticks skip the components and their
// coroutines and invokes are stopped, but pointers stay valid until flushDestroyed runs OnDisable
// and OnDestroy.
void World::markDestroyed(GameObject& root) {
  if (root.destroyed_) return;
  std::vector<GameObject*> subtree;
  collectSubtree(root, subtree);
  for (GameObject* o : subtree) {
    // Part of the subtree may have been destroyed earlier and be queued on its own; flushDestroyed
    // drops such an entry from its root list.
    if (o->destroyed_) continue;
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      ++destroyMarks_;
      coroutines_.stopAll(c->id_);
      // An empty operation name cancels every pending invoke of the component.
      cancelInvoke(c->id_, {});
    }
  }
  destroyQueue_.push_back(&root);
}

void World::destroy(GameObject& o) {
  markDestroyed(o);
}

// Removes one component from an object that lives on. It goes to a separate queue, because
// flushDestroyed must also take it out of its owner's components_.
void World::destroy(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  ++destroyMarks_;
  coroutines_.stopAll(c.id_);
  cancelInvoke(c.id_, {});
  componentDestroyQueue_.push_back(&c);
}

void World::destroy(GameObject& o, float delay) {
  if (delay <= 0) return destroy(o);
  // Stored by id, so if the object is destroyed sooner, the entry finds nothing when it comes due.
  // With the clock at 10 and a delay of 2, it is due at 12.
  delayedDestroys_.push_back({o.id_, {}, clock_.time + delay});
}

void World::destroy(Component& c, float delay) {
  if (delay <= 0) return destroy(c);
  delayedDestroys_.push_back({{}, c.id_, clock_.time + delay});
}

// OnDisable runs only if OnEnable did, and OnDestroy only if Awake did. A component that was never
// active therefore leaves without any hook.
void World::finishDestroy(Component& c, bool runHooks) {
  if (runHooks) {
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  // Repeated after the hooks, since OnDisable or OnDestroy may have started a coroutine. For
  // discardStaged, which passes runHooks as false, this is the only stop.
  coroutines_.stopAll(c.id_);
  cancelInvoke(c.id_, {});
}

// The tag index holds raw pointers, so the object leaves it first. Component slots are cleared
// while the ids can still be read; the final reset deletes the object with its components, and the
// reference passed in is dead afterwards.
void World::freeObject(GameObject& o) {
  if (o.tag_ != kUntagged) onTagChanged(o, kUntagged);
  ObjectSlot& slot = objects_[o.id_.index];
  for (auto& c : o.components_) {
    ComponentSlot& cs = components_[c->id_.index];
    cs.component = nullptr;
    cs.generation = nextGeneration(cs.generation);
    freeComponents_.push_back(c->id_.index);
  }
  slot.generation = nextGeneration(slot.generation);
  freeObjects_.push_back(o.id_.index);
  slot.object.reset();
}

void World::flushDestroyed() {
  // Hooks may destroy more objects. The queues are swapped into locals, so such additions land in
  // the emptied members and are handled by another round.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    // A root destroyed along with an ancestor leaves inside that ancestor's subtree; listing it
    // twice would run its hooks and free it twice.
    std::erase_if(roots, [](GameObject* root) {
      for (Transform* p = root->transform_.parent_; p; p = p->parent_)
        if (p->owner_->destroyed_) return true;
      return false;
    });

    // Components whose object is also going are skipped here; the walk over the doomed objects
    // below runs their hooks, so they don't run twice.
    for (Component* c : comps)
      if (!c->owner_->destroyed_) finishDestroy(*c, true);
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots) collectSubtree(*root, doomed);
    // Children before parents, as they leave.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
      for (size_t i = 0; i < (*it)->components_.size(); ++i)
        finishDestroy(*(*it)->components_[i], true);

    // Drop freed components from the tick lists while their memory is still valid.
    auto dead = [](Component* c) { return c->destroyed_; };
    std::erase_if(updateList_, dead);
    std::erase_if(fixedList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(pauseList_, dead);

    for (Component* c : comps) {
      if (c->owner_->destroyed_) continue;  // freed with its object below
      GameObject& owner = *c->owner_;
      // The slot is updated before the erase below, which deletes the component and with it the id
      // being read.
      ComponentSlot& cs = components_[c->id_.index];
      cs.component = nullptr;
      cs.generation = nextGeneration(cs.generation);
      freeComponents_.push_back(c->id_.index);
      std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
    }
    std::vector<GameObject*> topLevel;
    for (GameObject* root : roots) {
      // A surviving parent must drop its pointer to the child before the child is freed. That
      // parent is not itself on the way out, because roots with a destroyed ancestor were filtered
      // out above.
      if (root->transform_.parent_)
        std::erase(root->transform_.parent_->children_, &root->transform_);
      else
        topLevel.push_back(root);
      root->transform_.parent_ = nullptr;
    }
    removeRoots(topLevel);
    // Reversed pre-order frees children before their parents.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) freeObject(**it);
  }
}

// destroySceneObjects looks at this flag on roots only, so the object is detached from its parent
// first. Its own children survive along with it.
void World::dontDestroyOnLoad(GameObject& o) {
  if (o.transform_.parent_) o.transform_.setParent(nullptr, true);
  o.survivesLoad_ = true;
}

// Flushes at once, so OnDisable and OnDestroy have run and the memory is free on return. Staged
// objects are not in roots_ and stay, so a next scene can already be staged.
void World::destroySceneObjects() {
  for (Transform* root : std::vector<Transform*>(roots_))
    if (!root->owner_->survivesLoad_) markDestroyed(*root->owner_);
  flushDestroyed();
}

// Makes staged trees live in three steps: clear the flags, move the roots, then activate all of
// them in a single refreshActive call. One call per root would let the first tree's Awake run
// while the others are still inactive.
void World::commitStaged(const std::vector<GameObject*>& roots) {
  std::unordered_set<const GameObject*> committing(roots.begin(), roots.end());
  std::vector<GameObject*> subtree;
  for (GameObject* root : roots) {
    subtree.clear();
    collectSubtree(*root, subtree);
    for (GameObject* o : subtree) o->staged_ = false;
  }
  // Staged roots go live in the order they were staged, in one pass.
  std::erase_if(staged_, [&](GameObject* o) {
    if (!committing.contains(o)) return false;
    roots_.push_back(&o->transform_);
    return true;
  });
  refreshActive(roots);
}

// Frees the trees immediately, without hooks, as staged components have not been awoken. No root
// may lie beneath another in the list: its subtree would be collected, and then freed, twice.
void World::discardStaged(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> doomed;
  for (GameObject* root : roots) collectSubtree(*root, doomed);
  for (GameObject* o : doomed) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      ++destroyMarks_;
      finishDestroy(*c, false);
    }
  }
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(updateList_, dead);
  std::erase_if(fixedList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(pauseList_, dead);
  std::vector<GameObject*> topLevel;
  for (GameObject* root : roots) {
    if (root->transform_.parent_)
      std::erase(root->transform_.parent_->children_, &root->transform_);
    else
      topLevel.push_back(root);
  }
  removeRoots(topLevel);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) freeObject(**it);
}

// Visits objects in hierarchy order, inactive ones included. The order is collected before the
// first call, so f does not run in the middle of the walk.
template <class F>
void World::forEachLive(F&& f) const {
  std::vector<GameObject*> order;
  for (Transform* root : roots_) collectSubtree(*root->owner_, order);
  for (GameObject* o : order)
    if (!o->destroyed_ && !o->staged_) f(*o);
}

std::vector<GameObject*> World::allObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  forEachLive([&](GameObject& o) {
    if (includeInactive || o.activeInHierarchy_) out.push_back(&o);
  });
  return out;
}

// A plain name matches at any depth, and the first active object in hierarchy order wins. A name
// with a slash is a path from a root, so "/Door" finds only a root called Door.
GameObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) return findPath(nameOrPath, false);
  GameObject* found = nullptr;
  forEachLive([&](GameObject& o) {
    if (!found && o.activeInHierarchy_ && o.name_ == nameOrPath) found = &o;
  });
  return found;
}

// Must be called before tag_ is overwritten, since the old tag tells which list to leave. Untagged
// objects are not indexed, and a tag's entry is removed with its last object.
void World::onTagChanged(GameObject& o, std::string_view newTag) {
  if (o.tag_ != kUntagged)
    if (auto it = tagged_.find(o.tag_); it != tagged_.end()) {
      std::erase(it->second, &o);
      if (it->second.empty()) tagged_.erase(it);
    }
  if (newTag != kUntagged) tagged_.try_emplace(std::string(newTag)).first->second.push_back(&o);
}

namespace {
// Where an object stands in the hierarchy: its root's place among the roots, then its place
// among its siblings at each level down. Comparing these orders objects as a walk of the
// hierarchy meets them.
std::vector<size_t> hierarchyPlace(const GameObject& o, const std::vector<Transform*>& roots) {
  // The third child of the second root gets {1, 2}: 2 is pushed first, then 1, and the reverse
  // puts the root in front. Vectors compare element by element, so the parent {1} sorts before {1,
  // 2}, and {1, 2, 0} before {1, 3}.
  std::vector<size_t> place;
  const Transform* t = &o.transform();
  for (const Transform* p = t->parent(); p; t = p, p = p->parent()) {
    const auto& siblings = p->children();
    place.push_back(size_t(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
  }
  place.push_back(size_t(std::find(roots.begin(), roots.end(), t) - roots.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}
}  // namespace

std::vector<GameObject*> World::taggedInOrder(std::string_view tag) const {
  std::vector<GameObject*> out;
  // The index has no list for untagged objects, so this case walks the whole hierarchy, which
  // already gives the right order.
  if (tag == kUntagged) {
    forEachLive([&](GameObject& o) {
      if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_ && !o->staged_) out.push_back(o);
  if (out.size() < 2) return out;
  // The index lists objects in the order they were tagged. Each place is computed once up front
  // rather than in every comparison of the sort.
  std::vector<std::pair<std::vector<size_t>, GameObject*>> placed;
  placed.reserve(out.size());
  for (GameObject* o : out) placed.emplace_back(hierarchyPlace(*o, roots_), o);
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].second;
  return out;
}

GameObject* World::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> found = taggedInOrder(tag);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
  return taggedInOrder(tag);
}

// Inactive objects count; staged and destroyed ones do not.
size_t World::liveObjectCount() const {
  size_t n = 0;
  for (auto& s : objects_) n += s.object && !s.object->destroyed_ && !s.object->staged_;
  return n;
}

// Unlike liveObjectCount, this includes components that sit on staged objects.
size_t World::liveComponentCount() const {
  size_t n = 0;
  for (auto& s : components_) n += s.component && !s.component->destroyed_;
  return n;
}

// Never calls at once: even a zero or negative delay waits for the next runDelayedCalls. A rate of
// 0 or less means a single call.
void World::invoke(Component& target, std::string_view operation, float delay, float rate) {
  if (target.destroyed_) return;
  invokes_.push_back(
      {target.id_, std::string(operation), clock_.time + std::max(0.0f, delay), rate, false});
}

// Only marks the entries, because an operation may cancel while runDelayedCalls is looping over
// the list, and erasing would shift its indices. The entries are removed at the end of that loop.
void World::cancelInvoke(ComponentId target, std::string_view operation) {
  for (auto& inv : invokes_)
    if (inv.target == target && (operation.empty() || inv.operation == operation))
      inv.cancelled = true;
}

bool World::isInvoking(ComponentId target, std::string_view operation) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.target == target && (operation.empty() || inv.operation == operation))
      return true;
  return false;
}

// The return value says whether the operation exists, not whether it succeeded: a missing argument
// or a reported error is logged and still gives true. When an error is reported, result is left
// untouched.
bool World::callOperation(Component& target, std::string_view operation, const Value& arg,
                          Value* result) {
  const OperationInfo* op = target.type().findOperation(operation);
  if (!op) return false;
  if (op->arity == 1 && std::holds_alternative<std::monostate>(arg)) {
    logError("message", "{}.{} needs an argument", target.type().name, operation);
    return true;
  }
  std::string error;
  Value r;
  guard(target, operation, [&] { r = op->call(target, arg, error); });
  if (!error.empty())
    logError("message", "{}.{}: {}", target.type().name, operation, error);
  else if (result)
    *result = std::move(r);
  return true;
}

// Receivers are copied as ids first, so the operations may attach or destroy components freely.
// Components added meanwhile don't get this message, and those without the operation are passed
// over silently.
void World::sendMessage(GameObject& target, std::string_view operation, const Value& arg) {
  if (target.destroyed_ || !target.activeInHierarchy_) return;
  ObjectId id = target.id_;
  std::vector<ComponentId> receivers;
  for (auto& c : target.components_)
    if (!c->destroyed_) receivers.push_back(c->id_);
  for (ComponentId cid : receivers) {
    if (!object(id)) return;  // the target died during the dispatch
    if (Component* c = component(cid)) callOperation(*c, operation, arg);
  }
}

void World::runPendingStarts() {
  // Size and entry are read afresh each time, as a Start may activate components that append to
  // the queue; they start in this same pass. A component disabled before its Start is dropped
  // here, and activate queues it again when it is re-enabled.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = component(pendingStarts_[i]);
    if (!c || c->started_ || !c->enabledCalled_) continue;
    c->started_ = true;
    guard(*c, "Start", [&] { c->Start(); });
  }
  pendingStarts_.clear();
}

// Indexed because a hook may attach components and grow the list. Entries are removed only in
// flushDestroyed and discardStaged; calling either from a tick hook would shift the list under the
// index and could free the running component.
void World::runFixedUpdate() {
  for (size_t i = 0; i < fixedList_.size(); ++i) {
    Component* c = fixedList_[i];
    if (!c->destroyed_ && c->started_ && c->enabledCalled_)
      guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
  }
}

// A component attached during this loop may be visited, but its Update waits until
// runPendingStarts has called Start.
void World::runUpdate() {
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (!c->destroyed_ && c->started_ && c->enabledCalled_)
      guard(*c, "Update", [&] { c->Update(); });
  }
}

void World::runLateUpdate() {
  for (size_t i = 0; i < lateList_.size(); ++i) {
    Component* c = lateList_[i];
    if (!c->destroyed_ && c->started_ && c->enabledCalled_)
      guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

// Runs due coroutines, then invokes, then delayed destroys, so something due in the same pass as
// its target's destruction still runs first.
void World::runDelayedCalls() {
  coroutines_.resumeDue();

  size_t n = invokes_.size();  // calls scheduled by these calls wait for their own time
  for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled || invokes_[i].dueTime > clock_.time + kTimeEpsilon) continue;
    // Everything needed is copied and the entry is updated before the call, since the operation
    // may schedule another invoke and reallocate invokes_.
    ComponentId target = invokes_[i].target;
    std::string operation = invokes_[i].operation;
    if (invokes_[i].repeatRate > 0)
      invokes_[i].dueTime += std::max(invokes_[i].repeatRate, 1e-3f);
    else
      invokes_[i].cancelled = true;
    Component* c = component(target);
    if (!c) continue;
    // No argument is passed, so an operation that takes one only logs that it needs it.
    if (!callOperation(*c, operation, {}))
      logError("invoke", "{} has no operation {}", c->type().name, operation);
  }
  std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.cancelled; });

  std::vector<PendingDestroy> due;
  std::erase_if(delayedDestroys_, [&](const PendingDestroy& d) {
    if (d.dueTime > clock_.time + kTimeEpsilon) return false;
    due.push_back(d);
    return true;
  });
  // Each entry was given either an object id or a component id. destroy only marks here; the
  // memory goes at the next flushDestroyed.
  for (const PendingDestroy& d : due) {
    if (GameObject* o = object(d.object)) destroy(*o);
    if (Component* c = component(d.component)) destroy(*c);
  }
}

void World::runEndOfFrame() {
  coroutines_.resumeEndOfFrame();
}

// Needs Awake and an active object, but neither Start nor an enabled component: disabled ones hear
// about the pause too.
void World::broadcastApplicationPause(bool paused) {
  for (size_t i = 0; i < pauseList_.size(); ++i) {
    Component* c = pauseList_[i];
    if (!c->destroyed_ && c->awoken_ && c->owner_->activeInHierarchy_)
      guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

// "/Level/Door/Knob" splits into the root name "Level" and the rest "Door/Knob". Roots may share a
// name, so when the rest is not found under one, the next match is tried.
GameObject* World::findPath(std::string_view path, bool includeInactive) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Transform* root : roots_) {
    GameObject& r = *root->owner_;
    if (r.destroyed_ || r.name_ != first) continue;
    Transform* t = root->find(rest);
    if (t && !t->owner_->destroyed_ && (includeInactive || t->owner_->activeInHierarchy_))
      return t->owner_;
  }
  return nullptr;
}

// Accepts an object id or a path and includes inactive objects. A name without a slash matches
// roots only here, as it goes through findPath and not find.
GameObject* resolveObjectArgument(const Value& v) {
  World* world = World::current();
  if (!world) return nullptr;
  if (auto id = valueAs<ObjectId>(v)) return world->object(*id);
  if (auto path = valueAs<std::string>(v)) return world->findPath(*path, true);
  return nullptr;
}

GameObject* find(std::string_view nameOrPath) {
  return World::current() ? World::current()->find(nameOrPath) : nullptr;
}
GameObject* findWithTag(std::string_view tag) {
  return World::current() ? World::current()->findWithTag(tag) : nullptr;
}
std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) {
  return World::current() ? World::current()->findGameObjectsWithTag(tag)
                          : std::vector<GameObject*>{};
}
// Null is ignored, and the object's own world is used, so this works without a current one.
void destroy(GameObject* object, float delaySeconds) {
  if (object) object->world().destroy(*object, delaySeconds);
}
void destroy(Component* component, float delaySeconds) {
  if (component) component->world().destroy(*component, delaySeconds);
}
void dontDestroyOnLoad(GameObject* object) {
  if (object) object->world().dontDestroyOnLoad(*object);
}

}  // namespace vt
