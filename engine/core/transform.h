#pragma once
// Placement of an object: local position, rotation and scale under an optional parent, with
// ordered children. World values are derived on demand from the parent chain.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace vt {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    changed();
  }
  Vec3 localEulerAngles() const { return localRotation_.euler(); }
  void setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Quat::fromEuler(degrees);
    changed();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
  }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().euler(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
  // World scale, ignoring the skew a rotated non-uniform parent would add.
  Vec3 lossyScale() const;

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse().rotate(world); }
  Vec3 right() const { return transformDirection({1, 0, 0}); }
  Vec3 up() const { return transformDirection({0, 1, 0}); }
  Vec3 forward() const { return transformDirection({0, 0, 1}); }
  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);

  Transform* parent() const { return parent_; }
  // Reparents; with `worldPositionStays` the world placement is kept, otherwise the local one.
  // A parent inside this object's own subtree is refused.
  bool setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return int(children_.size()); }
  Transform* getChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  // A child by name, or a path "A/B" below this transform; inactive ones included.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  // Names from the root down, joined with '/'.
  std::string path() const;

  // Change stamps, so a mirror of world poses (the physics bodies) can skip what did not move:
  // every write of a local value or of the parent takes a new stamp from one process-wide
  // counter. A world pose is unchanged since stamp S when chainStamp() <= S.
  static uint64_t currentStamp() { return stampCounter_.load(std::memory_order_relaxed); }
  uint64_t stamp() const { return stamp_; }
  // The newest stamp from this transform up to its root.
  uint64_t chainStamp() const {
    uint64_t newest = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = std::max(newest, t->stamp_);
    return newest;
  }

 private:
  friend class World;
  void detachFromParent();
  void changed() { stamp_ = stampCounter_.fetch_add(1, std::memory_order_relaxed) + 1; }
  static inline std::atomic<uint64_t> stampCounter_{0};
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_ = 0;
};

}  // namespace vt
