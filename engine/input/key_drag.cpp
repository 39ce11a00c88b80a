/*
 * Turns held keys, d-pad and stick into an aim, and plays that aim as a pointer drag through
 * InputSystem's synthesized events. Each update first adjusts angle_ and pull_ from the intent,
 * then moves the drag on by at most one pointer event. The phases advance on what InputState
 * shows, not on what was sent, because a queued event becomes visible only at a later frame start.
 */
#include "engine/input/key_drag.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"

namespace vt {

namespace {
constexpr float kDeadZone = 0.2f;
constexpr float kDegToRad = 0.017453292f;

float stick(float v) {
  if (std::fabs(v) < kDeadZone) return 0;
  // Rescales past the dead zone so the output starts at 0 without a jump: 0.2 gives 0, 0.6 gives
  // 0.5 and 1 gives 1.
  return (v - std::copysign(kDeadZone, v)) / (1 - kDeadZone);
}
}  // namespace

KeyDragIntent readKeyDragIntent(const InputState& s, bool shotToTheRight) {
  KeyDragIntent in;
  auto held = [&](KeyCode k, PadButton b) { return s.key(k) || s.padButton(b); };
  if (held(KeyCode::UpArrow, PadButton::DPadUp)) in.turn += 1;
  if (held(KeyCode::DownArrow, PadButton::DPadDown)) in.turn -= 1;
  // Counts leftward input as positive, then flips it for a shot to the left. Opposite keys cancel,
  // and key plus stick is clamped to 1.
  float back = 0;
  if (held(KeyCode::LeftArrow, PadButton::DPadLeft)) back += 1;
  if (held(KeyCode::RightArrow, PadButton::DPadRight)) back -= 1;
  back -= stick(s.padAxis(PadAxis::LeftX));
  in.pull = std::clamp(shotToTheRight ? back : -back, -1.0f, 1.0f);
  in.turn = std::clamp(in.turn + stick(s.padAxis(PadAxis::LeftY)), -1.0f, 1.0f);
  in.fire =
      s.keyDown(KeyCode::Space) || s.keyDown(KeyCode::Return) || s.padButtonDown(PadButton::A);
  return in;
}

KeyDrag::KeyDrag(KeyDragTuning tuning)
    : tuning_(tuning), angle_(tuning.startAngle), pull_(tuning.startPull) {}

void KeyDrag::setAim(float angleDegrees, float pull) {
  angle_ = angleDegrees;
  pull_ = std::clamp(pull, tuning_.minPull, tuning_.maxPull);
}

Vec2 KeyDrag::offset() const {
  float a = angle_ * kDegToRad;
  // Points opposite to the shot: angle 0 with pull 1 gives (-1, 0).
  return {-std::cos(a) * pull_, -std::sin(a) * pull_};
}

void KeyDrag::update(InputSystem& input, float dt, bool playable, Vec2 anchor,
                     const std::function<Vec2(Vec2)>& toScreen) {
  const InputState& s = input.state();
  bool ours = s.pointerSynthesized() && s.mouseButton(0);
  if (!playable) {
    // Releases only a synthesized press, so the player's own drag is left alone.
    if (phase_ != Phase::Idle && ours) input.synthesizePointer(PointerAction::Up, sent_.x, sent_.y);
    phase_ = Phase::Idle;
    fireWanted_ = false;
    return;
  }
  input.claimPlayKeys();
  KeyDragIntent in = readKeyDragIntent(s, std::cos(angle_ * kDegToRad) >= 0);
  angle_ += in.turn * tuning_.turnDegreesPerSecond * dt;
  // Keeps the angle within -180..180: 182 becomes -178.
  if (angle_ > 180) angle_ -= 360;
  if (angle_ < -180) angle_ += 360;
  pull_ =
      std::clamp(pull_ + in.pull * tuning_.pullPerSecond * dt, tuning_.minPull, tuning_.maxPull);
  // The key press lasts one frame but the drag needs several before it can let go, so the request
  // is kept until the release.
  if (in.fire) fireWanted_ = true;
  // Fire pressed while idle queues the press, then the move once the press shows, then the release
  // once the aimed point shows, and returns to Idle when the button reads up.
  switch (phase_) {
    case Phase::Idle:
      // A real press in progress is the player's own drag.
      if (!in.any() || s.mouseButton(0)) return;
      sent_ = anchor;
      // Forces one move in every drag, even if the aimed point equals the anchor.
      aimed_ = false;
      input.synthesizePointer(PointerAction::Down, anchor.x, anchor.y);
      phase_ = Phase::Pressing;
      return;
    case Phase::Pressing:
      if (!ours) return;  // the press has not been seen yet
      phase_ = Phase::Held;
      [[fallthrough]];
    case Phase::Held: {
      if (!ours) {  // something else let go of it
        phase_ = Phase::Idle;
        return;
      }
      Vec2 target = toScreen(offset());
      // The aimed point goes out before any release, and a shot asked for holds the aim.
      if (!aimed_ || (!fireWanted_ && target != sent_)) {
        sent_ = target;
        aimed_ = true;
        input.synthesizePointer(PointerAction::Move, target.x, target.y);
        return;
      }
      // Fire once the game has seen the aimed point.
      if (fireWanted_ && s.mousePosition() == sent_) {
        input.synthesizePointer(PointerAction::Up, sent_.x, sent_.y);
        phase_ = Phase::Releasing;
        fireWanted_ = false;
      }
      return;
    }
    case Phase::Releasing:
      if (!s.mouseButton(0)) phase_ = Phase::Idle;
      return;
  }
}

}  // namespace vt
