#pragma once
// The rope game's loading screens: a scene of its own that loads `scenename` in the background
// and shows the progress on a bar and as "N%". The switch waits until the screen has been up
// for `minimumShowSeconds` (a quarter of a second unless the scene asks for a longer moment)
// and a few frames, so a fast load still shows its screen; the frames are not waited for
// beyond 0.45 s, so a slow machine is not held up either. A target that cannot be loaded is
// an error (through the world's error guard); the screen then shows "!" on its bar and goes
// back to the hub after a moment, or at once on a tap or the back key.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"

namespace vt {

class Slider;
class Text;

class loadingmanager : public Component {
 public:
  AsyncLoadPtr loadingOperation;
  std::string scenename;
  Ref<Text> percentLoaded;
  Ref<Slider> progressBar;
  float minimumShowSeconds = 0.25f;

  void Start() override;
  void Update() override;
  // A screen left before its load switched (another scene opened) stops that load.
  void OnDestroy() override;

  // The shown value: progress ÷ 0.9, limited to 0..1 (the last tenth is the switch itself).
  static float shownValue(float progress);
  // value × 100 to the nearest whole number, exact halves to the even neighbour, and "%".
  static std::string percentText(float value);

  static constexpr int kMinimumFrames = 3;
  static constexpr float kFramesWaitedAtMost = 0.45f;
  static constexpr float kFailureShownSeconds = 2.0f;
  static constexpr std::string_view kFailedText = "!";

 protected:
  void startLoading();

 private:
  void show(float value);
  void fail(std::string_view hook, const std::string& message);
  void leaveAfterFailure();
  int framesShown_ = 0;
  float startedAt_ = 0;
  bool failed_ = false;
  float failedAt_ = 0;
};

}  // namespace vt
