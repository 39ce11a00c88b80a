#pragma once
// The in-level heads-up display: the level name, the arrows left and a small readout of the
// last shot (force, bow rotation, aim angle).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::rope {

class UI : public Component {
 public:
  ObjectRef levelName;
  ObjectRef arrow;
  ObjectRef score;

  void Start() override { ShowLevelName(); }
  void Update() override;
  void ShowLevelName();

  // The HUD of the loaded scene, or null.
  static UI* current();
  // The three-line readout of the last shot.
  static std::string shotReadout();

 private:
  int shownLevel_ = 0;
};

}  // namespace vt::rope
