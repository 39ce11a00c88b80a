#pragma once
// Obstacles and bounds of a slingshot level: blocks that lose health by the speed of what
// hits them, two kinds of breakable blocks, pieces that shatter when the ball hits or the
// player taps them, and triggers that remove what leaves the play area.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace vt {
class SpriteShatter;
}

namespace vt::sling {

// A block of a material (wood, stone, ice: its prefab's mass, friction and health). Below half
// its health it shows `crackedSprite` when it has one; at zero it is gone, in pieces when it
// has a shattering component (its fragments are cleared with the bottles').
class Brick : public Component {
 public:
  ObjectRef audioSource;  // the object with the block's hit sound (itself by default)
  float health = 70;
  Sprite crackedSprite;
  void Awake() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  float startHealth_ = 0;
};

// Shatters 0.5 s after a block hits it; its fragments are cleared with the bottles'.
class BrickBreak : public Component {
 public:
  Ref<SpriteShatter> _explodable;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void explodebottle();
};

// Shatters 0.5 s after the ball hits it; its fragments stay.
class BreakBrick : public Component {
 public:
  Ref<SpriteShatter> _explodable;
  void Start() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void explodebottle();
};

// Shatters at once when the ball hits it or the player taps it; its layer stops colliding
// with `ignoreLayer` and with itself.
class IgnoreCollisions : public Component {
 public:
  Ref<SpriteShatter> _explodable;
  int ignoreLayer = 0;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void shatterNow();
};

// Bounds: removes balls, bottles and blocks that enter its trigger.
class Destroyer : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace vt::sling
