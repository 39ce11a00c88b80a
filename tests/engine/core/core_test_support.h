#pragma once
// Shared pieces of the engine core tests: a journal the recording components write to, an
// engine fixture on a fixed clock, a scratch asset folder, and the registered test types.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace vt::test {

// Lines written by recording components, coroutines and systems, in call order.
std::vector<std::string>& journal();
void note(std::string line);

// Writes every hook it receives as "Hook ObjectName". The optional callbacks let one test
// act from inside a hook without a new component type.
class Recorder : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Operations reachable by name.
  void Ping();
  void TakeInt(int v);
  void TakeFloat(float v);
  void TakeString(std::string v);
  void Aim(GameObject* target);  // an object argument: a handle or a path
  void Kill();                   // destroys its own object
  Co Blink();                    // a coroutine: notes, waits a frame, notes again

  std::string label;  // registered field; not used by the hooks
  std::function<void(Recorder&)> onAwake, onUpdate, onLateUpdate, onDestroy;

 private:
  void call(const std::function<void(Recorder&)>& callback);
};

// Moves by its velocity in FixedUpdate; the determinism run and the benchmarks use it.
class Mover : public Component {
 public:
  void FixedUpdate() override;
  void Reverse() { velocity = -velocity; }
  float speed = 1;
  Vec2 velocity{1, 0};
};

// Holds references, for remapping and dangling-reference checks.
class Linker : public Component {
 public:
  ObjectRef target;
  Ref<Recorder> buddy;
  PrefabRef prefab;
};

// Destroys its own object in Awake when an instance already lives (the single-instance idiom).
class SingletonProbe : public Component {
 public:
  static Ref<SingletonProbe> instance;
  void Awake() override;
  void OnDestroy() override;
};

// Registers the types above under their class names; idempotent.
void registerCoreTestTypes();

inline constexpr double kStep = 0.02;  // one fixed step per frame

// tests/fixtures/core: scenes/ and prefabs/ for the engine's asset folder.
std::filesystem::path coreFixtureDir();

// An engine reading its assets from tests/fixtures/core, with log errors captured.
class CoreTest : public ::testing::Test {
 public:
  CoreTest() : CoreTest(coreFixtureDir()) {}
  explicit CoreTest(const std::filesystem::path& assetDir);
  ~CoreTest() override;

  World& world() { return engine->world(); }
  SceneManager& scenes() { return engine->scenes(); }
  void tick(int frames = 1, double dt = kStep);
  // The journal since the last call, then cleared.
  std::vector<std::string> takeJournal();
  // A live object with a Recorder.
  Recorder& recorded(const std::string& name, GameObject* parent = nullptr);

  std::vector<std::string> errors;  // log lines of level Error, "module: message"
  std::unique_ptr<Engine> engine;

 private:
  LogSink previousSink_;
};

// A scratch asset folder: scenes written by the test, prefabs shared with the fixtures.
class ScratchAssets {
 public:
  ScratchAssets();
  ~ScratchAssets();
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  void writeScene(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path dir_;
};

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace vt::test
