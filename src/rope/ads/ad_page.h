#pragma once
// A scene that is one ad page of the ad service: it asks for an interstitial when it opens,
// says what became of it, and its button returns to the rope level the player left.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::rope {

class AdPage : public Component {
 public:
  ObjectRef statusText;
  ObjectRef returnButton;

  void Start() override;
  void ReturnToGame();

 private:
  void adClosed();
};

}  // namespace vt::rope
