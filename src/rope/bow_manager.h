#pragma once
// The bow: a press-drag-release anywhere on the screen aims it, pulls its nock, draws the
// dotted trajectory preview and fires the arrow on the bow. Drags are measured in
// normalised screen units (pixels ÷ screen size). A new arrow follows 0.2 s after each shot
// while arrows remain.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"

namespace vt::rope {

class BowManager : public Component {
 public:
  PrefabRef Arrow;
  float arrowForce = 1800;
  ObjectRef ArrowPoint;       // the nock, pulled back along the bow's local x axis
  ObjectRef ArrowSpawnPoint;  // parent of a new arrow; turns with the bow
  ObjectRef ArrowDirection;   // aiming indicator stretched with the drag
  Vec2 pos1;
  Vec2 pos2;
  bool isDragging = false;
  float distance = 0;
  ObjectRef arrow;
  PrefabRef TrajectoryPointPrefeb;
  int numOfTrajectoryPoints = 30;
  std::vector<ObjectRef> trajectoryPoints;
  ObjectRef trajParent;
  bool trajgenerated = false;
  float hintperimeter = 4;
  Vec3 pos;
  Vec3 velocityarrow;

  static inline Vec3 Angel;
  static inline float Angle = 0;
  static inline float Force = 0;
  std::string forceRange;
  std::string ArrowAngle;

  void Start() override;
  void Update() override;

  void SpawnArrow();
  void Fire();
  void trajGen();
  void setTrajectoryPoints(Vec3 start, Vec3 velocity);
  static Vec2 GetForceFrom(Vec2 from, Vec2 to);
  Co CreateNextArrow(float time);
  Co bowStringEfx();

  // The analytics buckets of a level-1 shot; an angle of 0 or below keeps `previous`.
  static std::string forceBucket(float force);
  static std::string angleBucket(float angle, const std::string& previous);

 private:
  Vec2 normalisedPointer() const;
  void press();
  void release();
  void drag();
  bool pressOnUi_ = false;  // the current press began on a UI element: it neither aims nor fires
};

}  // namespace vt::rope
