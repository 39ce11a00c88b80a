// The input system: SDL events translated to screen pixels, injected input, pause/resume
// and quit delivered to the engine, and the facade game code calls.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace vt {
namespace {

// Feeds hand-built SDL events and injected input to an InputSystem owned by an Engine, then checks
// what the static Input facade and the engine report. Key, mouse and touch input is handed over
// first and read after the next frame, while pause, quit and UI state show up without a tick. The
// screen is 800 by 600 pixels at 2 pixels per window point, which the expected positions rely on.
// The engine is declared before the input reference because that reference is initialized by
// adding the system to the engine.
struct InputTest : ::testing::Test {
  InputTest() { input.setScreenSize(800, 600, 2); }
  Engine engine;
  InputSystem& input = engine.addSystem(std::make_unique<InputSystem>(engine));
  void frame() { engine.tick(1.0 / 60); }
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(InputTest, MouseEventsBecomeYUpPixels) {
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));  // window points, 2 px each
  frame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  // Across, 100 * 2 = 200; upwards, the doubled y is taken from the screen height, 600 - 50 * 2 =
  // 500.
  EXPECT_EQ(Input::mousePosition(), (Vec3{200, 500, 0}));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 290;
  input.handleSdlEvent(move);
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, 10, 290));
  frame();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{20, 20, 0}));
  // SDL numbers the middle button 2 and the right one 3, while the facade calls the right one 1,
  // so the mapping is not a plain subtraction of one.
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));
  frame();
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreIgnored) {
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  // SDL puts this id on mouse events it makes from touches. The finger event below stands for the
  // same tap, which must not count twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  input.handleSdlEvent(e);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 42;
  // SDL gives finger positions as fractions of the window, so the point scale plays no part: 0.25
  // * 800 = 200 across and (1 - 0.75) * 600 = 150 up.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  input.handleSdlEvent(finger);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::getTouch(0);
  EXPECT_EQ(t.fingerId, 42);
  EXPECT_EQ(t.position, (Vec2{200, 150}));
  // A finger also drives the mouse position, so game code that reads the mouse alone still follows
  // touches.
  EXPECT_EQ(Input::mousePosition(), (Vec3{200, 150, 0}));
  EXPECT_EQ(Input::getTouch(5).fingerId, 0);  // out of range: a blank touch
}

TEST_F(InputTest, KeysIncludingTheAndroidBackKey) {
  struct Case {
    SDL_Scancode scancode;
    KeyCode key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_SPACE, KeyCode::Space},   {SDL_SCANCODE_Q, KeyCode::Q},
      {SDL_SCANCODE_7, KeyCode::Alpha7},      {SDL_SCANCODE_VOLUMEUP, KeyCode::Other}};
  // The rows share one input system, so each must release its key before the next; a key left down
  // would fail the following row's anyKey check.
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = c.scancode;
    input.handleSdlEvent(e);
    e.key.repeat = 1;  // held-key repeats are not new presses
    input.handleSdlEvent(e);
    frame();
    EXPECT_TRUE(Input::getKeyDown(c.key)) << int(c.scancode);
    EXPECT_TRUE(Input::anyKeyDown());
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    input.handleSdlEvent(e);
    frame();
    EXPECT_TRUE(Input::getKeyUp(c.key));
    EXPECT_FALSE(Input::anyKey());
  }
}

TEST_F(InputTest, InjectedBackKeyLastsOneFrame) {
  // No release is injected. Counting over four frames shows that the press neither repeats nor
  // depends on which frame it appears in.
  input.injectKey(KeyCode::Escape);
  int framesDown = 0;
  for (int i = 0; i < 4; ++i) {
    frame();
    framesDown += Input::getKeyDown(KeyCode::Escape);
  }
  EXPECT_EQ(framesDown, 1);
}

struct PauseRecorder : Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(InputTest, WindowAndAppEventsPauseAndResumeTheEngine) {
  // No frame runs in this test, so the notices must reach the listener while the event itself is
  // being handled.
  auto& rec = engine.world().createObject("Listener").addComponent<PauseRecorder>();
  auto window = [&](Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    input.handleSdlEvent(e);
  };
  auto app = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    input.handleSdlEvent(e);
  };
  window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(engine.applicationPaused());
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(engine.applicationPaused());
  app(SDL_APP_WILLENTERBACKGROUND);
  app(SDL_APP_DIDENTERBACKGROUND);  // no second notice
  EXPECT_TRUE(engine.applicationPaused());
  app(SDL_APP_DIDENTERFOREGROUND);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  input.injectPause(true);
  input.injectPause(false);
  // Four pause and resume pairs: minimize and restore, background and foreground, focus lost and
  // gained, and the injected pair. The second background event adds no entry.
  EXPECT_EQ(rec.calls, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(InputTest, FocusNeedNotPauseWhenAskedSo) {
  Engine other;
  // The option is fixed at construction, so this test needs its own engine and input system beside
  // the fixture's.
  auto& quiet = other.addSystem(
      std::make_unique<InputSystem>(other, InputOptions{.pauseOnFocusLoss = false}));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  quiet.handleSdlEvent(e);
  EXPECT_FALSE(other.applicationPaused());
}

TEST_F(InputTest, PausingLetsGoOfHeldInput) {
  input.injectTouch(1, TouchPhase::Began, 10, 10);
  frame();
  EXPECT_TRUE(Input::getMouseButton(0));
  // The finger is never lifted by the test. The pause must end the touch, which stays readable for
  // one more frame as Canceled, so that game code sees the button go up.
  input.injectPause(true);
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, QuitEventAsksTheEngineToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  input.handleSdlEvent(e);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(InputTest, UiStateIsReadThroughTheFacade) {
  EXPECT_FALSE(Input::isPointerOverUI());
  input.setUiPointerState(true, true);
  EXPECT_TRUE(Input::isPointerOverUI());
  EXPECT_TRUE(Input::isPressTakenByUI());
}

// Uses no fixture, because InputTest would install an input system. The facade must then answer
// with blank values.
TEST(InputFacade, WithoutAnInputSystemNothingIsPressed) {
  Engine engine;
  engine.tick(1.0 / 60);
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::anyKey());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), (Vec3{}));
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
}

}  // namespace
}  // namespace vt
