/*
 * Puts a short message on screen from a prefab and lets it age, fade and destroy its own game
 * object. show() clears earlier messages before it creates one, and each Update() then advances
 * the one clock that drives both the alpha and the end of life.
 */
#include "engine/services/toast.h"

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace vt {

void ToastMessage::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  if (CanvasGroup* g = group.get()) {
    // With seconds = 2 the fade starts at 1.5, so at 1.75 elapsed the alpha is 1 - 0.25 / 0.5 =
    // 0.5.
    float fadeFrom = seconds * 0.75f;
    g->alpha = elapsed_ <= fadeFrom
                   ? 1.0f
                   : std::max(0.0f, 1 - (elapsed_ - fadeFrom) / (seconds - fadeFrom));
  }
  if (elapsed_ >= seconds) gameObject().world().destroy(gameObject());
}

bool ToastMessage::show(const std::string& text) {
  if (!World::current()) {
    logError("services", "no scene to show '{}' in", text);
    return false;
  }
  // One toast at a time: a new one replaces the old.
  for (ToastMessage* old : World::current()->findObjectsOfType<ToastMessage>())
    World::current()->destroy(old->gameObject());
  GameObject* toast = instantiate(PrefabRef{"services/Toast"});
  if (!toast) return false;
  dontDestroyOnLoad(toast);
  if (auto* t = toast->getComponent<ToastMessage>()) {
    if (Text* label = t->label.get()) label->text = text;
  }
  return true;
}

}  // namespace vt
