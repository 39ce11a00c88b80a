// Sliders follow a dragged pointer and report changes; toggles flip on click.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/slider_icon.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

// A slider 800 units (400 px) wide at the centre: its track runs x 280..680 px.
constexpr const char* kSliderScene = R"([
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [
      {"type": "RectTransform", "sizeDelta": [800, 60]},
      {"type": "Image", "color": "#202020"},
      {"type": "Slider", "fillRect": "Canvas/Volume/Area/Fill", "handleRect": "Canvas/Volume/Area/Handle",
       "value": 0.5, "onValueChanged": [{"target": "Probe", "component": "UiProbe", "operation": "Scale"}]}],
     "children": [
      {"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                                        {"type": "Image", "color": "#00ff00", "raycastTarget": false}]},
        {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [40, 80]},
                                          {"type": "Image", "color": "#ffffff"}]}]}]}]}
])";

// The scene is loaded and laid out once before each test, so pointer positions given by track()
// meet a slider that already has its place on screen. The two pointers are borrowed from objects
// the world owns and must not be used once those are destroyed.
struct SliderTest : UiFixture {
  SliderTest() {
    EXPECT_TRUE(load(kSliderScene));
    frame();
    slider = engine.world().find("Canvas/Volume")->getComponent<Slider>();
    probe = engine.world().find("Probe")->getComponent<UiProbe>();
  }
  // Maps 0..1 to x 280..680 at mid-height and does not clamp, so tests can aim past the ends: -0.2
  // is x 200 and 1.5 is x 880.
  static Vec2 track(float t) { return {280 + 400 * t, 270}; }
  Slider* slider = nullptr;
  UiProbe* probe = nullptr;
};

// Only the exact minimum shows the off sprite: a value of 0.01 still counts as on, while a drag to
// -0.2 is clamped to 0 and counts as off.
TEST_F(SliderTest, AnIconFollowsTheSliderToItsMinimumAndBack) {
  GameObject& o = engine.world().createObject("Icon");
  auto* icon = &o.addComponent<Image>();
  icon->sprite = "test/white_square";
  auto& follower = o.addComponent<SliderIcon>();
  follower.slider = slider;
  follower.onSprite = "test/white_square";
  follower.offSprite = "test/red_square";
  struct Case {
    float at;  // along the track
    const char* sprite;
  };
  // The order matters: from the second case on, each expects the sprite the one before did not, so
  // a follower that stopped updating would fail. Each drag starts again from the middle of the
  // track.
  for (Case c : {Case{0.5f, "test/white_square"}, Case{-0.2f, "test/red_square"},
                 Case{0.01f, "test/white_square"}, Case{0, "test/red_square"}}) {
    SCOPED_TRACE(c.at);
    press(track(0.5f));
    moveTo(track(c.at));
    release(track(c.at));
    EXPECT_EQ(icon->sprite.name, c.sprite);
  }
}

// The scene binds onValueChanged to the probe and sets the value to 0.5, so a notification during
// loading would have left 0.5 in the probe instead of 0.
TEST_F(SliderTest, SceneValueIsSetWithoutNotifying) {
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(probe->scaled, 0);
}

// A press moves the value straight to the pointer, without a drag first. Exactly three reports are
// expected: 0.75, 0.25 and the clamped 1. The release at the same spot leaves the value at 1 and
// adds none, and neither does the move that follows it.
TEST_F(SliderTest, DraggingSetsTheValueAndReportsIt) {
  std::vector<float> heard;
  slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });
  press(track(0.75f));
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
  EXPECT_NEAR(probe->scaled, 0.75f, 0.01f);  // the binding got the slider's value
  moveTo(track(0.25f));
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  moveTo(track(1.5f));  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 1);
  release(track(1.5f));
  moveTo(track(0));  // released: no longer dragging
  EXPECT_FLOAT_EQ(slider->value(), 1);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(heard.back(), 1);
  EXPECT_TRUE(Input::isPressTakenByUI() || !Input::getMouseButton(0));
}

// At 0.25 the fill should end at x 380. The samples at x 320 and x 440 lie on either side of that
// edge and clear of the 20 px wide handle. The bar itself reaches only up to y 285, so white at y
// 288 must come from the handle.
TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->setValue(0.25f);
  frame();
  Color green{0, 1, 0, 1};
  EXPECT_TRUE(colorNear(pixel(track(0.1f) + Vec2{0, -10}), green));
  EXPECT_FALSE(colorNear(pixel(track(0.4f) + Vec2{0, -10}), green));
  EXPECT_TRUE(colorNear(pixel(track(0.25f) + Vec2{0, 18}), kWhite));  // the handle pokes out
  preview("slider");
}

// The pointer's fraction is mapped to the range and then rounded: 0.33 of 0..10 is 3.3, which
// becomes 3. Right to left mirrors the fraction first, so 0.2 along the track counts as 0.8 and
// gives 8. Values set from code are clamped as well, so -4 ends at the minimum.
TEST_F(SliderTest, WholeNumbersRangeAndDirection) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  press(track(0.33f));
  EXPECT_FLOAT_EQ(slider->value(), 3);
  release(track(0.33f));
  slider->direction = SliderDirection::RightToLeft;
  press(track(0.2f));
  EXPECT_FLOAT_EQ(slider->value(), 8);
  release(track(0.2f));
  slider->setValue(-4);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

// The first call repeats the scene's 0.5 and the second changes the value silently, so neither
// reaches the listener. Only the last one, a real change through setValue, does.
TEST_F(SliderTest, UnchangedValuesDoNotNotify) {
  int calls = 0;
  slider->onValueChanged.addListener([&](float) { ++calls; });
  slider->setValue(0.5f);
  slider->setValueWithoutNotify(0.9f);
  EXPECT_EQ(calls, 0);
  slider->setValue(0.1f);
  EXPECT_EQ(calls, 1);
}

using ToggleTest = UiFixture;

// The check mark covers the centre, where the taps land, but is not a raycast target, so they
// reach the toggle behind it. The green pixel there tells whether the mark is drawn. The listener
// is added after loading, so it hears just the two clicks: off, then on.
TEST_F(ToggleTest, ClickFlipsAndShowsTheCheckMark) {
  ASSERT_TRUE(load(R"([
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Music", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image", "color": "#202020"},
                                       {"type": "Toggle", "checkGraphic": "Canvas/Music/Check", "isOn": true}],
       "children": [{"name": "Check", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                                     {"type": "Image", "color": "#00ff00", "raycastTarget": false}]}]}]}
  ])"));
  frame();
  auto* toggle = engine.world().find("Canvas/Music")->getComponent<Toggle>();
  std::vector<bool> heard;
  toggle->onValueChanged.addListener([&](bool on) { heard.push_back(on); });
  EXPECT_TRUE(colorNear(pixel({480, 270}), kGreen));
  tap({480, 270});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(colorNear(pixel({480, 270}), kGreen));
  tap({480, 270});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace vt::testing
