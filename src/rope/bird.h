#pragma once
// A flying creature that patrols between two points and drops when an arrow strikes it.

#include <string>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt::gibbet {

class Bird : public Component {
 public:
  ObjectRef pos1;
  ObjectRef pos2;
  float speed = 2;
  AudioClipRef deadSound;
  bool MoveRight = true;
  bool isDead = false;

  void FixedUpdate() override;
  void Damage();
  Co Wait(float time);
};

}  // namespace vt::gibbet
