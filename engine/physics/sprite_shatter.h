#pragma once
// Sprite shattering: an object is replaced by physics fragments that look like pieces of its
// sprite and fall under gravity. The original object is destroyed; the fragments live under
// one root object until deleteFragments() removes them.
//
// Physics does not know how sprites are drawn. What a fragment shows comes from, in order:
// ShatterOptions::sprite, the source the render layer installs with setShatterSpriteSource,
// or the bounds of the target's collider (with no sprite name). Each fragment carries a
// ShatterFragment component (see shatter_fragment.h) with its piece of the sprite.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt {

// What an object shows, as far as shattering needs it.
struct ShatterSprite {
  std::string sprite;
  Color tint = Color::white();
  Vec2 size{1, 1};         // world size at scale 1
  Vec2 pivot{0.5f, 0.5f};  // the object's origin in the sprite, 0..1 from its bottom-left
  std::string sortingLayer;
  int sortingOrder = 0;
};

// Returns what an object shows, or nothing for an object without a sprite.
using ShatterSpriteSource = std::function<std::optional<ShatterSprite>(const GameObject&)>;
// Installed once by the render layer (or a test); an empty function removes it.
void setShatterSpriteSource(ShatterSpriteSource source);

struct ShatterOptions {
  float spreadSpeed = 2;  // outward speed added to each fragment (50..100 % of it), units/s
  float spinSpeed = 180;  // random spin, up to this either way, degrees/s
  float gravityScale = 1;
  int layer = -1;     // the fragments' layer; -1 keeps the target's
  uint32_t seed = 0;  // 0: derived from the target's id, so runs repeat
  float mass = 0;     // all fragments together; 0: the target body's mass, else 1
  std::optional<ShatterSprite> sprite;
};

// The fragments of one shatter. A plain value: copies stay usable after the shattered object
// and its components are gone (keep one to delete the fragments later).
class FragmentGroup {
 public:
  FragmentGroup() = default;
  explicit FragmentGroup(GameObject& root) : root_(root) {}
  bool valid() const { return bool(root_); }
  GameObject* root() const { return root_.get(); }
  std::vector<GameObject*> fragments() const;
  // Destroys every fragment (freed at the end of the frame); harmless when already gone.
  void deleteFragments();

 private:
  ObjectRef root_;
};

// Replaces `target` by up to `pieces` fragments (1..64) tagged `fragmentTag`: small dynamic
// bodies with polygon colliders that take over the target's velocity plus a random outward
// spread. The target is destroyed. A target already destroyed gives an empty group.
FragmentGroup shatter(GameObject& target, int pieces, const std::string& fragmentTag,
                      const ShatterOptions& options = {});

// The shattering component of a breakable object, configured in the scene.
class SpriteShatter : public Component {
 public:
  int pieces = 8;
  std::string fragmentTag = "Untagged";
  int fragmentLayer = -1;
  float spreadSpeed = 2;
  float spinSpeed = 180;
  float fragmentGravityScale = 1;
  int seed = 0;

  // Shatters its own object; a second call does nothing.
  void explode();
  // Removes the fragments made by explode(). The component dies with its object, so code
  // that deletes fragments later keeps fragments() (a copyable group) instead.
  void deleteFragments();
  const FragmentGroup& fragments() const { return group_; }
  bool exploded() const { return exploded_; }

 private:
  FragmentGroup group_;
  bool exploded_ = false;
};

}  // namespace vt
