// Buttons: click bindings through the registry, listeners, press/release rules, looks, and
// presses the UI takes away from world input.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

// A world probe, and a canvas with a 400 × 200 unit button (200 × 100 px) at the centre.
constexpr const char* kButtonScene = R"([
  {"name": "Probe", "components": [{"type": "UiProbe"}, {"type": "WorldTapProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image", "color": "#808080"},
      {"type": "Button", "onClick": [
        {"target": "Probe", "component": "UiProbe", "operation": "Add", "argument": 3},
        {"target": "Probe", "component": "UiProbe", "operation": "Scale", "argument": 2.5},
        {"target": "Probe", "component": "UiProbe", "operation": "Rename", "argument": "menu"},
        {"target": "Probe", "component": "UiProbe", "operation": "Ping"}]}]}]}
])";

// Loads the scene anew for each test and runs one frame before looking anything up. The pointers
// are borrowed from the world: once a test destroys the Probe object, probe and world must not be
// used.
struct ButtonTest : UiFixture {
  ButtonTest() {
    EXPECT_TRUE(load(kButtonScene));
    frame();
    probe = engine.world().find("Probe")->getComponent<UiProbe>();
    world = engine.world().find("Probe")->getComponent<WorldTapProbe>();
    button = engine.world().find("Canvas/Play")->getComponent<Button>();
  }
  // The button covers x 380 to 580 and y 220 to 320 around this point, which leaves the other
  // point well clear of it.
  const Vec2 centre{480, 270};
  const Vec2 outside{100, 100};
  UiProbe* probe = nullptr;
  WorldTapProbe* world = nullptr;
  Button* button = nullptr;
};

// The four bindings cover an integer, a fraction, a string and no argument. Add accumulates, so a
// second click makes 6; a binding that ran twice per click would already show 6 after the first.
TEST_F(ButtonTest, AClickRunsEachBindingWithItsArgument) {
  tap(centre);
  EXPECT_EQ(probe->total, 3);
  EXPECT_FLOAT_EQ(probe->scaled, 2.5f);
  EXPECT_EQ(probe->name, "menu");
  EXPECT_EQ(probe->pings, 1);
  tap(centre);
  EXPECT_EQ(probe->total, 6);
  EXPECT_EQ(probe->pings, 2);
}

TEST_F(ButtonTest, ListenersRunAfterBindings) {
  std::vector<std::string> order;
  // The listener records the total at the moment it runs. Seeing 3 and not 0 proves that the Add
  // binding had already run.
  button->onClick.addListener(
      [&] { order.push_back("listener total=" + std::to_string(probe->total)); });
  tap(centre);
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], "listener total=3");
  button->onClick.removeAllListeners();
  tap(centre);
  EXPECT_EQ(order.size(), 1u);
}

// Who owns a press is decided where it starts and holds until the release, while "over UI" follows
// the pointer. The two therefore disagree once the pointer is dragged away.
TEST_F(ButtonTest, APressOnTheButtonDoesNotReachWorldInput) {
  press(centre);
  EXPECT_TRUE(Input::isPointerOverUI());
  EXPECT_TRUE(Input::isPressTakenByUI());
  moveTo(outside);  // dragging off the button is still the UI's press
  EXPECT_FALSE(Input::isPointerOverUI());
  EXPECT_TRUE(Input::isPressTakenByUI());
  release(outside);
  EXPECT_EQ(world->worldPresses, 0);
  EXPECT_EQ(world->worldReleases, 0);
  EXPECT_EQ(probe->pings, 0);  // released off the button: no click
  // A fresh press outside goes to the world again, so the UI's hold ended with the earlier
  // release.
  tap(outside);
  EXPECT_EQ(world->worldPresses, 1);
  EXPECT_EQ(world->worldReleases, 1);
  EXPECT_FALSE(Input::isPressTakenByUI());
}

// Leaving the button does not cancel the press. What counts is that press and release are both on
// it: the release at x = 530 is inside its right edge at 580, though not where the press began.
TEST_F(ButtonTest, ReleasingBackOverTheButtonClicks) {
  press(centre);
  moveTo(outside);
  moveTo(centre + Vec2{50, 0});
  release(centre + Vec2{50, 0});
  EXPECT_EQ(probe->pings, 1);
}

// The reverse drag: the world took the press, so letting go over the button must not count as a
// click.
TEST_F(ButtonTest, APressThatStartedInTheWorldDoesNotClick) {
  press(outside);
  moveTo(centre);
  release(centre);
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(world->worldPresses, 1);
}

// Two ways to switch a button off, with the same result: no bindings run, and the press still does
// not fall through to the world behind it.
TEST_F(ButtonTest, NonInteractableButtonsTakeThePressButDoNotClick) {
  button->interactable = false;
  tap(centre);
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(world->worldPresses, 0);
  button->interactable = true;
  button->setEnabled(false);
  tap(centre);  // the image still catches the pointer
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(world->worldPresses, 0);
}

// At zero scale there is no area to hit, so the tap at the centre reaches the world like the one
// outside, which makes two world presses. Restoring the scale is enough to make it clickable
// again.
TEST_F(ButtonTest, AButtonScaledToNothingTakesNoPress) {
  button->transform().setLocalScale({0, 0, 1});  // popups grow from zero
  tap(centre);
  tap(outside);
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(world->worldPresses, 2);
  button->transform().setLocalScale({1, 1, 1});
  tap(centre);
  EXPECT_EQ(probe->pings, 1);
}

// #808080 is 128 / 255 = 0.502. Pressed, it becomes 0.502 * 0.78 = 0.392; disabled, it is also
// drawn at half alpha, so over black it reads 0.196.
TEST_F(ButtonTest, PressedAndDisabledLooksTintTheImage) {
  Color grey{0.502f, 0.502f, 0.502f, 1};
  frame();
  EXPECT_TRUE(colorNear(pixel(centre), grey));
  press(centre);
  EXPECT_TRUE(colorNear(pixel(centre), {0.392f, 0.392f, 0.392f, 1}));  // × 0.78
  release(centre);
  EXPECT_TRUE(colorNear(pixel(centre), grey));
  button->interactable = false;
  frame();
  EXPECT_TRUE(
      colorNear(pixel(centre), {0.196f, 0.196f, 0.196f, 1}));  // × 0.78, half alpha on black
  // Fades change the image's own colour, not the look.
  EXPECT_NEAR(engine.world().find("Canvas/Play")->getComponent<Image>()->color.r, grey.r, 1e-3);
}

// The swap replaces the tint and does not add to it: with both, red would be 0.502 * 0.78 = 0.392.
TEST_F(ButtonTest, SpriteSwapShowsThePressedSprite) {
  button->transition = Transition::SpriteSwap;
  button->pressedSprite = "test/red_square";
  press(centre);
  EXPECT_TRUE(colorNear(pixel(centre), {0.502f, 0, 0, 1}));  // red sprite × the grey colour
  release(centre);
  EXPECT_TRUE(colorNear(pixel(centre), {0.502f, 0.502f, 0.502f, 1}));
}

// Runs the bindings with no pointer involved, by calling the button's operation by name with an
// empty argument.
TEST_F(ButtonTest, ClickByOperationForTheDriver) {
  EXPECT_TRUE(engine.world().callOperation(*button, "Click", {}));
  EXPECT_EQ(probe->pings, 1);
}

// The binding's target existed when the scene loaded and is destroyed afterwards, so the failure
// can only appear at click time. The message has to name the button's path, which is what tells a
// scene author where to look.
TEST_F(ButtonTest, ATargetThatIsGoneIsReportedNotFatal) {
  std::vector<std::string> lines;
  LogSink previous =
      setLogSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
  destroy(engine.world().find("Probe"));
  frame();
  tap(centre);
  // Restored before the ASSERT, because the sink refers to the local vector and a failed ASSERT
  // returns at once.
  setLogSink(previous);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("Canvas/Play"), std::string::npos) << lines[0];
}

// Has no scene of its own; each test loads the one it needs.
struct BindingSceneTest : UiFixture {};

// Popup has no components: the name "GameObject" in a binding addresses the object itself. The
// check relies on find not returning an inactive object.
TEST_F(BindingSceneTest, SetActiveBindingSwitchesTheTarget) {
  ASSERT_TRUE(load(R"([
    {"name": "Popup"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Close", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Popup", "component": "GameObject", "operation": "SetActive", "argument": false}]}]}]}
  ])"));
  frame();
  tap({480, 270});
  EXPECT_FALSE(engine.world().find("Popup"));
}

// Bindings are checked while the scene loads, so a mistake is reported before anyone clicks.
TEST_F(BindingSceneTest, BadBindingsRejectTheScene) {
  struct Case {
    const char* binding;
    const char* expected;
  };
  // Each row breaks one thing: an unknown type, no operation, no target, an argument that is an
  // array, a stray key, and a path that leads nowhere.
  const Case cases[] = {
      {R"({"target": "X", "component": "NoSuchType", "operation": "Go"})",
       "unknown component type 'NoSuchType'"},
      {R"({"target": "X", "component": "UiProbe"})", "\"operation\""},
      {R"({"component": "UiProbe", "operation": "Ping"})", "\"target\""},
      {R"({"target": "X", "component": "UiProbe", "operation": "Add", "argument": [1, 2]})",
       "argument"},
      {R"({"target": "X", "component": "UiProbe", "operation": "Add", "args": 1})",
       "unknown key 'args'"},
      {R"({"target": "Missing/Path", "component": "UiProbe", "operation": "Ping"})",
       "Missing/Path"},
  };
  for (const Case& c : cases) {
    // Wraps the binding in a minimal scene where object X with a UiProbe does exist, so that only
    // the binding can be at fault.
    std::string json = std::string(R"([{"name": "X", "components": [{"type": "UiProbe"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [)") +
                       c.binding + "]}]}]";
    std::string error, textError;
    EXPECT_FALSE(load(nlohmann::json::parse(json), &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("onClick"), std::string::npos) << error;
    // The same scene goes through the text loader as well, and both routes must give the same
    // message word for word.
    EXPECT_FALSE(loadText(json, &textError));
    EXPECT_EQ(textError, error) << "a parsed scene file reads as a document does";
  }
}

// The same scene and results as a click in ButtonTest, but loaded from text, so the integer,
// fraction and string arguments must keep their types on that route too.
TEST_F(BindingSceneTest, BindingsFromASceneFileRunWithTheirArguments) {
  ASSERT_TRUE(loadText(kButtonScene));
  frame();
  UiProbe* probe = engine.world().find("Probe")->getComponent<UiProbe>();
  tap({480, 270});
  EXPECT_EQ(probe->total, 3);
  EXPECT_FLOAT_EQ(probe->scaled, 2.5f);
  EXPECT_EQ(probe->name, "menu");
  EXPECT_EQ(probe->pings, 1);
}

// Low spans x 380 to 580 and High x 430 to 530, so 480 hits both and 410 only Low. Cover fills the
// left quarter, x 0 to 240, on the canvas with the higher sorting order. Glass lies over
// everything but is no raycast target; if it were, it would swallow the first two taps.
TEST_F(BindingSceneTest, TheTopmostTargetTakesThePress) {
  ASSERT_TRUE(load(R"([
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Back", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
      {"name": "Low", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "operation": "Add", "argument": 1}]}]},
      {"name": "High", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "operation": "Add", "argument": 10}]}]}]},
    {"name": "Front", "components": [{"type": "Canvas", "sortingOrder": 9}], "children": [
      {"name": "Cover", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.25, 1], "sizeDelta": [0, 0]},
                                       {"type": "Image", "raycastTarget": true}]},
      {"name": "Glass", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                       {"type": "Image", "raycastTarget": false, "color": [1, 1, 1, 0]}]}]}
  ])"));
  frame();
  auto* probe = engine.world().find("Probe")->getComponent<UiProbe>();
  tap({480, 270});  // inside both buttons: the later one in the hierarchy is on top
  EXPECT_EQ(probe->total, 10);
  tap({410, 270});  // only the low one
  EXPECT_EQ(probe->total, 11);
  tap({100, 270});  // the front canvas's cover takes it
  EXPECT_EQ(probe->total, 11);
  EXPECT_TRUE(Input::isPointerOverUI());
}

// The two switches differ in where the tap goes. Without interaction the group still catches it
// and nothing happens; without raycasts it passes through to the world. The counters add up over
// the three taps, so the last one must bring pings to exactly 1.
TEST_F(BindingSceneTest, CanvasGroupsSwitchInteractionAndRaycasts) {
  ASSERT_TRUE(load(R"([
    {"name": "Probe", "components": [{"type": "UiProbe"}, {"type": "WorldTapProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                       {"type": "CanvasGroup"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "operation": "Ping"}]}]}]}]}
  ])"));
  frame();
  auto* group = engine.world().find("Canvas/Group")->getComponent<CanvasGroup>();
  auto* probe = engine.world().find("Probe")->getComponent<UiProbe>();
  auto* world = engine.world().find("Probe")->getComponent<WorldTapProbe>();
  group->interactable = false;
  tap({480, 270});
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(world->worldPresses, 0);
  group->interactable = true;
  group->blocksRaycasts = false;
  tap({480, 270});
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(world->worldPresses, 1);
  group->blocksRaycasts = true;
  tap({480, 270});
  EXPECT_EQ(probe->pings, 1);
}

}  // namespace
}  // namespace vt::testing
