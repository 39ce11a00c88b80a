/*
 * Changes the opacity of pictures and texts over time. The timed fades share TimedFade:
 * startFading() sets the length and restarts the clock, and Update() derives the opacity from the
 * time left. The image and text fades run as coroutines instead, holding their target through a
 * Ref and looking it up again after each wait, since it may be destroyed in between.
 */
#include "src/shell/fades.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/core/fade_target.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vt {

namespace {
// Takes the first live component that can fade, so component order decides when an object has
// several.
FadeTarget* pictureOf(const GameObject& object) {
  for (auto& c : object.components())
    if (auto* target = dynamic_cast<FadeTarget*>(c.get()); target && !c->isDestroyed())
      return target;
  return nullptr;
}

void setAlpha(FadeTarget& target, float alpha) {
  Color c = target.fadeColor();
  c.a = alpha;
  target.setFadeColor(c);
}
}  // namespace

void TimedFade::restart() {
  startTime = Time::time();
  isFading = true;
}

void TimedFade::Update() {
  timeLeft = duration() - (Time::time() - startTime);
  // The duration check also guards the division below. For a 12 s fade, 3 s after the start 9 s
  // are left and the opacity is 0.75.
  if (timeLeft <= 0 || duration() <= 0) return;
  if (FadeTarget* picture = pictureOf(gameObject())) setAlpha(*picture, timeLeft / duration());
}

void Fadeout::Start() {
  // Replaces whatever fadeTime held, so the fade begun here lasts 12 s.
  startFading(12);
}

void Fadeout::startFading(int fadeTimeInput) {
  fadeTime = fadeTimeInput;
  restart();
}

void Fadeoutsplash::Start() {
  startFading(0.5f);
}

void Fadeoutsplash::startFading(float fadeTimeInput) {
  fadeTime = fadeTimeInput;
  restart();
}

void Fadein::Awake() {
  if (!rend) rend = gameObject().getComponent<Image>();
}

void Fadein::Start() {
  if (Image* image = rend.get()) setAlpha(*image, 0);
}

void Fadein::Update() {
  startFadin();
}

void Fadein::startFadin() {
  startCoroutine(fadeIn());
}

Co Fadein::fadeIn() {
  Image* image = rend.get();
  if (!image) co_return;
  setAlpha(*image, 0.05f);
  while (true) {
    co_await WaitForSeconds{0.05f};
    image = rend.get();
    if (!image || image->color.a + 0.05f > 1.0f) co_return;
    setAlpha(*image, image->color.a + 0.05f);
  }
}

void TextFadeIn::Start() {
  startCoroutine(FadeTextToFullAlpha(fadeOutTime, gameObject().getComponent<Text>()));
}

Co TextFadeIn::FadeTextToFullAlpha(float t, Text* i) {
  if (!i) co_return;
  Ref<Text> text(i);
  setAlpha(*i, 0);
  while (Text* shown = text.get()) {
    if (shown->color.a >= 1) co_return;
    // Measured in frame time, so the length doesn't depend on the frame rate: with t = 1 a 0.02 s
    // frame adds 0.02. A t of zero or less gives full opacity in one step instead of dividing by
    // zero.
    float step = t > 0 ? Time::deltaTime() / t : 1.0f;
    setAlpha(*shown, std::min(1.0f, shown->color.a + step));
    co_await NextFrame{};
  }
}

void TextFadeout::Update() {
  if (Input::anyKey() || Input::touchCount() > 0 || Input::getMouseButton(0)) FadeOut();
}

void TextFadeout::FadeOut() {
  startCoroutine(fadeOut());
}

Co TextFadeout::fadeOut() {
  Text* text = gameObject().getComponent<Text>();
  if (!text) co_return;
  Ref<Text> ref(text);
  // Kept from the start, so each frame blends from the same colour and not from an already faded
  // one.
  Color from = text->color;
  for (float t = 0.01f; t < fadeOutTime; t += Time::deltaTime()) {
    Text* shown = ref.get();
    if (!shown) co_return;
    shown->color = lerp(from, Color::clear(), std::min(1.0f, t / fadeOutTime));
    co_await NextFrame{};
  }
}

}  // namespace vt
