/*
 * Records what components do as lines of text in one process-wide journal, so that a test can
 * compare a whole frame with an expected list. Recorder's hooks and operations append through
 * note(), and some hooks then run a callback so that a test can act from inside them. CoreTest
 * clears the shared state, redirects the log and only then builds the engine; its destructor takes
 * the engine down before it gives the log back. ScratchAssets supplies a temporary asset folder
 * that lasts as long as the object does.
 */
#include "tests/engine/core/core_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace vt::test {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

void note(std::string line) {
  journal().push_back(std::move(line));
}

// A copy runs, so a callback may replace or clear itself.
void Recorder::call(const std::function<void(Recorder&)>& callback) {
  // Calling an empty std::function would throw std::bad_function_call, and a Recorder starts with
  // no callbacks set.
  if (!callback) return;
  auto run = callback;
  run(*this);
}

void Recorder::Awake() {
  note("Awake " + name());
  call(onAwake);
}
void Recorder::OnEnable() {
  note("OnEnable " + name());
}
void Recorder::Start() {
  note("Start " + name());
}
void Recorder::FixedUpdate() {
  note("FixedUpdate " + name());
}
void Recorder::Update() {
  note("Update " + name());
  call(onUpdate);
}
void Recorder::LateUpdate() {
  note("LateUpdate " + name());
  call(onLateUpdate);
}
void Recorder::OnDisable() {
  note("OnDisable " + name());
}
void Recorder::OnDestroy() {
  note("OnDestroy " + name());
  call(onDestroy);
}
void Recorder::OnApplicationPause(bool paused) {
  note(std::string(paused ? "Pause " : "Resume ") + name());
}

void Recorder::Ping() {
  note("Ping " + name());
}
void Recorder::TakeInt(int v) {
  note("TakeInt " + std::to_string(v) + " " + name());
}
void Recorder::TakeFloat(float v) {
  // fmt writes the shortest form that reads back as the same float, so 2.5 gives "2.5" where
  // std::to_string would give "2.500000".
  note("TakeFloat " + fmt::format("{}", v) + " " + name());
}
void Recorder::TakeString(std::string v) {
  note("TakeString " + v + " " + name());
}
void Recorder::Aim(GameObject* target) {
  note("Aim " + target->transform().path() + " " + name());
}
void Recorder::Kill() {
  note("Kill " + name());
  destroy(&gameObject());
}
Co Recorder::Blink() {
  note("Blink on " + name());
  co_await NextFrame{};
  note("Blink off " + name());
}

void Mover::FixedUpdate() {
  Vec3 p = transform().localPosition();
  transform().setLocalPosition(p + Vec3(velocity * (speed * Time::deltaTime())));
}

Ref<SingletonProbe> SingletonProbe::instance;

void SingletonProbe::Awake() {
  if (instance && instance.get() != this) {
    note("Duplicate " + name());
    destroy(&gameObject());
    // Leaving here keeps the first instance registered; the duplicate never reaches the assignment
    // below.
    return;
  }
  instance = this;
  dontDestroyOnLoad(&gameObject());
  note("Instance " + name());
}

void SingletonProbe::OnDestroy() {
  // A duplicate gets OnDestroy too, and without this check it would clear the reference to the
  // surviving instance.
  if (instance.get() == this) instance = nullptr;
}

void registerCoreTestTypes() {
  registerType<Recorder>("Recorder", [](TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.operation("Ping", &Recorder::Ping);
    t.operation("TakeInt", &Recorder::TakeInt);
    t.operation("TakeFloat", &Recorder::TakeFloat);
    t.operation("TakeString", &Recorder::TakeString);
    t.operation("Aim", &Recorder::Aim);
    t.operation("Kill", &Recorder::Kill);
    t.operation("Blink", &Recorder::Blink);
  });
  registerType<Mover>("Mover", [](TypeBuilder<Mover>& t) {
    t.field("speed", &Mover::speed);
    t.field("velocity", &Mover::velocity);
    t.operation("Reverse", &Mover::Reverse);
  });
  registerType<Linker>("Linker", [](TypeBuilder<Linker>& t) {
    t.field("target", &Linker::target);
    t.field("buddy", &Linker::buddy);
    t.field("prefab", &Linker::prefab);
  });
  registerType<SingletonProbe>("SingletonProbe");
}

CoreTest::CoreTest(const std::filesystem::path& assetDir) {
  registerCoreTestTypes();
  journal().clear();
  SingletonProbe::instance = nullptr;
  // Installed before the engine is built, so errors logged during its construction are captured as
  // well.
  previousSink_ = setLogSink([this](LogLevel level, std::string_view module, std::string_view m) {
    if (level == LogLevel::Error) errors.push_back(std::string(module) + ": " + std::string(m));
  });
  EngineConfig config;
  config.assetDir = assetDir;
  engine = std::make_unique<Engine>(config);
}

CoreTest::~CoreTest() {
  // The engine goes first, while the sink and the errors vector it writes to still exist.
  engine.reset();
  SingletonProbe::instance = nullptr;
  // The installed sink holds this fixture's address, so it must not outlive the fixture.
  setLogSink(std::move(previousSink_));
}

std::filesystem::path coreFixtureDir() {
  return std::filesystem::path(VT_TEST_FIXTURE_DIR) / "core";
}

void CoreTest::tick(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine->tick(dt);
}

std::vector<std::string> CoreTest::takeJournal() {
  std::vector<std::string> out;
  // Swapping with an empty vector hands over the lines without copying them and leaves the journal
  // empty.
  out.swap(journal());
  return out;
}

Recorder& CoreTest::recorded(const std::string& name, GameObject* parent) {
  return world().createObject(name, parent).addComponent<Recorder>();
}

ScratchAssets::ScratchAssets() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vt-core-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so the buffer must be writable and holds the
  // real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::filesystem::create_directories(dir_ / "scenes");
  std::filesystem::create_directory_symlink(coreFixtureDir() / "prefabs", dir_ / "prefabs");
}

ScratchAssets::~ScratchAssets() {
  std::error_code ec;
  // The error_code overload reports failure without a filesystem exception, which must not leave a
  // destructor. The prefabs link is removed without following it, so the fixtures stay.
  std::filesystem::remove_all(dir_, ec);
}

void ScratchAssets::writeScene(const std::string& name, const std::string& text) const {
  std::ofstream out(dir_ / "scenes" / (name + ".json"), std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace vt::test
