#pragma once
// The in-level timers of the slingshot game. CountDown counts `timeLeft` down by one a second
// and shows it; below 1 it raises the end-of-level request. RadialProgress fills a ring at
// `speed` per second and, once full, declines the extra-ball offer.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt {
class Image;
class Text;
namespace sling {
class GameManager;
}

class CountDown : public Component {
 public:
  float timeLeft = 1.5f;
  Ref<Text> countdown;
  Ref<sling::GameManager> gm;

  void Start() override;
  void Update() override;

 private:
  Co countDown();
};

class RadialProgress : public Component {
 public:
  Ref<Image> LoadingBar;
  float currentValue = 0;  // 0 to 100
  float speed = 20;        // per second
  Ref<sling::GameManager> gm;

  void Start() override;
  void Update() override;
};

}  // namespace vt
