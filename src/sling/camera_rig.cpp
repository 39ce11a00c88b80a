/*
 * Moves and zooms the level camera, and shifts objects to suit it. The follower tracks a ball ref
 * until it empties, then lets the zoom drift home. Both pinch zooms share one FixedUpdate and
 * differ in their gate and upper limit; each must capture the camera in Start first. The other
 * components compare the camera with a remembered size or position and react to the change.
 */
#include "src/sling/camera_rig.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "src/sling/camera_view.h"
#include "src/sling/game_manager.h"
#include "src/sling/sling_shot.h"

namespace vt::sling {
namespace {

GameObject* cameraFor(const Component& c) {
  GameObject* cam = view::mainCamera();
  // Falls back to the component's own object, so callers can dereference the result.
  return cam ? cam : &c.gameObject();
}

}  // namespace

void CameraFollow::Awake() {
  startingPosition = transform().position();
  defaultOrthoSize = view::orthographicSize(*cameraFor(*this));
}

void CameraFollow::Update() {
  GameObject& cam = *cameraFor(*this);
  float size = view::orthographicSize(cam);
  if (!isFollowing) {
    // Widens by one unit per second up to the home size: from 5 to 6 takes a second. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    view::setOrthographicSize(
        cam, std::clamp(size + Time::deltaTime(), kMinZoom, std::max(kMinZoom, defaultOrthoSize)));
    return;
  }
  GameObject* ball = birdToFollow.get();
  // The ball is gone, so following ends and the zoom drifts home from the next frame.
  if (!ball) {
    isFollowing = false;
    return;
  }
  float x =
      std::clamp(ball->transform().position().x, minCameraX, std::max(minCameraX, maxCameraX));
  transform().setPosition({x, startingPosition.y, startingPosition.z});
  // Slow motion narrows the view, normal speed widens it.
  float change = Time::timeScale() < 1 ? -Time::deltaTime() : Time::deltaTime();
  view::setOrthographicSize(
      cam, std::clamp(size + change, kMinZoom, std::max(kMinZoom, defaultOrthoSize)));
}

void PinchZoom::captureCamera() {
  mainCamera = &gameObject();
  defaultSize = view::orthographicSize(gameObject());
}

void PinchZoom::FixedUpdate() {
  GameObject* cam = mainCamera.get();
  // An empty camera ref means captureCamera has not run, so there is no home size to clamp to.
  if (!cam || !gateOpen()) return;
  Touch first = Input::getTouch(0), second = Input::getTouch(1);
  firstTouchPrevPos = first.position - first.deltaPosition;
  secondTouchPrevPos = second.position - second.deltaPosition;
  touchesPrevPosDifference = distance(firstTouchPrevPos, secondTouchPrevPos);
  touchesCurPosDifference = distance(first.position, second.position);
  // Fingers moving 10 apart in opposite directions differ by 20, giving 0.2 at the default speed.
  // Moving in parallel gives 0.
  zoomModifier = (first.deltaPosition - second.deltaPosition).length() * zoomModifierSpeed;
  float size = view::orthographicSize(*cam);
  // Fingers closing enlarge the view, and fingers opening shrink it, though not below the home
  // size.
  if (touchesPrevPosDifference > touchesCurPosDifference) size += zoomModifier;
  if (touchesPrevPosDifference < touchesCurPosDifference) size -= zoomModifier;
  view::setOrthographicSize(*cam,
                            std::clamp(size, defaultSize, std::max(defaultSize, upperLimit())));
}

void Reset::Start() {
  // Captured before the delayed zoom-out, so the home size excludes the extra 0.8 and a pinch can
  // go back to it.
  captureCamera();
  invoke("DefaultZoom", 0.01f);
}

void Reset::DefaultZoom() {
  if (GameObject* cam = mainCamera.get())
    view::setOrthographicSize(*cam, view::orthographicSize(*cam) + kStartZoomOut);
}

bool Reset::gateOpen() const {
  SlingShot* sling = slingShot.get();
  // An empty sling ref keeps the gate shut.
  return sling && sling->slingShootState == SlingshotState::Idle &&
         GameManager::gameState == GameState::Playing && Input::touchCount() == 2;
}

void ZoomInOut::Start() {
  captureCamera();
}

bool ZoomInOut::gateOpen() const {
  return birdState != BirdState::Thrown && Input::touchCount() == 2;
}

void NoZoomMove::Start() {
  orthoOrg = orthoCurr = view::mainOrthographicSize();
  posOrg = view::worldToViewportPoint(transform().position());
}

void NoZoomMove::Update() {
  float size = view::mainOrthographicSize();
  // While the zoom is unchanged the object is not touched, so other code may move it.
  if (size == orthoCurr) return;
  orthoCurr = size;
  transform().setPosition(view::viewportToWorldPoint(posOrg));
}

void ParallaxScroll::Start() {
  if (GameObject* cam = view::mainCamera()) previousCameraPosition = cam->transform().position();
}

void ParallaxScroll::Update() {
  GameObject* cam = view::mainCamera();
  // A factor of 0 would divide by zero below. With a factor of 4, a camera move of 2 shifts the
  // layer by 0.5.
  if (!cam || parallaxFactor == 0) return;
  Vec3 now = cam->transform().position();
  float dx = now.x - previousCameraPosition.x;
  transform().setPosition(transform().position() + Vec3{dx / parallaxFactor, 0, 0});
  previousCameraPosition = now;
}

void CameraMove::Update() {
  SlingShot* sling = SlingShot::current();
  GameObject* cam = view::mainCamera();
  if (!sling || !cam || sling->slingShootState != SlingshotState::Idle ||
      GameManager::gameState != GameState::Playing) {
    // Ends the drag, so panning needs a fresh press once the sling is idle again.
    dragging_ = false;
    return;
  }
  Vec3 pointer = Input::mousePosition();
  if (Input::getMouseButtonDown(0)) {
    previousPointer_ = pointer;
    pressTime_ = Time::time();
    // Each drag starts at zero speed and gains 0.002 per frame, reaching about 0.1 after 50
    // frames, so a short press hardly moves the view.
    dragSpeed = 0;
    dragging_ = true;
    return;
  }
  if (!dragging_ || !Input::getMouseButton(0) || Time::time() - pressTime_ <= 0.005f) return;
  Vec3 c = cam->transform().position();
  computedPosition = {std::clamp(c.x + (previousPointer_.x - pointer.x) * dragSpeed, 0.0f, 0.0f),
                      std::clamp(c.y + (previousPointer_.y - pointer.y) * dragSpeed, 0.0f, 2.7f),
                      c.z};
  // Stored each frame, so the next step measures movement since this frame, not since the press.
  previousPointer_ = pointer;
  if (dragSpeed < 0.1f) dragSpeed += 0.002f;
  if (applyPan) cam->transform().setPosition(computedPosition);
}

}  // namespace vt::sling
