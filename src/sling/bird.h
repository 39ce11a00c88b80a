#pragma once
// A ball: waits kinematic with a large touch radius and keeps its place on screen while the
// camera zooms; once thrown it flies under physics, plays impact sounds by speed, shows flames
// while it flies fast to the right before its first contact, and removes itself at rest, out
// of the play area or after its flight time.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/sling/game_states.h"

namespace vt {
class Rigidbody2D;
class CircleCollider2D;
}  // namespace vt

namespace vt::sling {

class Bird : public Component {
 public:
  static constexpr float kRemoveBeyondX = 30;
  static constexpr float kSoundBandMin = -14;
  static constexpr float kSoundBandMax = 25;

  BirdState birdState() const { return birdState_; }
  void setBirdState(BirdState state) { birdState_ = state; }

  ObjectRef lineRenderer;  // the object carrying the trail (the ball itself by default)
  Ref<Rigidbody2D> myBody;
  Ref<CircleCollider2D> myCollider;
  float orthoOrg = 0, orthoCurr = 0;
  bool isfire = false;
  Vec3 posOrg, birdPos;
  ObjectRef gob;   // the flame object
  ObjectRef fire;  // its particle emitter
  int ballCollsionCount = 0;
  int groundCollisionCount = 0;
  float maximumVelo = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  void InitializeVariables();
  void OnThrow();
  Co DestroyAfterDelay(float delay);
  void destroyball();

 private:
  void restCheck();
  BirdState birdState_ = BirdState::BeforeThrown;
};

// The small particle burst played at each throw; one per scene.
class BirdAnimations : public Component {
 public:
  static inline Ref<BirdAnimations> Instance;
  std::vector<ObjectRef> anims;  // objects carrying its particle emitters

  void Start() override;
  void OnDestroy() override;
  void PlayAnimations();
};

}  // namespace vt::sling
