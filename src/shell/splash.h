#pragma once
// The rope game's splash: counts `timeLeft` down by one a second and opens the rope menu once
// it reaches 2 (4 s with the default 6), while Fadeoutsplash on the same object fades the
// splash picture out over its first half second.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt {

class Fadeoutsplash;
class Text;

class CountDownSplash : public Component {
 public:
  float timeLeft = 6;
  Ref<Text> countdown;
  Ref<Fadeoutsplash> fadeScript;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Co countDown();
  bool leaving_ = false;
};

}  // namespace vt
