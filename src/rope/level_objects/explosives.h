#pragma once
// An explosive crate and the blast it leaves: an arrow or a hard enough knock sets the crate
// off; the blast's circle grows by explosionRate each physics step up to explosionSize and
// pushes every body that starts to overlap it away from its centre, harder the farther out.
// "Damage" sets the crate off once the physics callbacks of the step are over, so an arrow
// that struck it is destroyed with it whichever side of the contact the engine tells first.

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "src/rope/level_objects/swallowed_arrows.h"

namespace vt {
class CircleCollider2D;
}

namespace vt::rope {

class TNTBomb : public Component {
 public:
  static constexpr float kKnockSpeed = 5;  // relative speed that sets the crate off

  AudioClipRef soundExplosion;
  PrefabRef ExplosionFX;

  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Damage() { damaged_ = true; }
  void Explode();

 private:
  void settle();
  level_objects::SwallowedArrows swallowed_;
  bool damaged_ = false;
};

class Explosion2D : public Component {
 public:
  float explosionTimer = 0;
  float explosionRate = 1;
  float explosionSize = 2;
  float explosionForce = 500;
  float current_radius = 0;
  float explodeY = 2;
  float explodeX = 2;
  bool exploded = false;
  Ref<CircleCollider2D> explosion_radius;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace vt::rope
