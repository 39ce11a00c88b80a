#pragma once
// An arrow: frozen on the bow until "Fire", then a physics body facing along its velocity.
// Entering a rope cuts it (once per held object) and rescues what hangs on it; striking a
// solid body sends it "Damage" and sticks there; other trigger areas get "Damage". While it
// waits on the bow it looks ahead and makes the victim it aims at look scared.

#include <cstdint>
#include <string>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt {
class Rigidbody2D;
}

namespace vt::rope {

class Arrow : public Component {
 public:
  AudioClipRef fireSound;
  AudioClipRef ropeSound;
  AudioClipRef staticSound;
  bool isFiring = false;
  Ref<Rigidbody2D> rig;
  int64_t GirlID = 0;  // identity of the object whose rope this arrow cut last
  ObjectRef aimedBottle;

  void Start() override;
  void bootlesToNormal();
  void Update() override;
  void Fire(float force);
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void DestroyArrow();
  void ArrowFinishCall();
  void OnTriggerEnter2D(Collider2D& other) override;

  static int64_t identityOf(const GameObject& object);

 private:
  void switchColliderOff();
  void lookAhead();
};

}  // namespace vt::rope
