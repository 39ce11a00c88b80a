/*
 * Drives a loading screen through a background scene load. startLoading() begins the load with
 * activation held back, Update() moves the bar and releases the switch once the timing conditions
 * hold, and failures go through fail() to a timed return to the hub. loadingOperation and failed_
 * together tell Update() which phase it is in.
 */
#include "src/shell/loading_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "src/core/scene_names.h"

namespace vt {

float loadingmanager::shownValue(float progress) {
  // Progress 0.45 shows as 0.5, while 0.95 would give about 1.06 and is limited to 1.
  return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

// 0.5 gives "50%"; 0.125 is exactly 12.5 and gives "12%", the even neighbour.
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
    fail("Start", fmt::format("no such scene '{}' to load", scenename));
    return;
  }
  loadingOperation = engine->scenes().loadSceneAsync(scenename);
  // Without this hold, a fast load could replace the screen before it had been seen.
  loadingOperation->allowSceneActivation = false;
  startedAt_ = Time::unscaledTime();
  framesShown_ = 0;
  show(0);
}

void loadingmanager::Update() {
  if (failed_) {
    // A tap or the back key leaves at once; otherwise the screen leaves by itself.
    bool asked = Input::getMouseButtonDown(0) || Input::takeBackKey();
    if (asked || Time::unscaledTime() - failedAt_ >= kFailureShownSeconds) leaveAfterFailure();
    return;
  }
  // Also the resting state after leaveAfterFailure(): failed_ is cleared again and fail() has
  // already dropped the operation.
  if (!loadingOperation) return;
  if (loadingOperation->failed()) {
    fail("Update", fmt::format("cannot load '{}': {}", scenename, loadingOperation->error()));
    return;
  }
  ++framesShown_;
  float up = Time::unscaledTime() - startedAt_;
  // Frames 0.23 s apart reach 0.46 s on the second one, which passes the 0.45 s limit and releases
  // the switch without a third frame.
  if (up >= minimumShowSeconds && (framesShown_ >= kMinimumFrames || up >= kFramesWaitedAtMost))
    loadingOperation->allowSceneActivation = true;
  show(shownValue(loadingOperation->progress()));
}

void loadingmanager::OnDestroy() {
  if (loadingOperation) loadingOperation->cancel();
}

void loadingmanager::fail(std::string_view hook, const std::string& message) {
  if (World* world = World::current()) world->reportError(this, hook, message);
  loadingOperation.reset();
  failed_ = true;
  failedAt_ = Time::unscaledTime();
  show(0);
  // Has to follow show(0), which writes "0%" into the same text.
  if (Text* text = percentLoaded.get()) text->text = std::string(kFailedText);
}

void loadingmanager::leaveAfterFailure() {
  failed_ = false;  // asked once; a refused hub leaves the error on screen, not a loop
  if (Engine* engine = Engine::current()) engine->scenes().loadScene(scene_names::kHub);
}

void loadingmanager::show(float value) {
  if (Slider* bar = progressBar.get()) bar->setValue(value);
  if (Text* text = percentLoaded.get()) text->text = percentText(value);
}

}  // namespace vt
