// Hook order within a frame, activation cascades and which components are ticked.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Writes to the same journal as the Recorder components, so a single list shows how system hooks
// and component hooks interleave.
class RecordingSystem : public EngineSystem {
 public:
  void onFrameStart(Engine&) override { note("system FrameStart"); }
  void onPhysicsStep(Engine&, float) override { note("system PhysicsStep"); }
  void onUpdate(Engine&) override { note("system Update"); }
  void onLateUpdate(Engine&) override { note("system LateUpdate"); }
  void onSceneLoaded(Engine&, const std::string& scene) override { note("system Loaded " + scene); }
  void onFrameEnd(Engine&) override { note("system FrameEnd"); }
  void onRender(Engine&) override { note("system Render"); }
};

// The line is taken by value because it has to outlive the suspension. A reference to the caller's
// temporary would dangle by the time the coroutine resumes.
Co noteNextFrame(std::string line) {
  co_await NextFrame{};
  note(std::move(line));
}

// The note comes before the destroy, so in the journal this line precedes the OnDisable and
// OnDestroy of the doomed object.
Co atEndOfFrame(std::string line, ObjectRef doomed) {
  co_await EndOfFrame{};
  note(std::move(line));
  destroy(doomed.get());
}

// Has no end of its own and runs until it is stopped from outside. The line is copied on each
// round, since moving it would leave nothing dependable for the next.
Co noteEveryFrame(std::string line) {
  for (;;) {
    co_await NextFrame{};
    note(line);
  }
}

using LifecycleTest = CoreTest;

// Both coroutines, the delayed call, the scene switch and the destruction are arranged to fall
// into one tick, so that a single list fixes the order of all phases.
TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInTheWrittenOrder) {
  engine->addSystem(std::make_unique<RecordingSystem>());
  Recorder& a = recorded("A");
  Recorder& b = recorded("B");
  EXPECT_EQ(takeJournal(), (Lines{"Awake A", "OnEnable A", "Awake B", "OnEnable B"}));
  dontDestroyOnLoad(&a.gameObject());  // both live through the scene switch below
  dontDestroyOnLoad(&b.gameObject());

  a.startCoroutine(noteNextFrame("Coroutine A"));
  a.startCoroutine(atEndOfFrame("EndOfFrame A", b.gameObject()));
  // Short enough to come due within the first tick.
  a.invoke("Ping", 0.01f);
  // The load is requested in the middle of the LateUpdate phase but carried out after it: B and
  // the systems still get their LateUpdate before Arena wakes. The hook clears itself so that the
  // second tick does not load the scene again.
  a.onLateUpdate = [this](Recorder& self) {
    self.onLateUpdate = nullptr;
    scenes().loadScene("second");
  };
  tick();
  // Coroutines waiting for the next frame resume after the Update phase, and delayed calls follow
  // them. Arena wakes too late for this frame's Start phase, so its Start appears in the second
  // tick. B is destroyed before the systems see FrameEnd and is missing from the second list.
  EXPECT_EQ(takeJournal(), (Lines{"system FrameStart",
                                  "Start A",
                                  "Start B",
                                  "FixedUpdate A",
                                  "FixedUpdate B",
                                  "system PhysicsStep",
                                  "Update A",
                                  "Update B",
                                  "system Update",
                                  "Coroutine A",
                                  "Ping A",
                                  "LateUpdate A",
                                  "LateUpdate B",
                                  "system LateUpdate",
                                  "Awake Arena",
                                  "OnEnable Arena",
                                  "system Loaded second",
                                  "EndOfFrame A",
                                  "OnDisable B",
                                  "OnDestroy B",
                                  "system FrameEnd",
                                  "system Render"}));

  tick();  // the delayed call and both coroutines are spent; A started once
  EXPECT_EQ(
      takeJournal(),
      (Lines{"system FrameStart", "Start Arena", "FixedUpdate A", "FixedUpdate Arena",
             "system PhysicsStep", "Update A", "Update Arena", "system Update", "LateUpdate A",
             "LateUpdate Arena", "system LateUpdate", "system FrameEnd", "system Render"}));
}

// Counts fixed steps and remembers the clock each hook saw.
class StepProbe : public Component {
 public:
  // Inside a fixed step Time must report the step's length and time, not those of the frame, so
  // both are stored here for the test to compare.
  void FixedUpdate() override {
    ++steps;
    fixedDelta = Time::deltaTime();
    fixedTime = Time::time();
  }
  void Update() override { frameDelta = Time::deltaTime(); }
  int steps = 0;
  // No hook is expected to see -1, so a value that was never written cannot pass for a real one.
  // That matters for the stopped clock, where the expected frame delta is 0.
  float fixedDelta = -1;
  float fixedTime = -1;
  float frameDelta = -1;
};

// dt is the real length of a frame in seconds, before the cap and the time scale are applied.
struct FixedStepCase {
  const char* name;
  double dt;
  int frames;
  float timeScale;
  int expectedSteps;
  friend void PrintTo(const FixedStepCase& c, std::ostream* os) { *os << c.name; }
};

class FixedStepTest : public CoreTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, RunsAsManyStepsAsGameTimeNeeds) {
  const FixedStepCase& c = GetParam();
  auto& probe = world().createObject("Probe").addComponent<StepProbe>();
  Time::setTimeScale(c.timeScale);
  tick(c.frames, c.dt);
  EXPECT_EQ(probe.steps, c.expectedSteps);
  // With no steps the probe still holds its starting values, so there is nothing to compare.
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(probe.fixedDelta, 0.02f);
    EXPECT_NEAR(probe.fixedTime, 0.02f * float(c.expectedSteps), 1e-5f);  // the step's own time
  }
  // The cap is applied to the real time and the scale afterwards. For the hitch this gives min(1,
  // 1/3) * 1, about 0.333.
  EXPECT_FLOAT_EQ(probe.frameDelta, float(std::min(c.dt, 1.0 / 3.0) * c.timeScale));
}

// Steps are the game time divided by 0.02, rounded down. Two frames of 0.05 s make 0.1 s and 5
// steps: each frame alone holds 2 with 0.01 left over, so the fifth exists only if the remainder
// is carried along. At half speed 5 * 0.04 * 0.5 is again 0.1 s. The hitch is cut to a third of a
// second, 16.67 steps, of which 16 run.
INSTANTIATE_TEST_SUITE_P(
    Clock, FixedStepTest,
    ::testing::Values(FixedStepCase{"OnePerFrameAtTheStep", 0.02, 3, 1, 3},
                      FixedStepCase{"CatchUpOnLongFrames", 0.05, 2, 1, 5},
                      FixedStepCase{"SometimesNoneOnShortFrames", 1.0 / 60, 6, 1, 5},
                      FixedStepCase{"HalfSpeedHalvesSteps", 0.04, 5, 0.5f, 5},
                      FixedStepCase{"StoppedClockRunsNone", 0.02, 5, 0, 0},
                      FixedStepCase{"HitchIsCappedAtAThirdOfASecond", 1.0, 1, 1, 16}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Activation cascades: each case arranges a small tree, acts once, then runs one frame; the
// journal of the act and the frame is compared.
class CascadeTest;
// The case takes the fixture as a parameter while the fixture derives from a template over the
// case, hence the forward declaration of the fixture above.
struct CascadeCase {
  const char* name;
  std::function<void(CascadeTest&)> arrange;
  std::function<void(CascadeTest&)> act;
  Lines expected;
  friend void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }
};

class CascadeTest : public CoreTest, public ::testing::WithParamInterface<CascadeCase> {
 public:
  // The active state is set before the caller adds any component, so a component added to an
  // object made inactive here has not been awake yet.
  GameObject& object(const std::string& name, GameObject* parentObject = nullptr,
                     bool active = true) {
    GameObject& o = world().createObject(name, parentObject);
    o.setActive(active);
    return o;
  }
  // These pointers carry objects from arrange to act, which are separate lambdas without captures.
  // Each case sets just the ones it uses, and the others stay null.
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  Recorder* recorder = nullptr;
};

// The journal is emptied between arrange and act, so the expected lines are the hooks that act
// sets off at once, followed by those of one whole frame.
TEST_P(CascadeTest, HooksFollowTheActiveState) {
  const CascadeCase& c = GetParam();
  c.arrange(*this);
  takeJournal();
  c.act(*this);
  tick();
  EXPECT_EQ(takeJournal(), c.expected);
}

// Taken together the cases give these rules: Awake comes when the object first becomes active,
// even for a disabled component. OnEnable and OnDisable follow each change of the effective state
// at once. Start waits for the next frame, needs an enabled component and runs once, so a
// component disabled before its first frame gets OnDisable but no Start.
INSTANTIATE_TEST_SUITE_P(
    Activation, CascadeTest,
    ::testing::Values(
        CascadeCase{"ActivatingTheParentWakesTheChild",
                    [](CascadeTest& f) {
                      f.parent = &f.object("Parent", nullptr, false);
                      f.child = &f.object("Child", f.parent);
                      f.child->addComponent<Recorder>();
                    },
                    [](CascadeTest& f) { f.parent->setActive(true); },
                    {"Awake Child", "OnEnable Child", "Start Child", "FixedUpdate Child",
                     "Update Child", "LateUpdate Child"}},
        CascadeCase{"ParentWakesBeforeChild",
                    [](CascadeTest& f) {
                      // Waking goes object by object, with Awake and OnEnable of the parent done
                      // before the child begins. Start and the frame hooks go phase by phase
                      // across both objects.
                      f.parent = &f.object("Parent", nullptr, false);
                      f.parent->addComponent<Recorder>();
                      f.child = &f.object("Child", f.parent);
                      f.child->addComponent<Recorder>();
                    },
                    [](CascadeTest& f) { f.parent->setActive(true); },
                    {"Awake Parent", "OnEnable Parent", "Awake Child", "OnEnable Child",
                     "Start Parent", "Start Child", "FixedUpdate Parent", "FixedUpdate Child",
                     "Update Parent", "Update Child", "LateUpdate Parent", "LateUpdate Child"}},
        CascadeCase{"DeactivatingTheParentDisablesTheSubtreeAndStopsCoroutines",
                    [](CascadeTest& f) {
                      f.parent = &f.object("Parent");
                      f.parent->addComponent<Recorder>();
                      f.child = &f.object("Child", f.parent);
                      f.child->addComponent<Recorder>().startCoroutine(
                          noteEveryFrame("Coroutine Child"));
                      // Uses up Start and gets the coroutine going. After that, a missing
                      // "Coroutine Child" line in the compared frame means that it was stopped,
                      // although it belongs to the child and the parent was deactivated.
                      f.tick();
                    },
                    [](CascadeTest& f) { f.parent->setActive(false); },
                    {"OnDisable Parent", "OnDisable Child"}},
        CascadeCase{"InactiveChildStaysAsleepUnderAnActivatedParent",
                    [](CascadeTest& f) {
                      // The child is inactive in its own right, so activating the parent is not
                      // enough to wake it.
                      f.parent = &f.object("Parent", nullptr, false);
                      f.child = &f.object("Child", f.parent, false);
                      f.child->addComponent<Recorder>();
                    },
                    [](CascadeTest& f) { f.parent->setActive(true); },
                    {}},
        CascadeCase{"ComponentAddedToAnInactiveObjectWakesOnActivation",
                    [](CascadeTest& f) {
                      f.child = &f.object("Child", nullptr, false);
                      f.child->addComponent<Recorder>();
                      EXPECT_TRUE(journal().empty());
                    },
                    [](CascadeTest& f) { f.child->setActive(true); },
                    {"Awake Child", "OnEnable Child", "Start Child", "FixedUpdate Child",
                     "Update Child", "LateUpdate Child"}},
        CascadeCase{"DisabledComponentGetsAwakeOnly",
                    [](CascadeTest& f) {
                      f.child = &f.object("Child", nullptr, false);
                      f.recorder = &f.child->addComponent<Recorder>();
                      // Disabled while the object still sleeps, so the component has had no hooks
                      // before the activation.
                      f.recorder->setEnabled(false);
                    },
                    [](CascadeTest& f) { f.child->setActive(true); },
                    {"Awake Child"}},
        CascadeCase{"EnablingTheAwakeComponentStartsIt",
                    [](CascadeTest& f) {
                      f.child = &f.object("Child", nullptr, false);
                      f.recorder = &f.child->addComponent<Recorder>();
                      f.recorder->setEnabled(false);
                      f.child->setActive(true);
                      // Lets a whole frame pass with the component awake but disabled. Its Start
                      // stays owed through that frame and comes in the first one after it is
                      // enabled.
                      f.tick();
                    },
                    [](CascadeTest& f) { f.recorder->setEnabled(true); },
                    {"OnEnable Child", "Start Child", "FixedUpdate Child", "Update Child",
                     "LateUpdate Child"}},
        CascadeCase{"DisabledBeforeItsFirstFrameNeverStarts",
                    [](CascadeTest& f) { f.recorder = &f.recorded("Child"); },
                    [](CascadeTest& f) { f.recorder->setEnabled(false); },
                    {"OnDisable Child"}},
        CascadeCase{"ReEnablingDoesNotStartAgain",
                    [](CascadeTest& f) {
                      f.recorder = &f.recorded("Child");
                      // Start is spent here, so the list after the act must not hold it again.
                      f.tick();
                    },
                    [](CascadeTest& f) {
                      // Both changes happen before the next frame, yet each is reported. They are
                      // not cancelled out against each other.
                      f.recorder->setEnabled(false);
                      f.recorder->setEnabled(true);
                    },
                    {"OnDisable Child", "OnEnable Child", "FixedUpdate Child", "Update Child",
                     "LateUpdate Child"}},
        CascadeCase{"ReparentingUnderAnInactiveParentDisables",
                    [](CascadeTest& f) {
                      // The child is active itself and is disabled purely by the state of its new
                      // parent. It gets no frame hooks in the tick that follows.
                      f.parent = &f.object("Parent", nullptr, false);
                      f.child = &f.recorded("Child").gameObject();
                      f.tick();
                    },
                    [](CascadeTest& f) { f.child->transform().setParent(&f.parent->transform()); },
                    {"OnDisable Child"}},
        CascadeCase{"ReparentingOutOfAnInactiveParentWakes",
                    [](CascadeTest& f) {
                      // The child has its own active flag set and sleeps because of the parent, so
                      // detaching it is enough to wake it for the first time.
                      f.parent = &f.object("Parent", nullptr, false);
                      f.child = &f.object("Child", f.parent);
                      f.child->addComponent<Recorder>();
                    },
                    [](CascadeTest& f) { f.child->transform().setParent(nullptr); },
                    {"Awake Child", "OnEnable Child", "Start Child", "FixedUpdate Child",
                     "Update Child", "LateUpdate Child"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The new component wakes at once but gets no LateUpdate in the frame that created it, because
// frame hooks wait until Start has run. In the second tick its Start comes ahead of all
// FixedUpdate calls.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Recorder& spawner = recorded("Spawner");
  spawner.onUpdate = [this](Recorder& self) {
    self.onUpdate = nullptr;
    recorded("New");
  };
  takeJournal();
  tick();
  EXPECT_EQ(takeJournal(), (Lines{"Start Spawner", "FixedUpdate Spawner", "Update Spawner",
                                  "Awake New", "OnEnable New", "LateUpdate Spawner"}));
  tick();
  EXPECT_EQ(takeJournal(),
            (Lines{"Start New", "FixedUpdate Spawner", "FixedUpdate New", "Update Spawner",
                   "Update New", "LateUpdate Spawner", "LateUpdate New"}));
}

// "Awake" is the name of an object here, so "Pause Awake" is the pause notice of that object and
// not an Awake hook.
TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponentsOnly) {
  recorded("Awake");
  GameObject& sleeping = world().createObject("Sleeping");
  sleeping.setActive(false);
  sleeping.addComponent<Recorder>();
  takeJournal();
  engine->setApplicationPaused(true);
  engine->setApplicationPaused(true);  // no change, no second notice
  engine->setApplicationPaused(false);
  EXPECT_EQ(takeJournal(), (Lines{"Pause Awake", "Resume Awake"}));
}

struct Plain : Component {};
struct UpdateOnly : Component {
  void Update() override {}
};
struct FixedAndLate : Component {
  void FixedUpdate() override {}
  void LateUpdate() override {}
};
// Overrides a hook that has no tick flag and inherits Update from its base, so the mask must count
// overrides made further up the class chain.
struct InheritsUpdate : UpdateOnly {
  void Start() override {}
};

// A mask holds one flag for each ticked hook that a type overrides, so Plain, with none, must give
// 0. The small structs are looked up without registration, while Recorder is read after the test
// types have been registered.
TEST(TickMaskTest, OnlyOverriddenHooksAreTicked) {
  EXPECT_EQ(typeInfoOf<Plain>().tickMask, 0);
  EXPECT_EQ(typeInfoOf<UpdateOnly>().tickMask, kTickUpdate);
  EXPECT_EQ(typeInfoOf<FixedAndLate>().tickMask, kTickFixedUpdate | kTickLateUpdate);
  EXPECT_EQ(typeInfoOf<InheritsUpdate>().tickMask, kTickUpdate);
  registerCoreTestTypes();
  EXPECT_EQ(typeInfoOf<Recorder>().tickMask,
            kTickUpdate | kTickFixedUpdate | kTickLateUpdate | kTickPause);
}

}  // namespace
}  // namespace vt::test
