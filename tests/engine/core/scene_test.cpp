// Scene loads: when the switch happens, background progress, survivors and refused scenes.

#include <gtest/gtest.h>

#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Runs scene loads through whole engine frames and checks the lifecycle lines they leave in a
// shared journal. The fixture starts with scene "first" running and the journal emptied, so a test
// asks for a load, steps frames with tick, then looks at the journal, the active scene name and
// the objects in the world. A load takes effect in a tick and not in the call that asks for it, so
// the order of request, tick and check matters. Reading the journal also empties it, which lets a
// loop tell this frame's lines from older ones.
class SceneLoadRecorder : public EngineSystem {
 public:
  void onSceneLoaded(Engine&, const std::string& scene) override { note("loaded " + scene); }
};

class SceneTest : public CoreTest {
 public:
  SceneTest() {
    engine->addSystem(std::make_unique<SceneLoadRecorder>());
    EXPECT_TRUE(scenes().loadScene("first"));
    tick(2);  // switched, then started
    // Throws away the lines of the setup frames, so that tests comparing the whole journal start
    // from nothing.
    takeJournal();
  }
  // The path must name a live object with a Recorder. The reference belongs to that component, so
  // it must not be used once a switch has destroyed the object.
  Recorder& recorderOf(const std::string& path) {
    GameObject* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<Recorder>();
  }
  // Matches a whole line and ignores its place, for tests where other lines may surround it. Tests
  // that care about order compare the full list instead.
  bool contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(SceneTest, PlainLoadSwitchesAtTheEndOfTheFrame) {
  EXPECT_EQ(scenes().activeSceneName(), "first");
  // The hook asks for the load in the middle of a frame. Its two notes land right after "Update
  // Level" and show that neither the objects nor the active name have changed by then.
  recorderOf("Level").onUpdate = [this](Recorder&) {
    EXPECT_TRUE(scenes().loadScene("second"));
    note(find("Arena") ? "Arena visible" : "Arena not yet");
    note("active " + scenes().activeSceneName());
  };
  tick();
  // Hud and Keeper still get their Update and LateUpdate after the request. The old scene leaves
  // in the reverse of its update order, and the scene-loaded call comes only after the new objects
  // are awake and enabled.
  EXPECT_EQ(takeJournal(),
            (Lines{"FixedUpdate Level", "FixedUpdate Hud", "FixedUpdate Keeper", "Update Level",
                   "Arena not yet", "active first", "Update Hud", "Update Keeper",
                   "LateUpdate Level", "LateUpdate Hud", "LateUpdate Keeper",
                   // the switch: the old scene leaves, children first, then the new one wakes
                   "OnDisable Keeper", "OnDestroy Keeper", "OnDisable Hud", "OnDestroy Hud",
                   "OnDisable Level", "OnDestroy Level", "Awake Arena", "OnEnable Arena",
                   "loaded second"}));
  EXPECT_EQ(scenes().activeSceneName(), "second");
  tick();
  // Start is held back to the frame after the switch, where it runs before the first FixedUpdate.
  EXPECT_EQ(takeJournal(),
            (Lines{"Start Arena", "FixedUpdate Arena", "Update Arena", "LateUpdate Arena"}));
}

// A system that says when a staged scene is ready, as the renderer does for its sprites.
class GateSystem : public EngineSystem {
 public:
  void onSceneStaged(Engine&, const std::vector<GameObject*>&, bool background) override {
    stagedInBackground.push_back(background);
  }
  // While this is false a waiting load stays staged. The tests flip the flag to choose the frame
  // of the switch.
  bool sceneStagedReady(Engine&) override { return ready; }
  bool ready = false;
  std::vector<bool> stagedInBackground;
};

TEST_F(SceneTest, WaitingPlainLoadKeepsTheOldSceneUntilReady) {
  auto& gate = engine->addSystem(std::make_unique<GateSystem>());
  scenes().plainLoadsWaitUntilReady = true;
  // True means the request was accepted, not that the scene has switched: the gate is still shut
  // here.
  EXPECT_TRUE(scenes().loadScene("second"));
  // Staging has already happened when loadScene returns, before any tick. A plain load that may
  // wait is staged as a background one.
  EXPECT_EQ(gate.stagedInBackground, std::vector<bool>{true});
  tick(3);
  EXPECT_EQ(scenes().activeSceneName(), "first");
  EXPECT_NE(find("Level"), nullptr);  // the old scene still runs
  EXPECT_TRUE(contains(takeJournal(), "Update Level"));
  gate.ready = true;
  // The scene was prepared while it waited, so one frame after the gate opens is enough.
  tick();
  EXPECT_EQ(scenes().activeSceneName(), "second");
  EXPECT_TRUE(contains(takeJournal(), "Awake Arena"));

  // Off (headless, repeatable runs): the switch ends the frame whatever the gate says.
  scenes().plainLoadsWaitUntilReady = false;
  gate.ready = false;
  EXPECT_TRUE(scenes().loadScene("first"));
  // With waiting off, the same kind of call is staged as not in the background, and the shut gate
  // cannot hold it.
  EXPECT_EQ(gate.stagedInBackground, (std::vector<bool>{true, false}));
  tick();
  EXPECT_EQ(scenes().activeSceneName(), "first");
}

TEST_F(SceneTest, BackgroundLoadReportsProgressThenSwitches) {
  AsyncLoadPtr op = scenes().loadSceneAsync("second");
  std::vector<float> progress{op->progress()};
  // The cap of 10 keeps a load that never finishes from hanging the test; the comparison below
  // then fails.
  while (!op->isDone() && progress.size() < 10) {
    tick();
    progress.push_back(op->progress());
    if (!op->isDone()) {
      // Emptying the journal on each pass means "Update Level" must come from this very frame.
      Lines lines = takeJournal();
      EXPECT_TRUE(contains(lines, "Update Level"));  // the current scene keeps running
      EXPECT_EQ(find("Arena"), nullptr);
    }
  }
  // The first 0 is taken before any tick. Four ticks follow: 0.3, 0.6 and 0.9 as the work
  // advances, then 1 in the frame that switches.
  EXPECT_EQ(progress, (std::vector<float>{0, 0.3f, 0.6f, 0.9f, 1}));
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(scenes().activeSceneName(), "second");
  EXPECT_NE(find("Arena"), nullptr);
  EXPECT_EQ(find("Level"), nullptr);
}

// A generated scene of many objects (a chain of children under each root, references between
// them) built with a budget of nothing: one object per frame.
nlohmann::json bigScene(int roots, int depth, bool badLast) {
  nlohmann::json objects = nlohmann::json::array();
  for (int r = 0; r < roots; ++r) {
    nlohmann::json leaf = {{"name", "Leaf"}, {"id", "leaf" + std::to_string(r)}};
    // Each pass wraps what was built so far in a new parent, so the highest number ends up
    // outermost. A depth of 3 gives Root/Link2/Link1/Link0/Leaf.
    for (int d = 0; d < depth; ++d)
      leaf = {{"name", "Link" + std::to_string(d)}, {"children", nlohmann::json::array({leaf})}};
    objects.push_back(
        {{"name", "Root" + std::to_string(r)},
         {"components", {{{"type", "Recorder"}, {"label", "root " + std::to_string(r)}}}},
         {"children", nlohmann::json::array({leaf})}});
  }
  objects.push_back(
      {{"name", "Pointer"}, {"components", {{{"type", "Linker"}, {"target", "#leaf0"}}}}});
  // Only the very last object is spoiled, so a sliced build has sound objects to work through
  // before it.
  if (badLast) objects.back()["components"][0]["target"] = "#nowhere";
  return {{"objects", objects}};
}

TEST_F(SceneTest, BackgroundBuildIsSlicedOverFramesInFileOrder) {
  scenes().registerScene("big", [] { return bigScene(4, 3, false); });
  // A budget of zero makes the number of frames exact, whatever the speed of the machine.
  scenes().backgroundBudget = {};
  AsyncLoadPtr op = scenes().loadSceneAsync("big");
  std::vector<float> progress;
  // Taken after the request but before the first tick, so it counts the old scene alone.
  size_t liveBefore = world().liveObjectCount();
  while (!op->isDone() && progress.size() < 100) {
    tick();
    progress.push_back(op->progress());
    if (!op->isDone()) {
      EXPECT_TRUE(contains(takeJournal(), "Update Level")) << "frame " << progress.size();
      EXPECT_EQ(world().liveObjectCount(), liveBefore) << "staged objects stay out of sight";
    }
  }
  ASSERT_TRUE(op->isDone()) << op->error();
  // 4 roots × (root + 3 links + leaf) + the pointer: 21 objects, one a frame, after read and
  // parse; then the hand-over frame.
  EXPECT_EQ(progress.size(), 2u + 21u + 1u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Ticks 0 and 1 read and parse. Tick 2 builds the first of 21 objects, which earns 1/21 of the
  // step from 0.6 to 0.9, about 0.614.
  EXPECT_FLOAT_EQ(progress[2], 0.6f + 0.3f / 21);
  // The last object brings progress to 0.9; the remaining tenth belongs to the hand-over frame.
  EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
  // Hierarchy and references come out as a one-go load makes them.
  EXPECT_NE(find("Root3/Link2/Link1/Link0/Leaf"), nullptr);
  std::vector<std::string> roots;
  for (Transform* t : world().rootTransforms()) roots.push_back(t->gameObject().name());
  EXPECT_EQ(roots, (Lines{"Root0", "Root1", "Root2", "Root3", "Pointer"}));
  // The "#leaf0" id must resolve to the leaf of the new scene's first root, though the two were
  // built many frames apart.
  EXPECT_EQ(find("Pointer")->getComponent<Linker>()->target.get(),
            find("Root0/Link2/Link1/Link0/Leaf"));
}

TEST_F(SceneTest, BackgroundBuildRefusedLateLeavesNothingBehind) {
  scenes().registerScene("broken", [] { return bigScene(3, 2, true); });
  scenes().backgroundBudget = {};
  size_t liveBefore = world().liveObjectCount();
  AsyncLoadPtr op = scenes().loadSceneAsync("broken");
  // The scene has 3 × (root + 2 links + leaf) + the pointer, 13 objects. With read and parse that
  // is about 15 frames, so 30 leave room to spare.
  tick(30);
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("dangling reference '#nowhere'"), std::string::npos) << op->error();
  EXPECT_EQ(scenes().activeSceneName(), "first");
  tick();
  EXPECT_TRUE(contains(takeJournal(), "Update Level"));
  EXPECT_EQ(world().liveObjectCount(), liveBefore);
  // The live count leaves staged objects out even during a build, so it alone would not show
  // leftovers. The full object list is compared too.
  EXPECT_EQ(world().allObjects().size(), liveBefore);
}

// A chain nested past the cap is refused whether it is built at once or over frames.
TEST_F(SceneTest, NestingCapHoldsForPlainAndBackgroundBuilds) {
  scenes().registerScene("deep", [] {
    nlohmann::json leaf = {{"name", "Leaf"}};
    // Two hundred links around the leaf make a chain of 201 levels.
    for (int i = 0; i < 200; ++i) leaf = {{"name", "Link"}, {"children", {leaf}}};
    return nlohmann::json{{"objects", {leaf}}};
  });
  scenes().backgroundBudget = {};
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "plain");
    std::string error;
    if (background) {
      AsyncLoadPtr op = scenes().loadSceneAsync("deep");
      // At one object a frame the chain could need over 200 frames, so 400 let the build reach its
      // refusal wherever the cap lies.
      tick(400);
      EXPECT_TRUE(op->failed());
      error = op->error();
    } else {
      // A plain load is refused inside the call and leaves its reason in lastError. The background
      // load above is accepted first and reports through its own handle.
      EXPECT_FALSE(scenes().loadScene("deep"));
      error = scenes().lastError();
    }
    EXPECT_NE(error.find("nest deeper than"), std::string::npos) << error;
    tick();
    EXPECT_EQ(scenes().activeSceneName(), "first");
  }
}

TEST_F(SceneTest, HeldActivationWaitsAtNineTenths) {
  AsyncLoadPtr op = scenes().loadSceneAsync("second");
  op->allowSceneActivation = false;
  // An unheld load of this scene finishes in four frames, so eight show that it is really being
  // held.
  tick(8);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(scenes().activeSceneName(), "first");
  EXPECT_EQ(find("Arena"), nullptr);
  EXPECT_FALSE(contains(takeJournal(), "Awake Arena"));  // prepared, but nothing of it ran

  op->allowSceneActivation = true;
  // Everything but the switch is already done, so releasing the hold costs a single frame.
  tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(scenes().activeSceneName(), "second");
}

TEST_F(SceneTest, SurvivorsOutliveLoads) {
  // These references turn false once their object is destroyed, which lets the test follow objects
  // across a switch without touching freed ones.
  ObjectRef keeper = find("Keeper");
  ObjectRef hud = find("Level/Hud");
  dontDestroyOnLoad(keeper.get());
  dontDestroyOnLoad(hud.get());  // a child survives too, moved to the root first
  EXPECT_EQ(hud->transform().parent(), nullptr);
  // An unmarked object for comparison: it must go with its scene.
  ObjectRef level = find("Level");
  scenes().loadScene("second");
  tick();
  EXPECT_FALSE(level);
  ASSERT_TRUE(keeper);
  ASSERT_TRUE(hud);
  EXPECT_TRUE(keeper->survivesSceneLoad());
  // Loading "first" again builds a fresh Keeper and Hud beside the two that survived.
  scenes().loadScene("first");
  tick();
  // Drops the lines of the earlier frames, so the count below covers exactly one frame.
  takeJournal();
  tick();
  Lines lines = takeJournal();
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world().findGameObjectsWithTag("Hud").size(), 2u);  // the survivor and the new one
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Update Keeper"), 2);  // old and new
}

TEST_F(SceneTest, SingleInstanceKeepsTheFirst) {
  scenes().loadScene("single");
  tick();
  EXPECT_TRUE(contains(takeJournal(), "Instance Manager"));
  Ref<SingletonProbe> first = SingletonProbe::instance;
  ASSERT_TRUE(first);
  // Scenery has no protection, so it shows that the second load really replaced the scene and was
  // not skipped because the name is the same.
  ObjectRef oldScenery = find("Scenery");

  scenes().loadScene("single");
  tick();
  Lines lines = takeJournal();
  EXPECT_TRUE(contains(lines, "Duplicate Manager"));
  EXPECT_FALSE(contains(lines, "Instance Manager"));
  // The duplicate is gone by the end of the switching frame, and the instance from the first load
  // is still the registered one.
  EXPECT_EQ(world().findObjectsOfType<SingletonProbe>(),
            (std::vector<SingletonProbe*>{first.get()}));
  EXPECT_EQ(SingletonProbe::instance, first);
  EXPECT_FALSE(oldScenery);
  EXPECT_NE(find("Scenery"), nullptr);
}

TEST_F(SceneTest, RefusedScenesLeaveTheCurrentOneRunning) {
  size_t before = world().liveObjectCount();
  EXPECT_FALSE(scenes().loadScene("missing"));
  EXPECT_NE(scenes().lastError().find("no such scene"), std::string::npos);
  // A name with path parts is refused for its form, with a different message from a scene that
  // does not exist.
  EXPECT_FALSE(scenes().loadScene("../first"));
  EXPECT_NE(scenes().lastError().find("not a valid scene name"), std::string::npos);

  AsyncLoadPtr op = scenes().loadSceneAsync("broken");
  tick(5);
  EXPECT_TRUE(op->failed());
  // A failed load does not count as done, so code that waits for a load has to look at both flags.
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(op->error().find("scenes/broken.json: Late: unknown component type"), std::string::npos)
      << op->error();
  EXPECT_EQ(scenes().lastError(), op->error());
  Lines lines = takeJournal();
  // The error names Late, yet no other object of the refused scene may wake either.
  EXPECT_FALSE(contains(lines, "Awake Early"));
  EXPECT_TRUE(contains(lines, "Update Level"));
  EXPECT_EQ(scenes().activeSceneName(), "first");
  EXPECT_EQ(world().liveObjectCount(), before);
  // One report for each refusal: the missing scene, the bad name and the broken file.
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SceneTest, ObjectsDestroyedInTheFrameOfASwitchLeaveOnce) {
  recorderOf("Level").onUpdate = [this](Recorder& self) {
    self.onUpdate = nullptr;
    // Hud is now due to leave twice in this frame, by its own destruction and with its scene.
    // OnDestroy must still run once.
    destroy(find("Level/Hud"));
    scenes().loadScene("second");
  };
  tick();
  Lines lines = takeJournal();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnDestroy Hud"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnDestroy Level"), 1);
  // Only Arena is left, the single object of "second".
  EXPECT_EQ(world().liveObjectCount(), 1u);
}

TEST_F(SceneTest, LaterLoadReplacesAnEarlierPendingOne) {
  scenes().loadScene("second");
  // Both requests fall between two ticks, so the later one wins and the first scene never wakes.
  scenes().loadScene("single");
  tick();
  EXPECT_EQ(scenes().activeSceneName(), "single");
  EXPECT_EQ(find("Arena"), nullptr);
  EXPECT_FALSE(contains(takeJournal(), "Awake Arena"));
}

}  // namespace
}  // namespace vt::test
