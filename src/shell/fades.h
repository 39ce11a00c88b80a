#pragma once
// Small fades of pictures and texts. Fadeout and Fadeoutsplash take a picture (a sprite,
// image or text on their object) from opaque to clear over their time; Fadein raises an image
// from clear in 0.05 steps; TextFadeIn and TextFadeout fade a text in at start, or out
// whenever a key or touch is held.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt {

class FadeTarget;
class Image;
class Text;

// What the timed fades share: opacity = timeLeft ÷ fadeTime while timeLeft > 0.
class TimedFade : public Component {
 public:
  bool isFading = false;
  float startTime = 0;
  float timeLeft = 0;

  void Update() override;

 protected:
  void restart();  // from now, over duration()
  virtual float duration() const = 0;
};

class Fadeout : public TimedFade {
 public:
  int fadeTime = 10;
  void Start() override;
  void startFading(int fadeTimeInput);

 protected:
  float duration() const override { return float(fadeTime); }
};

class Fadeoutsplash : public TimedFade {
 public:
  float fadeTime = 2;
  void Start() override;
  void startFading(float fadeTimeInput);

 protected:
  float duration() const override { return fadeTime; }
};

class Fadein : public Component {
 public:
  Ref<Image> rend;
  void Awake() override;
  void Start() override;
  void Update() override;
  void startFadin();

 private:
  Co fadeIn();
};

class TextFadeIn : public Component {
 public:
  float fadeOutTime = 1;
  void Start() override;
  Co FadeTextToFullAlpha(float t, Text* i);
};

class TextFadeout : public Component {
 public:
  float fadeOutTime = 1;
  void Update() override;
  void FadeOut();

 private:
  Co fadeOut();
};

}  // namespace vt
