// Scene transitions in fixture scenes on a fixed clock: the loading screens' progress text and
// hold, the level loader's animation over a plain load, the splash countdown and its fade.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/input/register_types.h"
#include "engine/render/register_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_types.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "src/shell/fades.h"
#include "src/shell/loading_manager.h"
#include "src/shell/register_types.h"
#include "src/shell/scene_loader.h"
#include "src/shell/splash.h"

namespace vt {
namespace {

// Each test runs a real Engine on the shell fixture scenes and moves it forward in ticks of 1/60
// s, so every duration here is a number of frames. A test opens a scene, which loads it and ticks
// once, then lets frames pass with run or until and reads components by path. Error log lines are
// gathered through a log sink for as long as a test lasts. The loader instance and the time scale
// are static and outlive the engine, so the fixture resets them around each test.
constexpr double kFrameStep = 1.0 / 60;

// The expected texts follow from dividing by 0.9 and clamping to 0..1: 0.3 / 0.9 = 0.333 reads
// 33%, 0.45 / 0.9 = 0.5 reads 50%, and -0.1 stays at 0%.
TEST(LoadingProgress, ShowsNineTenthsAsFullAndRoundsHalvesToEven) {
  struct Case {
    float progress;
    const char* text;
  };
  for (Case c : {Case{0, "0%"}, Case{0.45f, "50%"}, Case{0.3f, "33%"}, Case{0.6f, "67%"},
                 Case{0.9f, "100%"}, Case{1, "100%"}, Case{-0.1f, "0%"}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(loadingmanager::percentText(loadingmanager::shownValue(c.progress)), c.text);
  }
  // 0.95 / 0.9 would be about 1.06, so this holds only with the upper clamp.
  EXPECT_FLOAT_EQ(loadingmanager::shownValue(0.95f), 1);
  // Exact halves go to the even neighbour.
  struct Half {
    float value;
    const char* text;
  };
  // 12.5 and 62.5 go down while 37.5 goes up. Plain rounding of halves upwards would give 13 and
  // 63.
  for (Half h :
       {Half{0.125f, "12%"}, Half{0.135f, "14%"}, Half{0.375f, "38%"}, Half{0.625f, "62%"}})
    EXPECT_EQ(loadingmanager::percentText(h.value), h.text) << h.value;
}

class Transitions : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    registerUiTypes();
    registerInputTypes();
    registerShellTypes();
    // The static pointer may still refer to a loader from an earlier test's world; cleared, a test
    // has a loader only if its own scene brings one.
    SceneLoader::Instance = nullptr;
    // The sink captures this fixture and writes to its errors list, so it must be taken out again
    // before the fixture dies. The call hands back the sink it replaces, which TearDown puts back.
    previousSink_ = setLogSink([this](LogLevel level, std::string_view module, std::string_view m) {
      if (level == LogLevel::Error) errors.push_back(std::string(module) + ": " + std::string(m));
    });
  }
  void TearDown() override {
    setLogSink(std::move(previousSink_));
    // Some tests stop the clock with a scale of 0, which would otherwise carry over into the next
    // test.
    Time::setTimeScale(1);
  }
  // The ASSERT ends only this helper, not the calling test. The one tick after the load is not
  // counted in the times that tests measure later.
  void open(const char* scene) {
    ASSERT_TRUE(engine_.scenes().loadScene(scene)) << engine_.scenes().lastError();
    engine_.tick(kFrameStep);
  }
  // Frames until the active scene is `scene`, at most `limit` seconds; the time it took.
  double until(const char* scene, double limit) {
    // Returns 0 when the scene is already active and about `limit` when it never comes, so callers
    // check active() as well.
    double t = 0;
    while (engine_.scenes().activeSceneName() != scene && t < limit) {
      engine_.tick(kFrameStep);
      t += kFrameStep;
    }
    return t;
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count; truncation alone could turn 0.25 s, 15 frames,
    // into 14.
    for (int i = 0, n = int(seconds / kFrameStep + 0.5); i < n; ++i) engine_.tick(kFrameStep);
  }
  GameObject* find(const char* path) { return engine_.world().findPath(path, true); }
  const std::string& active() { return engine_.scenes().activeSceneName(); }

  // Members are destroyed in reverse order, so the engine goes after the errors list. That works
  // because TearDown has already removed the sink that writes to the list.
  Engine engine_{EngineConfig{.assetDir = VT_TEST_FIXTURE_DIR "/shell"}};
  std::vector<std::string> errors;
  LogSink previousSink_;
};

TEST_F(Transitions, LoadingScreenStaysUpBrieflyAndShowsTheClimb) {
  open("Loading");
  std::vector<std::string> shown;
  double t = 0;
  int frames = 0;
  // The limit of 2 s ends the loop if the switch never happens; the check on the active scene then
  // fails.
  while (active() == "Loading" && t < 2) {
    engine_.tick(kFrameStep);
    t += kFrameStep;
    ++frames;
    // The tick that switches to the target takes the loading canvas away, so the last look can
    // find no text.
    if (GameObject* percent = find("Canvas/Percent"))
      shown.push_back(percent->getComponent<Text>()->text);
  }
  EXPECT_EQ(active(), "Target");
  EXPECT_NE(find("Arrived"), nullptr);
  // Up for at least a quarter of a second and a few frames, never more than half a second.
  EXPECT_GE(t, 0.25 - 1e-9);
  EXPECT_GE(frames, loadingmanager::kMinimumFrames);
  EXPECT_LE(t, 0.5);
  // Guards front() and back() below, and asks for one frame each of 0%, 33%, 67% and 100%.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.front(), "0%");
  EXPECT_EQ(shown.back(), "100%");
  // 33% and 67% are how progress 0.3 and 0.6 are shown, so the load must stop at both steps for at
  // least one visible frame.
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "33%") != shown.end()) << "read";
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "67%") != shown.end()) << "parsed";
}

TEST_F(Transitions, LoadingScreenMomentAndMissingTarget) {
  open("LoadingLong");
  EXPECT_NEAR(until("Target", 5), 3.0, 2 * kFrameStep);
  Slider* bar = nullptr;
  open("LoadingNowhere");
  bar = find("Canvas/Bar")->getComponent<Slider>();
  // The screen has no scene to go to: it stays up for the whole second with its bar at zero.
  run(1);
  EXPECT_EQ(active(), "LoadingNowhere");
  EXPECT_FLOAT_EQ(bar->value(), 0);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("no such scene 'Nowhere'"), std::string::npos) << errors.back();
}

TEST_F(Transitions, ALoadingScreenThatCannotLoadSaysSoAndGoesBackToTheHub) {
  auto& input = engine_.addSystem(std::make_unique<InputSystem>(engine_));
  input.setScreenSize(1280, 720);
  enum class Leave { Wait, BackKey, Tap };
  struct Case {
    const char* screen;
    const char* why;
    Leave leave;
  };
  for (Case c : {Case{"LoadingNowhere", "no such scene 'Nowhere'", Leave::Wait},
                 Case{"LoadingBroken", "cannot load 'Broken'", Leave::Wait},
                 Case{"LoadingBroken", "cannot load 'Broken'", Leave::BackKey},
                 Case{"LoadingNowhere", "no such scene 'Nowhere'", Leave::Tap}}) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(int(c.leave)));
    // All cases share one world and its count keeps growing, so each case compares with its own
    // starting value.
    uint64_t errorsBefore = engine_.world().errorCount();
    open(c.screen);
    run(0.5);
    EXPECT_EQ(active(), c.screen);
    EXPECT_EQ(engine_.world().errorCount(), errorsBefore + 1) << "counted by the error guard";
    // The guard tells the same fault once, so a second run finds the first telling.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(c.why) != std::string::npos;
    }));
    EXPECT_EQ(find("Canvas/Percent")->getComponent<Text>()->text, loadingmanager::kFailedText);
    // The key or pointer is held over one frame so that the screen sees it, then released so that
    // the next case starts without it.
    if (c.leave == Leave::BackKey) {
      input.injectKeyDown(KeyCode::Escape);
      run(kFrameStep);
      input.injectKeyUp(KeyCode::Escape);
    } else if (c.leave == Leave::Tap) {
      input.injectPointer(PointerAction::Down, 640, 360);
      run(kFrameStep);
      input.injectPointer(PointerAction::Up, 640, 360);
    }
    double waited = until("AllGamesMainScene", 3);
    EXPECT_EQ(active(), "AllGamesMainScene");
    // The wait is measured after run(0.5), so that half second is added back. Six frames, 0.1 s,
    // are allowed for the ticks around it.
    if (c.leave == Leave::Wait)
      EXPECT_NEAR(waited + 0.5, loadingmanager::kFailureShownSeconds, 6 * kFrameStep);
    else
      EXPECT_LT(waited, 0.1) << "at once";
    EXPECT_EQ(engine_.world().errorCount(), errorsBefore + 1) << "told once";
  }
}

TEST_F(Transitions, LeavingALoadingScreenEarlyStopsItsLoad) {
  open("LoadingLong");
  run(0.5);  // built, held for the screen's moment
  // The test keeps its own handle, so the load's state can still be read after the screen that
  // started it is gone.
  AsyncLoadPtr load = find("LoadingManager")->getComponent<loadingmanager>()->loadingOperation;
  ASSERT_TRUE(load);
  // 0.9 is where a built load waits until it is allowed to switch, so the load is still pending
  // when the scene changes.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  open("Main Menu_Gibbet");
  // Longer than the 3 s this screen holds its load, so a load that was still alive would have
  // switched by now.
  run(4);
  EXPECT_EQ(active(), "Main Menu_Gibbet") << "the abandoned load never switches";
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(load->error(), "cancelled");
  EXPECT_EQ(find("Arrived"), nullptr);
  // The counts would differ if an object were still alive without being listed in the world.
  EXPECT_EQ(engine_.world().liveObjectCount(), engine_.world().allObjects().size());
}

TEST_F(Transitions, LoaderAnimatesOverThePlainLoadOnTheGameClock) {
  open("LoaderHome");
  // Kept as a plain pointer to compare identity after the switches.
  SceneLoader* loader = SceneLoader::Instance.get();
  ASSERT_NE(loader, nullptr);
  Canvas* layer = find("SceneLoader")->getComponent<Canvas>();
  EXPECT_FALSE(layer->enabled()) << "hidden except while loading";

  SceneLoader::LoadAScene("Target");
  engine_.tick(kFrameStep);
  EXPECT_EQ(active(), "Target");
  EXPECT_EQ(find("Old"), nullptr);
  ASSERT_EQ(SceneLoader::Instance.get(), loader) << "the loader survives the switch";
  GameObject* picture = find("SceneLoader/Picture");
  // Game time: a stopped clock holds the animation.
  Time::setTimeScale(0);
  run(0.5);
  EXPECT_FALSE(layer->enabled());
  Time::setTimeScale(1);
  run(0.1);
  EXPECT_FALSE(layer->enabled());
  // 0.1 + 0.15 = 0.25 s of game time.
  run(0.15);  // past 0.2 s: the shake is over
  EXPECT_TRUE(layer->enabled());
  EXPECT_GT(picture->transform().localEulerAngles().z, 10);
  EXPECT_LT(picture->transform().localScale().x, 1);
  // 0.25 + 1.3 = 1.55 s, just past the end of the shrinking.
  run(1.3);  // past 1.5 s: shrunk away
  EXPECT_FALSE(layer->enabled());
  EXPECT_NEAR(picture->transform().localScale().x, 0, 1e-4);
  EXPECT_NEAR(picture->transform().localEulerAngles().z, 0, 1e-3) << "turned back at once";
  Vec3 ball = find("SceneLoader/Ball")->transform().localPosition();
  Vec3 anchor = find("SceneLoader/Anchor")->transform().localPosition();
  EXPECT_NEAR(ball.x, anchor.x, 1e-3);
  EXPECT_NEAR(ball.y, anchor.y, 1e-3);

  // A second copy of the loader (its scene opened again) removes itself.
  open("LoaderHome");
  // One more tick gives the second copy time to go before the loaders are counted.
  engine_.tick(kFrameStep);
  EXPECT_EQ(SceneLoader::Instance.get(), loader);
  EXPECT_EQ(engine_.world().findObjectsOfType<SceneLoader>().size(), 1u);
}

// SetUp cleared the instance and Target brings none, so the static call has to load the scene by
// itself, within one tick.
TEST_F(Transitions, LoadASceneWithoutALoaderStillLoads) {
  open("Target");
  ASSERT_EQ(SceneLoader::Instance.get(), nullptr);
  SceneLoader::LoadAScene("Main Menu_Gibbet");
  engine_.tick(kFrameStep);
  EXPECT_EQ(active(), "Main Menu_Gibbet");
}

TEST_F(Transitions, SplashOpensTheRopeMenuAfterFourSeconds) {
  struct Case {
    const char* scene;
    double opensAfter;
  };
  // 6 - 4 = 2; 5.5 - 4 = 1.5, which never equals 2 but is 2 or less.
  for (Case c : {Case{"Splash", 4.0}, Case{"SplashOdd", 4.0}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene);
    Image* veil = find("Canvas/Splash")->getComponent<Image>();
    run(0.25);
    // One frame moves a half-second fade by 1/30, about 0.033, so the tolerance of 0.04 covers one
    // frame of offset.
    EXPECT_NEAR(veil->color.a, 0.5f, 0.04f) << "the veil lifts over half a second";
    run(0.5);
    float lifted = veil->color.a;
    EXPECT_LT(lifted, 0.05f);
    run(1);
    EXPECT_FLOAT_EQ(veil->color.a, lifted) << "left alone after the fade";
    // Counted from the splash's first frame; the load takes effect a frame later.
    double t = 1.75 + until("Main Menu_Gibbet", 5);
    EXPECT_EQ(active(), "Main Menu_Gibbet");
    // The 1.75 s are the three runs above, 0.25 + 0.5 + 1. The margin covers the uncounted tick in
    // open and the frame the load needs.
    EXPECT_NEAR(t, c.opensAfter, 2.5 * kFrameStep);
  }
}

TEST_F(Transitions, SplashResetsTheGameSpeed) {
  Time::setTimeScale(0);
  open("Splash");
  engine_.tick(kFrameStep);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Transitions, SmallFadesFollowTheirClocks) {
  auto& input = engine_.addSystem(std::make_unique<InputSystem>(engine_));
  open("Fades");
  // Reads the image's colour if there is one, otherwise the text's, so the object must carry one
  // of the two.
  auto alpha = [&](const char* path) {
    GameObject* o = find(path);
    if (auto* image = o->getComponent<Image>()) return image->color.a;
    return o->getComponent<Text>()->color.a;
  };
  engine_.tick(kFrameStep);  // Start
  EXPECT_NEAR(alpha("Canvas/TextFadeIn"), 0, 0.05f) << "a text fade-in starts clear";
  EXPECT_LT(alpha("Canvas/Fadein"), 0.1f) << "Fadein starts clear";
  run(0.25);
  EXPECT_NEAR(alpha("Canvas/TextFadeIn"), 0.5f, 0.05f);
  run(0.3);
  // 0.25 + 0.3 = 0.55 s, past the end of the half-second fade-in.
  EXPECT_FLOAT_EQ(alpha("Canvas/TextFadeIn"), 1);
  EXPECT_GT(alpha("Canvas/Fadein"), 0.1f) << "raised in steps of 0.05";
  EXPECT_FLOAT_EQ(alpha("Canvas/TextFadeout"), 1) << "no key held: no fade-out";
  // Fadeout runs over 12 s whatever the scene says: half way at 6 s.
  run(6 - 0.55 - 2 * kFrameStep);
  // The run above takes off the 0.55 s already run and the two single ticks, one in open and one
  // for Start, to land on 6 s.
  EXPECT_NEAR(alpha("Canvas/Fadeout"), 0.5f, 0.01f);
  EXPECT_EQ(find("Canvas/Fadeout")->getComponent<Fadeout>()->fadeTime, 12);

  input.injectKeyDown(KeyCode::Space);
  run(0.6);
  input.injectKeyUp(KeyCode::Space);
  run(0.6);  // the sequences started while the key was held run out
  Color faded = find("Canvas/TextFadeout")->getComponent<Text>()->color;
  EXPECT_LT(faded.a, 0.1f);
  EXPECT_LT(faded.r, 0.1f) << "towards clear black";
}

}  // namespace
}  // namespace vt
