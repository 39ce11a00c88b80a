#pragma once
// The launcher: the player pulls the pouch back (at most 1.5 units from rest) and releases to
// throw the waiting ball; bands, pouch, base lean and the trajectory preview follow the pull.
// Raises `birdThrown` at each throw. The round enables it only while a ball may be thrown.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "src/sling/game_states.h"

namespace vt::sling {

class SlingShot : public Component {
 public:
  using BirdThrown = std::function<void()>;
  struct Subscription {
    int id = 0;
  };

  static constexpr float kMaxPull = 1.5f;
  static constexpr float kMinThrowPull = 0.5f;
  static constexpr int kPreviewPoints = 25;
  static constexpr float kPullSoundSpeed = 150;
  static constexpr float kPullSoundPitch = 1.5f;
  static constexpr float kLeanDeadZone = 0.1f;
  static constexpr float kPouchOffset = 0.25f;
  static constexpr float kDotBaseSize = 0.3f;

  Vec3 slingShootMiddleVector;
  Vec3 pressRest;  // the rest point when the pull began: pull, preview and throw use it
  SlingshotState slingShootState = SlingshotState::Idle;
  ObjectRef leftSlingShootOrigin, rightSlingShootOrigin, leftOrgin2;
  ObjectRef slingShootLineRenderer1, slingShootLineRenderer2, trajectoryLineRenderer;
  ObjectRef slingBeltRenderer;
  ObjectRef birdToThrow;
  ObjectRef birdWaitPosition;
  float throwSpeed = 0;
  float timeSinceThrown = 0;
  bool ribbonPullSoundPlayed = false;
  bool anyWhereDragEnabled = true;
  Vec3 startLocation;
  Vec2 segVelocity;
  float _interval = 0.7f;
  bool oldLine = true;
  float scaleDecreaseRate = 0.01f;
  PrefabRef _dot;
  ObjectRef _dotTemplate;  // a scene object used as the dot template when `_dot` is unset
  std::vector<ObjectRef> spots;
  bool created = false;
  std::vector<ObjectRef> objs;
  ObjectRef slingbase;
  float xOrigin = 0;
  bool isLeftSide = true;
  bool once = false;
  Quat myQuaternion;

  // What the renderers were last given (kept for the dump and tests).
  std::vector<Vec3> band1Points{2}, band2Points{2}, beltPoints{2}, trajectoryPoints;

  // `add birdThrown` / `remove birdThrown`; handlers run in subscription order.
  Subscription addBirdThrown(BirdThrown handler);
  void removeBirdThrown(Subscription subscription);
  bool hasBirdThrownSubscribers() const { return !handlers_.empty(); }

  void Awake() override;
  void Update() override;

  void InitializeBird();
  void SetSlingshotLinerenderersActive(bool active);
  void DisplaySlingshootLineRenderers();
  void SetTrajectoryLineRendererActive(bool active);
  void DisplayTrajectoryLineRenderer(float distance);
  void CreateDotsLine(const std::vector<Vec2>& points);
  void ClearDots();
  void ThrowBird(float distance);
  void bendSlingShot();
  void SetBaseToNormal();

  // The round's slingshot of the current scene.
  static SlingShot* current();

 private:
  void stepPulling();
  void stepIdle();
  void release();
  Vec3 pointerWorld() const;
  Vec2 pouchPoint(Vec2 ball, Vec2 reference) const;
  void recomputeRest();
  std::vector<std::pair<int, BirdThrown>> handlers_;
  int nextHandlerId_ = 1;
};

}  // namespace vt::sling
