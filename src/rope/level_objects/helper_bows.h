#pragma once
// Helper bows standing in a level: an arrow that flies into one vanishes, and 0.05 s later
// the helper fires a fresh arrow of its own along its own heading. ArrowHelper fires once and
// removes itself; ARROWHELPERNOTDESTROY stays and re-arms 2 s after each shot; ArrowHelper2
// fires two arrows in opposite directions and removes itself. Single helpers spin or swing
// at some levels (level_rules.h).

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "src/rope/level_objects/swallowed_arrows.h"

namespace vt::rope {

// What the three helper kinds share: the arrow template, the force, the spin and the arrows
// they swallow.
class HelperBow : public Component {
 public:
  bool rotate = false;
  float speedRotate = 50;  // degrees per second of a continuous spin
  float fireForce = 850;
  PrefabRef arrow;
  ObjectRef obj;  // the arrow made by the last hit

  virtual void Damage() = 0;
  virtual Co WaitAndFire(float time) = 0;

  void OnTriggerEnter2D(Collider2D& other) override;
  void FixedUpdate() override;
  void LateUpdate() override;

 protected:
  // Switches the helper's circle off and shows or hides its sprite.
  void closeUp(bool spriteShown);
  // A new arrow at the helper's position with its local rotation, sized by `scale`.
  GameObject* makeArrow(Vec3 scale);
  static void fireArrow(GameObject* arrow, float force);
  static void invertBoxCollider(GameObject* arrow);
  void spinOn();

  level_objects::SwallowedArrows swallowed_;
};

// A single helper bow: spins at speedRotate, or at some levels swings at 25°/s, reversing
// every RotateTime seconds.
class SingleHelperBow : public HelperBow {
 public:
  float timer1 = 0;
  float RotateTime = 3.3f;
  bool reverse = false;

  void Start() override;
  void Update() override;

 protected:
  void turn();
};

class ArrowHelper : public SingleHelperBow {
 public:
  void Damage() override;
  Co WaitAndFire(float time) override;
};

class ARROWHELPERNOTDESTROY : public SingleHelperBow {
 public:
  float timerr = 0;             // seconds since the last shot, while re-arming
  bool collideractive = false;  // re-arming is under way

  void Update() override;
  void Damage() override;
  Co WaitAndFire(float time) override;
};

class ArrowHelper2 : public HelperBow {
 public:
  ObjectRef obj2;

  void Update() override;
  void Damage() override;
  Co WaitAndFire(float time) override;
};

}  // namespace vt::rope
