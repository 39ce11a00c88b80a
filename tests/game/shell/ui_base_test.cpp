// Panel animation in a fixture scene: each group flies in from its side with its stagger,
// fades and grows, flies out and hides the panel after the groups' times and 0.2 s.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/render/register_types.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_types.h"
#include "src/shell/register_types.h"
#include "src/shell/ui_base.h"

namespace vt {
namespace {

// Opens and closes panels from a fixture scene and compares positions, opacity and scale at chosen
// moments of the animation. Activating the panel starts the opening by itself, while closing goes
// through TweenOutAllElements, which hides the panel some time later. Time passes in ticks of 1/60
// s, so run turns seconds into frames. The last test does without the fixture and builds small
// scenes in code to check how a group's settings are read and refused.
constexpr double kStep = 1.0 / 60;

class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    registerUiTypes();
    registerShellTypes();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // scene that did not load.
    ASSERT_TRUE(engine_.scenes().loadScene("Panels")) << engine_.scenes().lastError();
    engine_.tick(kStep);
  }
  void TearDown() override { Time::setTimeScale(1); }

  void run(double seconds) {
    // Rounds to the nearest frame: 0.15 s is 9 frames even if the division lands slightly below 9.
    for (int i = 0, n = int(seconds / kStep + 0.5); i < n; ++i) engine_.tick(kStep);
  }
  GameObject& object(const char* path) {
    // The true argument lets inactive objects be found too; the panel is looked up while it is
    // closed.
    GameObject* o = engine_.world().findPath(path, true);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  Vec2 placed(const char* name) {
    return object((std::string("Canvas/Panel/") + name).c_str())
        .getComponent<RectTransform>()
        ->anchoredPosition;
  }
  float alpha(const char* name) {
    return object((std::string("Canvas/Panel/") + name).c_str()).getComponent<Image>()->color.a;
  }
  UIBase& panel() { return *object("Canvas/Panel").getComponent<UIBase>(); }
  // The start positions and opacities are set before setActive returns, so tests can check them
  // without a tick in between.
  void open() { object("Canvas/Panel").setActive(true); }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_FIXTURE_DIR "/shell"}};
};

// Half a unit per axis is small against flights of 250 to 500 units, yet leaves room for rounding
// at the end of a tween.
void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.5f) << what;
  EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

TEST_F(Panels, GroupsFlyInFromTheirSidesWithTheirStagger) {
  open();
  // The start is home plus the group's offset: Top0 begins at 200 + 500 = 700, Right at 300 + 250
  // = 550, Left at -300 - 500 = -800.
  struct Case {
    const char* name;
    Vec2 start, home;
  };
  // Top moves 500 down, bottom 300 up, left 500 right (default distance), right 250 left.
  for (Case c : {Case{"Top0", {-100, 700}, {-100, 200}}, Case{"Top1", {100, 700}, {100, 200}},
                 Case{"Bottom", {0, -500}, {0, -200}}, Case{"Left", {-800, 0}, {-300, 0}},
                 Case{"Right", {550, 0}, {300, 0}}})
    expectNear(placed(c.name), c.start, c.name);

  // Top0 waits Delay 0.1 s, Top1 0.1 + 0.2 s: at 0.25 s the first is moving, the second not.
  run(0.25);
  // Top0 is 0.15 s into its 0.4 s flight and must have left 700 by more than 10 units.
  EXPECT_LT(placed("Top0").y, 690);
  expectNear(placed("Top1"), {100, 700}, "Top1 still waits");
  run(0.5);  // 0.75 s: Top1 ends at 0.1 + 0.2 + 0.4 = 0.7 s
  // Only home is compared here, so the start values are left empty.
  for (Case c :
       {Case{"Top0", {}, {-100, 200}}, Case{"Top1", {}, {100, 200}}, Case{"Bottom", {}, {0, -200}},
        Case{"Left", {}, {-300, 0}}, Case{"Right", {}, {300, 0}}})
    expectNear(placed(c.name), c.home, c.name);
}

TEST_F(Panels, FadingFollowsTheGroupAndThePanelSwitches) {
  open();
  // A fading group starts clear; the bottom group does not fade and keeps its colour.
  EXPECT_FLOAT_EQ(alpha("Top0"), 0);
  EXPECT_FLOAT_EQ(alpha("Fade"), 0);
  EXPECT_FLOAT_EQ(alpha("Bottom"), 0.8f);
  run(1.0);
  // Each picture comes back to its own opacity.
  for (const char* name : {"Top0", "Top1", "Left", "Right", "Fade"})
    EXPECT_NEAR(alpha(name), 0.8f, 1e-3) << name;

  panel().TweenOutAllElements();
  // Past the fade group's 0.6 s but well before the panel hides, so the opacities are those the
  // closing tweens left.
  run(0.7);
  EXPECT_NEAR(alpha("Fade"), 0, 1e-3);
  EXPECT_NEAR(alpha("Bottom"), 0.8f, 1e-3);

  // With the panel's own needFade off nothing fades.
  object("Canvas/Panel").setActive(false);
  // Changed while the panel is hidden, since opening reads it. Opening then neither clears nor
  // restores opacity, and Top0 keeps the 0 from the close.
  panel().needFade = false;
  open();
  EXPECT_NEAR(alpha("Top0"), 0, 1e-3) << "left as the close made it";
}

TEST_F(Panels, ScaleGroupGrowsAndLoopsPunchOnlyWhenAsked) {
  open();
  GameObject& grow = object("Canvas/Panel/Grow");
  EXPECT_FLOAT_EQ(grow.transform().localScale().x, 0);
  // Two looks at one growth: at 0.3 s the object has visibly grown, at 0.6 s it has settled at
  // full size.
  run(0.3);
  float midway = grow.transform().localScale().x;
  EXPECT_GT(midway, 0.1f);
  run(0.3);
  EXPECT_NEAR(grow.transform().localScale().x, 1, 1e-3);

  panel().ScaleLoopObjects();
  run(0.25);
  EXPECT_GT(std::abs(grow.transform().localScale().x - 1), 0.01f) << "the punch loop runs";
  panel().StopScaleLoopObjects();
  // Stopping ends the tween at once, without a tick. It also makes the next check meaningful: a
  // tween found there could only come from the second call.
  EXPECT_FALSE(Tween::isTweening(grow));
  // With this flag off, ScaleLoopObjects starts nothing.
  panel().IsScaleAnim = false;
  panel().ScaleLoopObjects();
  EXPECT_FALSE(Tween::isTweening(grow));
}

TEST_F(Panels, ClosingMovesOutThenHidesAndPutsElementsBack) {
  open();
  run(1.0);
  panel().TweenOutAllElements();
  // top 0.4 + bottom 0.5 + left 0.4 + right 0.3 + fade 0.6, then 0.2 s
  EXPECT_NEAR(panel().closingSeconds(), 2.4f, 1e-4);
  run(0.6);
  expectNear(placed("Top0"), {-100, 700}, "top leaves upwards");
  expectNear(placed("Left"), {-800, 0}, "left leaves to the left");
  EXPECT_TRUE(object("Canvas/Panel").activeSelf());
  // 0.6 + 1.9 = 2.5 s, just past the 2.4 s after which the panel hides.
  run(1.9);
  EXPECT_FALSE(object("Canvas/Panel").activeSelf());
  // The sum of both coordinates tells home from away: at home it is 200 to 300, flown out it is
  // 500 (Bottom) to 800, so 400 lies between.
  for (const char* name : {"Top0", "Bottom", "Left", "Right"})
    EXPECT_LT(std::abs(placed(name).y) + std::abs(placed(name).x), 400) << name << " is home";
  expectNear(placed("Right"), {300, 0}, "Right");
}

// At 0.2 s Top1 still waits at its start and the others are in flight. Home must therefore not be
// taken from where an element happens to be when the close begins, or the next opening would end
// in the wrong place.
TEST_F(Panels, PanelClosedWhileOpeningComesBackHome) {
  open();
  run(0.2);
  panel().TweenOutAllElements();
  run(3);
  ASSERT_FALSE(object("Canvas/Panel").activeSelf());
  open();
  run(1.0);
  expectNear(placed("Top1"), {100, 200}, "Top1");
  expectNear(placed("Bottom"), {0, -200}, "Bottom");
}

TEST_F(Panels, EmptyPanelHidesAfterAFifthOfASecond) {
  GameObject& empty = object("Canvas/EmptyPanel");
  empty.setActive(true);
  UIBase& ui = *empty.getComponent<UIBase>();
  ui.TweenOutAllElements();
  // With no groups to add up, only the fixed 0.2 s remain.
  EXPECT_FLOAT_EQ(ui.closingSeconds(), 0.2f);
  run(0.15);
  EXPECT_TRUE(empty.activeSelf());
  run(0.1);
  EXPECT_FALSE(empty.activeSelf());
}

TEST_F(Panels, OpeningResetsTheGameSpeedAndAnimatesWhilePaused) {
  Time::setTimeScale(0);
  // The reset of the game speed hangs on this flag: with it off, opening leaves the scale at 0;
  // with it on, opening sets it to 1.
  panel().needBtnOpenSound = false;
  open();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  run(1.0);
  expectNear(placed("Top0"), {-100, 200}, "real-time tweens run in a paused game");
  // The panel has to be inactive first, because only a change to active opens it again.
  object("Canvas/Panel").setActive(false);
  panel().needBtnOpenSound = true;
  open();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST(UiElementSetField, ReadsDefaultsAndRefusesUnknownKeys) {
  registerRenderTypes();
  registerUiTypes();
  registerShellTypes();
  Engine engine;
  // Generated scenes arrive as documents, scene files as parsed texts: both read alike.
  for (bool fromText : {false, true}) {
    SCOPED_TRACE(fromText ? "parsed text" : "document");
    // Pastes the given JSON as the topElements value of a single object P, so a case can also pass
    // something that is not a group at all.
    auto build = [&](const char* group) {
      std::string scene = std::string(R"({"objects": [{"name": "P",
                          "components": [{"type": "UIBase", "topElements": )") +
                          group + "}]}]}";
      if (!fromText)
        return buildScene(engine.world(), nlohmann::json::parse(scene), "panel.json",
                          engine.scenes().prefabs());
      JsonText text;
      std::string problem;
      EXPECT_TRUE(text.parse(scene, problem)) << problem;
      return buildScene(engine.world(), text, "panel.json", engine.scenes().prefabs());
    };
    // A misspelt key is refused, not skipped, and the message names the object, the component and
    // the field.
    BuildResult bad = build(R"({"elements": [], "distanse": 3})");
    EXPECT_NE(bad.error.find("P: UIBase.topElements: unknown key 'distanse'"), std::string::npos)
        << bad.error;
    BuildResult badValue = build(R"({"elements": [], "time": "slow"})");
    EXPECT_NE(badValue.error.find("P: UIBase.topElements: expected a number, got string"),
              std::string::npos)
        << badValue.error;
    BuildResult notGroup = build("[]");
    EXPECT_NE(notGroup.error.find("P: UIBase.topElements: expected a group object"),
              std::string::npos)
        << notGroup.error;
    // Every setting differs from its default, so a value that was not read would show. The "//
    // note" key passes as a remark although unknown keys are refused.
    BuildResult set = build(
        R"({"elements": ["P", null], "distance": 80, "time": 1.5, "Delay": 0.25,
            "elementsDelay": 0.5, "needFade": false, "// note": 1})");
    ASSERT_TRUE(set.ok()) << set.error;
    const UiElementSet& group = set.roots.front()->getComponent<UIBase>()->topElements;
    // The null entry keeps its place in the list. Dropping it would shift the later elements and
    // with them their stagger.
    ASSERT_EQ(group.elements.size(), 2u);
    // The name resolves to the object being built, here the root that carries the component.
    EXPECT_EQ(group.elements[0].get(), set.roots.front());
    EXPECT_EQ(group.elements[1].get(), nullptr);
    EXPECT_FLOAT_EQ(group.distance, 80);
    EXPECT_FLOAT_EQ(group.time, 1.5f);
    // Delay plus index times elementsDelay: 0.25 + 1 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(group.delayOf(1), 0.75f);
    EXPECT_FALSE(group.needFade);
    // The built roots are discarded by hand, so the next build, which uses the name P again,
    // starts without them.
    engine.world().discardStaged(set.roots);
    BuildResult ok = build(R"({"elements": []})");
    ASSERT_TRUE(ok.ok()) << ok.error;
    UIBase& ui = *ok.roots.front()->getComponent<UIBase>();
    // The values a group has when its JSON gives only the elements; scene files may rely on them
    // by leaving keys out.
    EXPECT_FLOAT_EQ(ui.topElements.distance, 500);
    EXPECT_FLOAT_EQ(ui.topElements.time, 0.4f);
    EXPECT_FLOAT_EQ(ui.topElements.elementsDelay, 0.01f);
    EXPECT_TRUE(ui.topElements.needFade);
    EXPECT_EQ(ui.momentEaseIn, Ease::OutBack);
    EXPECT_EQ(ui.momentEaseOut, Ease::OutBounce);
    EXPECT_FLOAT_EQ(ui.outDelay, 0.1f);
    engine.world().discardStaged(ok.roots);
  }
}

}  // namespace
}  // namespace vt
