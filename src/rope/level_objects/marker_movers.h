#pragma once
// Platforms, planks and scenery that travel between marker points at `speed` units per second.
// The points are the local positions of the moving object and its markers (they share one
// parent), read once before the first frame; an object within 0.1 of its goal has arrived.
//   MoveLeftandRight, MoveUpandDown   start ↔ B
//   MovePlanks11                      start → B, then B ↔ C (never back to the start)
//   cBigMove, cSmall1Move, moveClouds start → B, jump back to the start, again
//   cSmallMove                        start → B, jump to the start of nextLoopObj, again
//   moveClouds1                       two objects to B, each jumping back to its own start

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt::rope {

// One moving object and one marker; what happens on arrival is the kind's own.
class MarkerMover : public Component {
 public:
  ObjectRef childTransf;
  ObjectRef transfB;
  float speed = 0;
  Vec3 posA, posB, nextPosition;

  void Start() override;
  void Update() override;

 protected:
  virtual void arrived(Transform& moving) = 0;
};

class MoveLeftandRight : public MarkerMover {
 protected:
  void arrived(Transform& moving) override;
};

class MoveUpandDown : public MarkerMover {
 protected:
  void arrived(Transform& moving) override;
};

class cBigMove : public MarkerMover {
 protected:
  void arrived(Transform& moving) override;
};

class cSmall1Move : public MarkerMover {
 protected:
  void arrived(Transform& moving) override;
};

class moveClouds : public MarkerMover {
 protected:
  void arrived(Transform& moving) override;
};

class cSmallMove : public MarkerMover {
 public:
  ObjectRef nextLoopObj;
  Vec3 nextLoopStart;

  void Start() override;

 protected:
  void arrived(Transform& moving) override;
};

class MovePlanks11 : public Component {
 public:
  ObjectRef positionA;  // the moving plank
  ObjectRef positionB, positionC;
  float speed = 0;
  Vec3 posA, posB, posC, nextPosition;

  void Start() override;
  void Update() override;
};

class moveClouds1 : public Component {
 public:
  ObjectRef childTransf;
  ObjectRef cloudSmall;
  ObjectRef transfB;
  float speed = 0;
  Vec3 posA, posCloudSmall, posB, nextPosition;

  void Start() override;
  void Update() override;
};

}  // namespace vt::rope
