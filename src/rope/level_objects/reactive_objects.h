#pragma once
// Objects that answer arrows and bodies: a sheep that runs off when hit, a teleport pad that
// moves the bow once, a button that slides a group of bottles away, triggers and timers that
// switch objects on and off, and objects that remove themselves after a while, after touching
// the ground or when struck.

#include <vector>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt {
class Animator;
}

namespace vt::rope {

class BowManager;

class AutoDestroy : public Component {
 public:
  float delay = 0;
  void Start() override;
};

// Runs `speed` along the scene's x axis each frame once hit, to the left unless mirrored.
class Sheep : public Component {
 public:
  ObjectRef Tutorial;  // hint shown with the sheep until it is hit
  AudioClipRef soundSheep;
  float speed = 0.1f;
  bool hited = false;
  Ref<Animator> anim;

  void Start() override;
  void Update() override;
  void Damage();
};

// Moves the player's bow to itself the first time an arrow enters it.
class ArrowTeleport : public Component {
 public:
  AudioClipRef soundTeleport;
  Ref<BowManager> Bow;
  Ref<Animator> anim;

  void Start() override;
  void Damage();
};

// An arrow through the button slides it and a group of bottles towards their end points,
// covering the fraction speeda of the remaining way each frame.
class triggerbutton : public Component {
 public:
  ObjectRef trigger, triggerendpos;
  ObjectRef bottles, bottlesendpos;
  bool move = false;
  float speeda = 0;

  void OnTriggerEnter2D(Collider2D& other) override;
  void Update() override;
};

// Anything entering switches a1 and a2 on and a3 off.
class activateontrigger : public Component {
 public:
  ObjectRef a1, a2, a3;
  void OnTriggerEnter2D(Collider2D& other) override;
};

// Switches every object of activefor on once timerset seconds have passed.
class Activatescript : public Component {
 public:
  float timerset = 0;
  float timer = 0;
  std::vector<ObjectRef> activefor;

  void Update() override;
};

// Removed 2 s after it first touches the ground.
class BoxDestroy : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void destritBox();
};

// Removed at once when an arrow strikes it.
class DESTROYONCOLLISION : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace vt::rope
