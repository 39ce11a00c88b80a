#include "src/shell/loading_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace vt {

float loadingmanager::shownValue(float progress) {
  return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

std::string loadingmanager::percentText(float value) {
  // nearbyint rounds in the default mode: to nearest, ties to even.
  return std::to_string(long(std::nearbyint(double(value) * 100.0))) + "%";
}

void loadingmanager::Start() {
  startLoading();
}

void loadingmanager::startLoading() {
  Engine* engine = Engine::current();
  if (!engine) return;
  if (!engine->scenes().hasScene(scenename)) {
    logError("loading", "{}: no such scene '{}' to load", gameObject().transform().path(),
             scenename);
    return;
  }
  loadingOperation = engine->scenes().loadSceneAsync(scenename);
  loadingOperation->allowSceneActivation = false;
  startedAt_ = Time::unscaledTime();
  framesShown_ = 0;
  show(0);
}

void loadingmanager::Update() {
  if (!loadingOperation) return;
  ++framesShown_;
  float up = Time::unscaledTime() - startedAt_;
  if (up >= minimumShowSeconds && (framesShown_ >= kMinimumFrames || up >= kFramesWaitedAtMost))
    loadingOperation->allowSceneActivation = true;
  show(shownValue(loadingOperation->progress()));
}

void loadingmanager::OnDestroy() {
  if (loadingOperation) loadingOperation->cancel();
}

void loadingmanager::show(float value) {
  if (Slider* bar = progressBar.get()) bar->setValue(value);
  if (Text* text = percentLoaded.get()) text->text = percentText(value);
}

}  // namespace vt
