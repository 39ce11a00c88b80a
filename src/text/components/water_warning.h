#pragma once
// The water warning of three slingshot levels: a text mesh in the level scene that shows the
// warning in the device language, drawn in front, and fades out over `fadeTime` seconds.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vt::labels {

class RenderText : public Component {
 public:
  int fadeTime = 10;
  bool isFading = false;
  float startTime = 0;
  float timeLeft = 0;
  Color textColor = Color::black();

  void Start() override;
  void Update() override;
  // Restarts the fade with a new duration from now.
  void StartFading(int fadeTimeInput);
};

}  // namespace vt::labels
