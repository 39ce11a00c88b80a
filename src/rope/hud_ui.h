#pragma once
// The in-level heads-up display: the level name, the arrows left and a small readout of the
// last shot (force, bow rotation, aim angle).

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ids.h"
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
  // What the arrow count and the readout show now, by bit pattern (-0 prints apart from 0):
  // a frame whose values match writes nothing.
  struct Shown {
    ObjectId arrowTarget;  // ids, not addresses: a new object may take a gone one's place
    ObjectId scoreTarget;
    int arrows = 0;
    uint32_t bits[5] = {};  // force, bow rotation x y z, aim angle
    bool valid = false;
    bool operator==(const Shown&) const = default;
  };
  static Shown shownNow(const GameObject* arrowTarget, const GameObject* scoreTarget);
  int shownLevel_ = 0;
  Shown shown_;
};

}  // namespace vt::rope
