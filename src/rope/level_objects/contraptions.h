#pragma once
// Scenery and machines that move by themselves: drifting clouds, bottles sent along on a
// timetable, boxes dropped on a timetable, windmills, driving wheels that turn back at the
// level's limits (level_rules.h), a swing kept in motion and an object that follows another.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt {
class Rigidbody2D;
}

namespace vt::rope {

// Drifts left by a fixed step per frame; once no camera sees it any more it goes back to x = 7.
class Cloud : public Component {
 public:
  float speedMin = 0.001f;
  float speedMax = 0.003f;
  float speed = 0;

  void Start() override;
  void Update() override;

 private:
  bool seen_ = false;
};

// Sends bottle1 … bottle4 to the target 2, 10, 18 and 24 s after its start.
class moveToRight : public Component {
 public:
  static constexpr std::array<float, 4> kDelays{2, 10, 18, 24};

  float time = 0;
  float speed = 0;
  ObjectRef bottle1, bottle2, bottle3, bottle4;
  Vec3 posB, nextPosition;
  ObjectRef targetPosObj;

  void Start() override;
  void Update() override;
};

// Lets box1 … box7 fall (gravity scale 1) 3.5, 8, 12, 16, 20, 24 and 28 s after its start.
class boxFall : public Component {
 public:
  static constexpr std::array<float, 7> kDelays{3.5f, 8, 12, 16, 20, 24, 28};

  ObjectRef box1, box2, box3, box4, box5, box6, box7;
  float time = 0;

  void Start() override;
  void Update() override;
};

class WindMill : public Component {
 public:
  bool DirectRight = true;
  float speed = 40;  // degrees per second, counter-clockwise when positive

  void Start() override;
  void Update() override;
};

// Turns at 180°/s and changes direction when the object it drives passes the level's limits.
class RotateWheel : public Component {
 public:
  ObjectRef ObjectPosition;
  bool reverse = false;

  void Start() override;
  void Update() override;
};

// Pushes its body back up to velocityThreshold while it swings slowly near the bottom.
class swingscript : public Component {
 public:
  Ref<Rigidbody2D> body2d;
  float leftPushRange = 0;
  float rightPushRange = 0;
  float velocityThreshold = 0;

  void Start() override;
  void Update() override;
};

// Moves towards targ by speed × 0.03 each frame.
class FOLLOW : public Component {
 public:
  ObjectRef targ;
  float speed = 0;

  void Update() override;
};

}  // namespace vt::rope
