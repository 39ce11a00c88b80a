// Keyboard and gamepad focus: the neighbour search over button rectangles, and the UI system
// moving a visible ring between the controls a player can press, pressing them, and leaving
// keys a game claims for play alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/preferences.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

UiRect box(float x, float y, float w = 100, float h = 50) {
  return {{x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}};
}

// A 3 × 2 grid (rows at y 400 and 200) and a wide button under it, off the columns: from it,
// Left has nothing in line and takes the nearest up-left.
const std::vector<UiRect> kGrid = {
    box(100, 400),         box(300, 400), box(500, 400),  // 0 1 2
    box(100, 200),         box(300, 200), box(500, 200),  // 3 4 5
    box(420, 60, 300, 60),                                // 6
};

TEST(FocusNeighbour, MovesToTheNearestControlThatWay) {
  struct Case {
    size_t from;
    FocusMove move;
    std::optional<size_t> to;
  };
  const Case cases[] = {
      {0, FocusMove::Right, 1},    {1, FocusMove::Right, 2}, {2, FocusMove::Right, {}},
      {2, FocusMove::Left, 1},     {0, FocusMove::Left, {}}, {0, FocusMove::Down, 3},
      {4, FocusMove::Up, 1},       {1, FocusMove::Up, {}},   {4, FocusMove::Down, 6},
      {3, FocusMove::Down, 6},     {6, FocusMove::Up, 5},    {6, FocusMove::Left, 4},
      {5, FocusMove::Next, 6},     {6, FocusMove::Next, 0},  {0, FocusMove::Previous, 6},
      {3, FocusMove::Previous, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(focusNeighbour(kGrid, c.from, c.move), c.to)
        << "from " << c.from << " move " << int(c.move);
}

TEST(FocusNeighbour, InLineBeatsNearerButOffTheRow) {
  // From the left button, Right goes to the far one on the same row, not to the near one
  // sitting lower.
  const std::vector<UiRect> rects = {box(100, 300), box(700, 300), box(250, 150)};
  EXPECT_EQ(focusNeighbour(rects, 0, FocusMove::Right), 1u);
  EXPECT_EQ(focusNeighbour(rects, 1, FocusMove::Left), 0u);
}

TEST(FocusNeighbour, StartsNearestTheCentreAndHandlesNone) {
  EXPECT_EQ(firstFocus(kGrid, {300, 300}), 1u);  // 1 and 4 are as near: reading order
  EXPECT_EQ(firstFocus(kGrid, {420, 70}), 6u);
  EXPECT_EQ(firstFocus({}, {0, 0}), std::nullopt);
  EXPECT_EQ(focusNeighbour(kGrid, 99, FocusMove::Up), std::nullopt);
  const std::vector<UiRect> one = {box(10, 10)};
  EXPECT_EQ(focusNeighbour(one, 0, FocusMove::Next), 0u);
  EXPECT_EQ(focusNeighbour(one, 0, FocusMove::Up), std::nullopt);
}

// Two buttons side by side, a slider under them, and a modal panel (inactive at first) with one
// button that covers everything.
constexpr const char* kMenu = R"([
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 200], "sizeDelta": [300, 150]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "Probe", "component": "UiProbe", "operation": "Add", "argument": 1}]}]},
    {"name": "Right", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 200], "sizeDelta": [300, 150]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "Probe", "component": "UiProbe", "operation": "Add", "argument": 10}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [600, 80]},
      {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 1}]},
    {"name": "Modal", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#00000080"}], "children": [
      {"name": "Ok", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 150]},
        {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "Probe", "component": "UiProbe", "operation": "Add", "argument": 100}]}]}]}]}
])";

struct FocusTest : UiFixture {
  FocusTest() {
    EXPECT_TRUE(load(kMenu));
    frame();
    probe = engine.world().find("Probe")->getComponent<UiProbe>();
  }
  void key(KeyCode k) {
    input->injectKey(k);
    frame();
    frame();
  }
  void pad(PadButton b) {
    input->injectPadButton(b, true);
    input->injectPadButton(b, false);
    frame();
    frame();
  }
  std::string focused() {
    Selectable* s = engine.system<UiSystem>()->focused();
    return s ? s->transform().path() : "";
  }
  UiProbe* probe = nullptr;
};

TEST_F(FocusTest, ArrowsTabAndThePadMoveTheRingAndEnterOrAPresses) {
  EXPECT_EQ(focused(), "");
  key(KeyCode::Return);  // the first key only shows where focus is: nearest the centre
  EXPECT_EQ(focused(), "Canvas/Volume");
  EXPECT_EQ(probe->total, 0);
  key(KeyCode::UpArrow);
  EXPECT_EQ(focused(), "Canvas/Left");  // as near as Right; reading order
  key(KeyCode::RightArrow);
  EXPECT_EQ(focused(), "Canvas/Right");
  key(KeyCode::Return);
  EXPECT_EQ(probe->total, 10);
  pad(PadButton::DPadDown);
  EXPECT_EQ(focused(), "Canvas/Volume");
  key(KeyCode::Tab);  // wraps to the first in reading order
  EXPECT_EQ(focused(), "Canvas/Left");
  pad(PadButton::A);
  EXPECT_EQ(probe->total, 11);
  // The stick moves once per lean, not every frame it is held.
  input->injectPadAxis(PadAxis::LeftX, 0.9f);
  frame();
  frame();
  frame();
  EXPECT_EQ(focused(), "Canvas/Right");
  input->injectPadAxis(PadAxis::LeftX, 0);
  frame();
}

TEST_F(FocusTest, LeftAndRightMoveAFocusedSlider) {
  key(KeyCode::Tab);
  ASSERT_EQ(focused(), "Canvas/Volume");
  auto* slider = engine.world().find("Canvas/Volume")->getComponent<Slider>();
  key(KeyCode::RightArrow);
  key(KeyCode::RightArrow);
  EXPECT_NEAR(slider->value(), 0.2f, 1e-5f);
  key(KeyCode::LeftArrow);
  EXPECT_NEAR(slider->value(), 0.1f, 1e-5f);
  EXPECT_EQ(focused(), "Canvas/Volume");
}

TEST_F(FocusTest, APanelOverTheMenuTakesTheFocusAndAMousePressHidesTheRing) {
  key(KeyCode::Tab);
  key(KeyCode::Tab);
  ASSERT_EQ(focused(), "Canvas/Left");
  engine.world().findPath("Canvas/Modal", true)->setActive(true);
  frame();
  key(KeyCode::Return);  // focus on a covered button is dropped: the panel's button shows first
  EXPECT_EQ(focused(), "Canvas/Modal/Ok");
  EXPECT_EQ(probe->total, 0);
  key(KeyCode::LeftArrow);  // nothing else can be reached
  EXPECT_EQ(focused(), "Canvas/Modal/Ok");
  key(KeyCode::Return);
  EXPECT_EQ(probe->total, 100);
  tap({10, 10});
  EXPECT_EQ(focused(), "");
}

TEST_F(FocusTest, KeysAGameClaimsForPlayAreLeftAlone) {
  key(KeyCode::Tab);
  key(KeyCode::Tab);
  ASSERT_EQ(focused(), "Canvas/Left");
  input->claimPlayKeys();
  input->injectKey(KeyCode::Return);
  frame();
  input->claimPlayKeys();
  frame();
  EXPECT_EQ(probe->total, 0);
}

TEST_F(FocusTest, F11AndAltEnterFlipFullscreenWithoutPressing) {
  Preferences::reset();
  key(KeyCode::Tab);
  key(KeyCode::F11);
  EXPECT_TRUE(Preferences::get().fullscreen);
  input->injectKeyDown(KeyCode::LeftAlt);
  frame();
  key(KeyCode::Return);
  input->injectKeyUp(KeyCode::LeftAlt);
  frame();
  EXPECT_FALSE(Preferences::get().fullscreen);
  EXPECT_EQ(probe->total, 0);
  Preferences::reset();
}

// A drag the game makes from keys is a world drag even over a button.
TEST_F(FocusTest, ASynthesizedPressIsNeverAPressOnTheUi) {
  Vec2 at = centreOf("Canvas/Left");
  input->synthesizePointer(PointerAction::Down, at.x, at.y);
  frame();
  EXPECT_FALSE(Input::isPressTakenByUI());
  input->synthesizePointer(PointerAction::Up, at.x, at.y);
  frame();
  frame();
  EXPECT_EQ(probe->total, 0);
  tap(at);  // a real press still works
  EXPECT_EQ(probe->total, 1);
}

}  // namespace
}  // namespace vt::testing
