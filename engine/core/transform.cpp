/*
 * Derives world placement by walking the parent links, and edits the tree those links form. World
 * values are not cached: world setters convert to local values through the parent chain and take a
 * new stamp. A transform without a parent is listed among the world's roots, so reparenting moves
 * it between that list and a parent's children_.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace vt {

// A loop up the chain: each level does the arithmetic the recursion did.
Vec3 Transform::transformPoint(Vec3 local) const {
  // Each level scales, then rotates, then moves. With a parent at x 10 scaled by 2 and this at x
  // 1, local x 1 becomes 1 + 1 = 2, then 10 + 2 * 2 = 14.
  Vec3 p = local;
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localPosition_ + t->localRotation_.rotate(scale(t->localScale_, p));
  return p;
}

// Undoes the levels from the root down, each in reverse order: move, rotation, scale. A nearly
// zero scale gives 0 on that axis instead of a huge or infinite value.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 q = localRotation_.inverse().rotate(p - localPosition_);
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? 0.0f : a / b; };
  return {safeDiv(q.x, localScale_.x), safeDiv(q.y, localScale_.y), safeDiv(q.z, localScale_.z)};
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  changed();
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  changed();
}

Vec3 Transform::lossyScale() const {
  return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::translate(Vec3 delta, Space space) {
  // The delta is turned but not scaled, so its length is in world units even under a scaled
  // parent.
  if (space == Space::Self) delta = transformDirection(delta);
  setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Quat::fromEuler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    localRotation_ = (localRotation_ * r).normalized();
    changed();
  } else {
    setRotation(r * rotation());
  }
}

// A transform counts as a child of itself, which is how setParent also refuses an object as its
// own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->isChildOf(*this)) return false;
  // Taken before detaching, as they depend on the old parent chain.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  changed();
  if (parent_)
    parent_->children_.push_back(this);
  else
    owner_->world().addRoot(*owner_);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // World scale 3 under a parent scaled by 2 becomes 1.5; under a nearly zero parent scale the
    // world value is kept as it is.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                   safeDiv(worldScale.z, ps.z)};
  }
  owner_->world().onParentChanged(*owner_);
  return true;
}

// Leaves the transform in neither a parent's children nor the root list; setParent then adds it to
// one of them.
void Transform::detachFromParent() {
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    changed();
  } else {
    owner_->world().removeRoot(*owner_);
  }
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

// Also 0 when the transform is not in the list.
int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->world().rootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_->world().rootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the removal, so the index counts the remaining siblings: with three in all, 1 <<
  // 30 becomes 2, the end.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, const_cast<Transform*>(this));
}

// Takes the first living match at each level and never goes back: if two children are named A and
// only the second has B, "A/B" gives null. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (!c->owner_->isDestroyed() && c->owner_->name() == part) {
        next = c;
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

std::string Transform::path() const {
  std::string p = owner_->name();
  for (const Transform* t = parent_; t; t = t->parent_) p = t->owner_->name() + "/" + p;
  return p;
}

}  // namespace vt
