// Gamepads and key names: SDL controller events become pad buttons and axes (y up), a pad's B
// is the back key, a controller unplugged lets go; the back key is taken once a frame; the
// driver's names for keys, buttons and axes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/key_drag.h"
#include "engine/input/sdl_key_map.h"

namespace vt {
namespace {

struct PadTest : ::testing::Test {
  Engine engine;
  InputSystem& input = engine.addSystem(std::make_unique<InputSystem>(engine));
  void frame() { engine.tick(1.0 / 60); }
};

SDL_Event padButton(Uint32 type, SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = Uint8(b);
  return e;
}
SDL_Event padAxis(SDL_GameControllerAxis a, Sint16 v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = Uint8(a);
  e.caxis.value = v;
  return e;
}

TEST_F(PadTest, ControllerEventsBecomeButtonsAndAxesWithYUp) {
  input.handleSdlEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  input.handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed forward
  input.handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 16384));
  frame();
  EXPECT_TRUE(Input::getPadButtonDown(PadButton::A));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FLOAT_EQ(Input::getPadAxis(PadAxis::LeftY), 1.0f);
  EXPECT_NEAR(Input::getPadAxis(PadAxis::RightX), 0.5f, 1e-3f);
  input.handleSdlEvent(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  frame();
  EXPECT_FALSE(Input::getPadButton(PadButton::A));
  // Unplugging lets go of what the pad held.
  input.handleSdlEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  frame();
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 7;
  input.handleSdlEvent(gone);
  frame();
  EXPECT_FALSE(Input::getPadButton(PadButton::DPadLeft));
  EXPECT_EQ(Input::getPadAxis(PadAxis::LeftY), 0.0f);
  EXPECT_EQ(Input::getPadAxis(PadAxis::RightX), 0.0f);
}

TEST_F(PadTest, BIsTheBackKeyAndTheBackKeyIsTakenOncePerFrame) {
  input.injectPadButton(PadButton::B, true);
  frame();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::takeBackKey());
  EXPECT_FALSE(Input::takeBackKey());  // the next menu layer does not close too
  input.injectPadButton(PadButton::B, false);
  frame();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::takeBackKey());
  input.injectKey(KeyCode::Escape);
  frame();
  EXPECT_TRUE(Input::takeBackKey());
}

TEST(KeyNames, SdlNamesAndPadNames) {
  struct Case {
    const char* name;
    std::optional<KeyCode> key;
  };
  const Case keys[] = {{"space", KeyCode::Space},      {"Left", KeyCode::LeftArrow},
                       {"RETURN", KeyCode::Return},    {"escape", KeyCode::Escape},
                       {"back", KeyCode::Escape},      {"F11", KeyCode::F11},
                       {"tab", KeyCode::Tab},          {"a", KeyCode::A},
                       {"Left Alt", KeyCode::LeftAlt}, {"Keypad Enter", KeyCode::Return},
                       {"no such key", std::nullopt},  {"", std::nullopt}};
  for (const Case& c : keys) EXPECT_EQ(keyCodeFromName(c.name), c.key) << c.name;
  EXPECT_EQ(padButtonFromName("A"), PadButton::A);
  EXPECT_EQ(padButtonFromName("dpright"), PadButton::DPadRight);
  EXPECT_EQ(padButtonFromName("leftx"), std::nullopt);
  EXPECT_EQ(padAxisFromName("lefty"), PadAxis::LeftY);
  EXPECT_EQ(padAxisFromName("righttrigger"), PadAxis::RightTrigger);
  EXPECT_EQ(padAxisFromName("a"), std::nullopt);
  for (int b = 0; b < kPadButtonCount; ++b)
    EXPECT_EQ(padButtonFromName(padButtonName(PadButton(b))), PadButton(b));
}

// The drag keys make: a press at the anchor, moves to the aimed point, a release at it, each
// seen by the game a frame apart and marked as made by the game.
struct KeyDragTest : PadTest {
  KeyDrag drag{KeyDragTuning{.turnDegreesPerSecond = 60,
                             .maxPull = 100,
                             .pullPerSecond = 60,
                             .startAngle = 0,
                             .startPull = 50}};
  std::vector<std::string> seen;
  void step(bool playable = true) {
    frame();
    const InputState& s = input.state();
    if (s.mouseButtonDown(0)) seen.push_back("down");
    if (s.mouseButtonUp(0)) seen.push_back("up");
    drag.update(input, 1.0f / 60, playable, {400, 300}, [](Vec2 offset) {
      return Vec2{400, 300} + offset;
    });
  }
};

TEST_F(KeyDragTest, KeysTurnAndPullThenFireReleasesAtTheAimedPoint) {
  step();
  EXPECT_FALSE(drag.dragging());  // no key, no drag
  input.injectKeyDown(KeyCode::UpArrow);
  for (int i = 0; i < 30; ++i) step();  // 30 frames: +30 degrees
  input.injectKeyUp(KeyCode::UpArrow);
  input.injectKeyDown(KeyCode::LeftArrow);  // the shot goes right: Left pulls further
  for (int i = 0; i < 10; ++i) step();
  input.injectKeyUp(KeyCode::LeftArrow);
  step();
  step();
  EXPECT_NEAR(drag.angleDegrees(), 30, 1e-3);
  EXPECT_NEAR(drag.pull(), 60, 1e-3);
  EXPECT_TRUE(input.state().pointerSynthesized());
  Vec2 at = input.state().mousePosition();
  EXPECT_NEAR(at.x, 400 - 60 * std::cos(0.5236f), 1e-2);
  EXPECT_NEAR(at.y, 300 - 60 * std::sin(0.5236f), 1e-2);
  input.injectKey(KeyCode::Space);
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(input.state().mousePosition(), at);
  EXPECT_FALSE(drag.dragging());
}

TEST_F(KeyDragTest, FireAloneShootsWithTheAimKeptAndARoundThatStopsLetsGo) {
  input.injectPadButton(PadButton::A, true);
  input.injectPadButton(PadButton::A, false);
  for (int i = 0; i < 6; ++i) step();
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
  EXPECT_NEAR(input.state().mousePosition().x, 350, 1e-3);  // pulled 50 back from a 0° aim
  seen.clear();
  input.injectPadAxis(PadAxis::LeftY, 1);  // the stick turns like Up
  for (int i = 0; i < 4; ++i) step();
  EXPECT_TRUE(drag.dragging());
  step(false);  // the round stopped mid-drag: the drag is let go, no key acts
  step(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(drag.dragging());
  EXPECT_GT(drag.angleDegrees(), 0);
}

TEST_F(KeyDragTest, ARealDragInProgressIsLeftAlone) {
  input.injectPointer(PointerAction::Down, 10, 10);
  step();
  seen.clear();
  input.injectKeyDown(KeyCode::UpArrow);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_FALSE(drag.dragging());
  EXPECT_FALSE(input.state().pointerSynthesized());
  EXPECT_EQ(input.state().mousePosition(), (Vec2{10, 10}));
}

}  // namespace
}  // namespace vt
