#pragma once
// Sprite animation driven by named parameters, all from scene data:
//   "parameters":  [{"name": "scary"}, {"name": "hit", "type": "trigger"}]
//   "states":      [{"name": "normal", "sprite": "rope/girl_face_normal"},
//                   {"name": "run", "frames": ["rope/sheep_run_1", "rope/sheep_run_2"],
//                    "frameRate": 8, "loop": true}]
//   "transitions": [{"from": "*", "to": "scared", "when": {"scary": true}},
//                   {"from": "flash", "to": "idle", "afterEnd": true}]
//   "defaultState": "normal"
// After Update each frame, the first transition whose `from` matches the current state ("*"
// any other state), whose conditions all hold and, with afterEnd, whose state has played its
// last frame, switches the state; triggers it tested are used up. The shown sprite goes to the
// object's SpriteTarget (a SpriteRenderer or a UI Image). Parameters named in transitions but
// not declared are bools that start false.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace vt {

struct AnimatorParameter {
  std::string name;
  bool trigger = false;
  bool defaultValue = false;
};

struct AnimatorState {
  std::string name;
  std::vector<Sprite> frames;  // one frame: a still sprite
  float frameRate = 12;
  bool loop = true;
};

struct AnimatorTransition {
  std::string from = "*";
  std::string to;
  std::vector<std::pair<std::string, bool>> when;
  bool afterEnd = false;
};

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state
  float speed = 1;

  // Unknown parameter names are logged once and ignored.
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  // Switches to a state at once (from its first frame); false for an unknown name.
  bool play(const std::string& state);
  const std::string& currentState() const { return current_; }
  // True once a non-looping state has shown its last frame for its full time.
  bool stateFinished() const;
  int currentFrame() const { return frame_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void initialize();
  const AnimatorState* state(const std::string& name) const;
  bool known(const std::string& name) const;
  void enter(const AnimatorState& s);
  void apply();

  std::map<std::string, bool> values_;
  std::map<std::string, bool> isTrigger_;
  std::string current_;
  float stateTime_ = 0;
  int frame_ = 0;
};

}  // namespace vt
