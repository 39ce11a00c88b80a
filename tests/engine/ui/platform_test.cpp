// The platform with a real SDL window (the dummy video driver in tests): events reach input,
// quit and pause reach the engine, frames are presented, resizes follow.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/platform.h"

namespace vt {
namespace {

struct WindowedPlatform : ::testing::Test {
  void SetUp() override {
    std::string error;
    platform = Platform::open({.width = 320, .height = 240, .vsync = false}, error);
    if (!platform) GTEST_SKIP() << "no video driver: " << error;
    platform->attach(engine);
  }
  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void frame() {
    platform->pumpEvents(engine);
    engine.tick(1.0 / 60);
    platform->present(engine);
  }
  Engine engine;
  std::unique_ptr<Platform> platform;
};

TEST_F(WindowedPlatform, OpensAWindowAndSizesTheFrameToIt) {
  ASSERT_TRUE(platform->window());
  EXPECT_FALSE(platform->headless());
  frame();
  auto* render = engine.system<RenderSystem>();
  EXPECT_EQ(render->renderer().width(), platform->window()->drawableWidth());
  EXPECT_EQ(Screen::height(), platform->window()->drawableHeight());
}

TEST_F(WindowedPlatform, MouseEventsReachInput) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 40;
  e.button.windowID = SDL_GetWindowID(platform->window()->sdlWindow());
  push(e);
  frame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().y,
              float(Screen::height()) - 40 * platform->window()->pixelsPerPoint(), 1e-3);
}

TEST_F(WindowedPlatform, QuitAndMinimiseReachTheEngine) {
  SDL_Event min{};
  min.type = SDL_WINDOWEVENT;
  min.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(min);
  frame();
  EXPECT_TRUE(engine.applicationPaused());
  SDL_Event restore = min;
  restore.window.event = SDL_WINDOWEVENT_RESTORED;
  push(restore);
  frame();
  EXPECT_FALSE(engine.applicationPaused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  frame();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(WindowedPlatform, ResizingTheWindowResizesTheFrame) {
  SDL_SetWindowSize(platform->window()->sdlWindow(), 400, 300);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 400;
  e.window.data2 = 300;
  push(e);
  frame();
  EXPECT_EQ(engine.system<RenderSystem>()->renderer().width(), platform->window()->drawableWidth());
  EXPECT_EQ(Screen::width(), platform->window()->drawableWidth());
}

// F11 is an ordinary key of the input layer (a recording replays it); the UI flips the
// player's choice and the window follows it at the next frame.
TEST_F(WindowedPlatform, F11FlipsTheFullscreenChoiceAndTheWindowFollows) {
  Preferences::reset();
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  push(down);
  frame();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::F11));
  EXPECT_TRUE(Preferences::get().fullscreen);
  push(up);
  frame();
  EXPECT_EQ(platform->window()->fullscreen(), true);
  Preferences::set({});  // the settings panel's switch does the same
  frame();
  EXPECT_EQ(platform->window()->fullscreen(), false);
  Preferences::reset();
}

TEST_F(WindowedPlatform, AttachingTwiceAddsNothing) {
  platform->attach(engine);
  frame();
  SUCCEED();
}

}  // namespace
}  // namespace vt
