// Animator: bool and trigger parameters choosing sprite states, frame timing, scene data.
#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/core/scene_loader.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace vt::testing {
namespace {

// Loads a single object with an Animator from JSON, sets parameters on it and checks the chosen
// state and the sprite that ends up in its SpriteRenderer. Parameter changes take effect when
// frame() next runs, so tests set values, run a frame and then look. load() returns null for
// rejected data, which the bad-data test relies on.
struct AnimatorTest : RenderFixture {
  GameObject* load(const nlohmann::json& components, std::string* error = nullptr) {
    nlohmann::json doc = {{"objects", {{{"name", "Face"}, {"components", components}}}}};
    BuildResult r = buildScene(engine.world(), doc, "animator-test", engine.scenes().prefabs());
    // Copied before the early return, so that a failed load still hands its message to the caller.
    if (error) *error = r.error;
    if (!r.ok()) return nullptr;
    engine.world().commitStaged(r.roots);
    return r.roots.front();
  }
  // The transitions have no "from", so they apply whatever the current state. Their conditions
  // leave one match for each pair of values: both false gives normal, scary alone gives scared,
  // and angry gives angry whether or not scary is set.
  static nlohmann::json faces() {
    return nlohmann::json::parse(R"([
      {"type": "SpriteRenderer"},
      {"type": "Animator",
       "states": [{"name": "normal", "sprite": "test/yellow_frame"},
                  {"name": "scared", "sprite": "test/magenta_frame"},
                  {"name": "angry", "sprite": "test/red_square"}],
       "transitions": [{"to": "scared", "when": {"scary": true, "angry": false}},
                       {"to": "angry", "when": {"angry": true}},
                       {"to": "normal", "when": {"scary": false, "angry": false}}]}
    ])");
  }
  static std::string shown(GameObject& o) { return o.getComponent<SpriteRenderer>()->sprite.name; }
};

TEST_F(AnimatorTest, BoolParametersPickTheFace) {
  GameObject* face = load(faces());
  ASSERT_TRUE(face);
  auto* anim = face->getComponent<Animator>();
  frame();
  EXPECT_EQ(anim->currentState(), "normal");
  EXPECT_EQ(shown(*face), "test/yellow_frame");
  anim->setBool("scary", true);
  frame();
  EXPECT_EQ(shown(*face), "test/magenta_frame");
  // scary is still true here, so this covers the case where angry has to win over it.
  anim->setBool("angry", true);
  frame();
  EXPECT_EQ(anim->currentState(), "angry");
  EXPECT_TRUE(colorNear(pixelAtWorld({0, 0}), kRed));
  // Both are cleared before the next frame; clearing angry alone would lead to scared instead of
  // normal.
  anim->setBool("scary", false);
  anim->setBool("angry", false);
  frame();
  EXPECT_EQ(anim->currentState(), "normal");
}

TEST_F(AnimatorTest, TriggerPlaysAOneShotThenReturns) {
  // The flash state does not loop, which gives it an end for the "afterEnd" transition to wait
  // for. At 10 sprites per second its two sprites last 0.1 s each, or 0.2 s in all.
  GameObject* pad = load(nlohmann::json::parse(R"([
    {"type": "SpriteRenderer"},
    {"type": "Animator",
     "parameters": [{"name": "activate", "type": "trigger"}],
     "states": [{"name": "idle", "sprite": "test/white_square"},
                {"name": "flash", "frames": ["test/yellow_frame", "test/magenta_frame"],
                 "frameRate": 10, "loop": false}],
     "transitions": [{"from": "idle", "to": "flash", "when": {"activate": true}},
                     {"from": "flash", "to": "idle", "afterEnd": true}]}
  ])"));
  ASSERT_TRUE(pad);
  auto* anim = pad->getComponent<Animator>();
  frame();
  EXPECT_EQ(anim->currentState(), "idle");
  anim->setTrigger("activate");
  frame();
  EXPECT_EQ(anim->currentState(), "flash");
  // Taking the transition resets the trigger. If it stayed set, the pad would flash again as soon
  // as it returned to idle.
  EXPECT_FALSE(anim->getBool("activate"));  // used up
  EXPECT_EQ(shown(*pad), "test/yellow_frame");
  for (int i = 0; i < 7; ++i) frame();  // 0.13 s: second frame
  EXPECT_EQ(shown(*pad), "test/magenta_frame");
  for (int i = 0; i < 8; ++i) frame();  // past 0.2 s: back to idle
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(shown(*pad), "test/white_square");
}

TEST_F(AnimatorTest, LoopingFramesFollowTheFrameRateAndSpeed) {
  GameObject& sheep = engine.world().createObject("Sheep");
  sheep.addComponent<SpriteRenderer>();
  auto& anim = sheep.addComponent<Animator>();
  // The states are filled in while the object is inactive, so that the animator starts with them
  // in place when it is activated again.
  sheep.setActive(false);
  anim.states = {{"run", {"test/yellow_frame", "test/magenta_frame", "test/red_square"}, 6, true}};
  sheep.setActive(true);
  std::vector<int> seen;
  for (int i = 0; i < 40; ++i) {
    frame();
    seen.push_back(anim.currentFrame());
  }
  // Ten frames of 1/60 s per sprite at 6 per second, wrapping after three.
  EXPECT_EQ(seen[5], 0);
  EXPECT_EQ(seen[15], 1);
  EXPECT_EQ(seen[25], 2);
  EXPECT_EQ(seen[35], 0);
  anim.speed = 0;
  int held = anim.currentFrame();
  // Twenty frames would normally advance two sprites out of three, so a running animation could
  // not land on the held one by chance.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(anim.currentFrame(), held);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreIgnored) {
  GameObject* face = load(faces());
  ASSERT_TRUE(face);
  auto* anim = face->getComponent<Animator>();
  anim->setBool("nonsense", true);
  // Setting an unknown name must not create the parameter, so it still reads as false.
  EXPECT_FALSE(anim->getBool("nonsense"));
  EXPECT_FALSE(anim->play("nowhere"));
  // play() switches the state directly: no frame has run since loading and the angry parameter was
  // never set.
  EXPECT_TRUE(anim->play("angry"));
  EXPECT_EQ(anim->currentState(), "angry");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsSprite) {
  GameObject* face = load(faces());
  auto* anim = face->getComponent<Animator>();
  frame();
  // The change to angry comes after disabling, so the sprite would turn red if the animator were
  // still evaluating its transitions.
  anim->setEnabled(false);
  anim->setBool("angry", true);
  frame();
  EXPECT_EQ(shown(*face), "test/yellow_frame");
}

TEST_F(AnimatorTest, BadSceneDataIsRejectedWithItsField) {
  struct Case {
    const char* animator;
    const char* expected;
  };
  // Each entry pairs one malformed animator with a part of the message it must produce. A number
  // in "when" is refused even though 1 could pass for true, and a sprite path may not climb out of
  // the art folder.
  const Case cases[] = {
      {R"({"type": "Animator", "states": [{"name": "a"}]})", "shows no sprite"},
      {R"({"type": "Animator", "states": [{"name": "a", "sprite": "x", "fps": 3}]})",
       "unknown key 'fps'"},
      {R"({"type": "Animator", "transitions": [{"from": "a"}]})", "\"to\""},
      {R"({"type": "Animator", "transitions": [{"to": "a", "when": {"p": 1}}]})", "true or false"},
      {R"({"type": "Animator", "parameters": [{"name": "p", "type": "float"}]})", "\"trigger\""},
      {R"({"type": "Animator", "states": [{"name": "a", "sprite": "../../etc/passwd"}]})",
       "leaves the art folder"},
  };
  for (const Case& c : cases) {
    std::string error;
    // json::array makes the one-element component list explicit, since plain braces around a
    // single JSON value can be read as a copy of that value.
    EXPECT_EQ(load(nlohmann::json::array({nlohmann::json::parse(c.animator)}), &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message must also name the object, so that an author can find the bad component in a
    // large scene.
    EXPECT_NE(error.find("Face"), std::string::npos) << error;
  }
}

TEST_F(AnimatorTest, CopiesKeepTheirStatesAndTransitions) {
  GameObject* face = load(faces());
  ASSERT_TRUE(face);
  GameObject* copy = instantiate(*face);
  ASSERT_TRUE(copy);
  auto* anim = copy->getComponent<Animator>();
  ASSERT_EQ(anim->states.size(), 3u);
  ASSERT_EQ(anim->transitions.size(), 3u);
  // Unknown parameters are ignored, so reaching angry below also proves that the copy knows its
  // parameters and not just its states.
  anim->setBool("angry", true);
  frame();
  EXPECT_EQ(anim->currentState(), "angry");
}

}  // namespace
}  // namespace vt::testing
