#pragma once
// Plays the arrow keys, the d-pad or the left stick as a pointer drag, so a game aimed by
// dragging is played by keys through its own drag code. The aim is a direction and a pull:
// Up/Down turn the direction (anticlockwise/clockwise), the key pointing away from the shot
// (Left for a shot to the right) pulls further and the other eases off; the stick does the
// same by its lean. Space, Enter or A let go, which fires. The drag is made of synthesized
// pointer events (InputEvent::synthesized): a press where the game says, moves to the aimed
// point, and a release, each a frame apart so the game sees every step.
//
// The game component owning it calls update() each frame with where the drag starts and how
// a pull maps to the screen, and whether its round takes a shot now.

#include <functional>

#include "engine/core/math.h"

namespace vt {

class InputSystem;
class InputState;

struct KeyDragTuning {
  float turnDegreesPerSecond = 60;
  float minPull = 0, maxPull = 1;
  float pullPerSecond = 1;  // pull units a held key adds per second
  float startAngle = 30;    // degrees, the shot's direction (0 right, 90 up)
  float startPull = 0.5f;
};

// What the keys asked this frame: turn (-1..1, +1 anticlockwise), pull (-1..1, +1 further
// back), fire.
struct KeyDragIntent {
  float turn = 0;
  float pull = 0;
  bool fire = false;
  bool any() const { return turn != 0 || pull != 0 || fire; }
};
// Reads the keys, the d-pad and the left stick (past a small dead zone); `shotToTheRight`
// picks which horizontal key pulls further.
KeyDragIntent readKeyDragIntent(const InputState& state, bool shotToTheRight);

class KeyDrag {
 public:
  explicit KeyDrag(KeyDragTuning tuning = {});

  // `playable`: the game takes a shot now (otherwise a drag in progress is let go and keys
  // are ignored). `anchor`: screen pixels where the press lands. `toScreen(offset)`: the
  // screen point of a pull `offset` (the pull's direction times its length, pointing away
  // from the shot) in the game's own drag units.
  void update(InputSystem& input, float dt, bool playable, Vec2 anchor,
              const std::function<Vec2(Vec2)>& toScreen);

  float angleDegrees() const { return angle_; }
  float pull() const { return pull_; }
  void setAim(float angleDegrees, float pull);
  bool dragging() const { return phase_ != Phase::Idle; }

 private:
  enum class Phase { Idle, Pressing, Held, Releasing };
  Vec2 offset() const;
  KeyDragTuning tuning_;
  float angle_, pull_;
  Phase phase_ = Phase::Idle;
  bool fireWanted_ = false;
  bool aimed_ = false;  // the aimed point has been sent in this drag
  Vec2 sent_;           // the last point sent
};

}  // namespace vt
