#pragma once
// A hanged victim: its health drains while the round is played, an arrow's "Damage" hurts it,
// and cutting its rope ("Rescued") scores its remaining health times its value. A victim whose
// health runs out goes limp for `dyingSeconds` and then dies (Dead()), which fails the round.

#include <string>
#include <vector>

#include "engine/audio/components/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "src/rope/face_animator.h"

namespace vt::rope {

class Victim : public Component {
 public:
  float timeToDie = 30;
  ObjectRef TimerBar;  // x scale shows the health; its parent is the whole bar
  PrefabRef DeadPrefab;
  int score = 500;
  std::vector<AudioClipRef> soundGirl;
  float health = 1;
  float reducePerSecond = 0;
  bool isDead = false;
  bool isRescued = false;
  Ref<FaceAnimator> _animator;
  // Length of the dying animation between empty health and Dead().
  float dyingSeconds = 1;

  void Start() override;
  Co Hurt(float time);
  void Rescued();
  void Damage();
  void Dead();
  void CheckStatus();

 private:
  void goLimp();
};

}  // namespace vt::rope
