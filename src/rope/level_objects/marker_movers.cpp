/*
 * Moves objects a small step each frame towards a stored goal and, on arrival, either picks
 * another goal or puts the object back to run again. Start copies the local positions of the
 * objects and markers, so moving a marker afterwards has no effect. MarkerMover holds the shared
 * loop and leaves the arrival to its subclasses; the two movers with three points have loops of
 * their own.
 */
#include "src/rope/level_objects/marker_movers.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace vt::rope {

namespace {
constexpr float kArrival = 0.1f;

Vec3 localOf(const ObjectRef& o) {
  return o ? o->transform().localPosition() : Vec3{};
}

// One frame's step towards `goal`; true once within arrival distance.
bool stepTowards(Transform& moving, Vec3 goal, float speed) {
  moving.setLocalPosition(moveTowards(moving.localPosition(), goal, speed * Time::deltaTime()));
  // Measured after the step, so arrival is handled in the same frame in which the object gets
  // close enough.
  return distance(moving.localPosition(), goal) <= kArrival;
}

// Back and forth between two points: turn to the first unless it is the goal already.
Vec3 otherEnd(Vec3 current, Vec3 first, Vec3 second) {
  // Exact comparison works because the goal is a copy of one of the stored points, not a computed
  // position.
  return current != first ? first : second;
}
}  // namespace

void MarkerMover::Start() {
  posA = localOf(childTransf);
  posB = localOf(transfB);
  nextPosition = posB;
}

void MarkerMover::Update() {
  if (!childTransf) return;
  Transform& moving = childTransf->transform();
  if (stepTowards(moving, nextPosition, speed)) arrived(moving);
}

void MoveLeftandRight::arrived(Transform&) {
  nextPosition = otherEnd(nextPosition, posA, posB);
}

void MoveUpandDown::arrived(Transform&) {
  nextPosition = otherEnd(nextPosition, posA, posB);
}

void cBigMove::arrived(Transform& moving) {
  // nextPosition stays at posB, so the next frame starts the same run again.
  moving.setLocalPosition(posA);
}

void cSmall1Move::arrived(Transform& moving) {
  moving.setLocalPosition(posA);
}

void moveClouds::arrived(Transform& moving) {
  moving.setLocalPosition(posA);
}

void cSmallMove::Start() {
  // The base must run too: it sets the goal and the marker positions that Update uses.
  MarkerMover::Start();
  nextLoopStart = localOf(nextLoopObj);
}

void cSmallMove::arrived(Transform& moving) {
  moving.setLocalPosition(nextLoopStart);
}

void MovePlanks11::Start() {
  posA = localOf(positionA);
  posB = localOf(positionB);
  posC = localOf(positionC);
  nextPosition = posB;
}

void MovePlanks11::Update() {
  if (!positionA) return;
  if (stepTowards(positionA->transform(), nextPosition, speed))
    nextPosition = otherEnd(nextPosition, posB, posC);
}

void moveClouds1::Start() {
  posA = localOf(childTransf);
  posCloudSmall = localOf(cloudSmall);
  posB = localOf(transfB);
  nextPosition = posB;
}

void moveClouds1::Update() {
  Transform* big = childTransf ? &childTransf->transform() : nullptr;
  Transform* small = cloudSmall ? &cloudSmall->transform() : nullptr;
  if (big) stepTowards(*big, nextPosition, speed);
  if (small) stepTowards(*small, nextPosition, speed);
  // Each object is tested on its own, so the one that arrives first jumps back without waiting for
  // the other, and either may be missing.
  if (big && distance(big->localPosition(), posB) <= kArrival) big->setLocalPosition(posA);
  if (small && distance(small->localPosition(), posB) <= kArrival)
    small->setLocalPosition(posCloudSmall);
}

}  // namespace vt::rope
