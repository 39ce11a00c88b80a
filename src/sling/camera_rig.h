#pragma once
// The slingshot level's camera pieces: the follower that tracks a thrown ball and drifts the
// zoom home, two pinch zooms, a component that keeps an object still on screen while zooming,
// a parallax layer, and the drag-pan computation.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/sling/game_states.h"

namespace vt::sling {

class SlingShot;

class CameraFollow : public Component {
 public:
  static constexpr float kMinZoom = 4;

  Vec3 startingPosition;
  float minCameraX = 0;
  float maxCameraX = 12;
  bool isFollowing = false;
  ObjectRef birdToFollow;
  float defaultOrthoSize = 0;

  void Awake() override;
  void Update() override;
};

// Two-finger zoom between the home size and an upper limit; shared by Reset and ZoomInOut.
class PinchZoom : public Component {
 public:
  ObjectRef mainCamera;
  float touchesPrevPosDifference = 0, touchesCurPosDifference = 0, zoomModifier = 0;
  float defaultSize = 0;
  Vec2 firstTouchPrevPos, secondTouchPrevPos;
  float zoomModifierSpeed = 0.01f;

  void FixedUpdate() override;

 protected:
  virtual bool gateOpen() const = 0;
  virtual float upperLimit() const = 0;
  void captureCamera();
};

// Pinch zoom while the ball waits and the round plays; opens the view a little at start.
class Reset : public PinchZoom {
 public:
  static constexpr float kUpperLimit = 10;
  static constexpr float kStartZoomOut = 0.8f;
  Ref<SlingShot> slingShot;
  void Start() override;
  void DefaultZoom();

 protected:
  bool gateOpen() const override;
  float upperLimit() const override { return kUpperLimit; }
};

class ZoomInOut : public PinchZoom {
 public:
  static constexpr float kUpperLimit = 10.5f;
  BirdState birdState = BirdState::BeforeThrown;
  void Start() override;

 protected:
  bool gateOpen() const override;
  float upperLimit() const override { return kUpperLimit; }
};

// Keeps the object at its start viewport position whenever the zoom changes.
class NoZoomMove : public Component {
 public:
  float orthoOrg = 0, orthoCurr = 0;
  Vec3 posOrg;
  void Start() override;
  void Update() override;
};

// Moves a background layer by the camera's x movement divided by `parallaxFactor`.
class ParallaxScroll : public Component {
 public:
  float parallaxFactor = 1;
  Vec3 previousCameraPosition;
  void Start() override;
  void Update() override;
};

// Drag panning. As the game has it, it computes a camera position clamped to x in [0, 0] and
// y in [0, 2.7] and never applies it; `applyPan` (off in every built level) lets a scene use it.
class CameraMove : public Component {
 public:
  float dragSpeed = 0.01f;
  bool applyPan = false;
  Vec3 computedPosition;
  void Update() override;

 private:
  Vec3 previousPointer_;
  float pressTime_ = 0;
  bool dragging_ = false;
};

}  // namespace vt::sling
