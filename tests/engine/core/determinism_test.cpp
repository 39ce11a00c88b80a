// A scripted run (movers in FixedUpdate, coroutines, delayed calls, copies and delayed
// destroys) on an uneven clock hashes to the same value every time.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/time.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

// Spawns copies of its template on a coroutine and retires them after a delay.
class Director : public Component {
 public:
  void Start() override { startCoroutine(spawnLoop()); }
  Co spawnLoop() {
    for (int i = 0; i < 12; ++i) {
      co_await WaitForSeconds{0.25f};
      GameObject* copy = instantiate(*templateObject, Vec3{float(i), 0, 0}, Quat{});
      copy->setActive(true);  // the template sleeps so that it never moves itself
      copy->getComponent<Mover>()->invokeRepeating("Reverse", 0.1f, 0.3f + 0.05f * i);
      destroy(copy, 1.0f + 0.1f * i);
    }
  }
  ObjectRef templateObject;
};

struct FrameLog {
  uint64_t hash = 1469598103934665603ull;
  void add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash ^= (v >> (8 * i)) & 0xff;
      hash *= 1099511628211ull;
    }
  }
  void add(float f) { add(uint64_t(std::bit_cast<uint32_t>(f))); }
  void add(const std::string& s) {
    for (char ch : s) add(uint64_t(uint8_t(ch)));
  }
};

struct RunResult {
  uint64_t hash = 0;
  size_t peakObjects = 0;
  size_t objectsAtEnd = 0;
};

RunResult scriptedRun(int frames) {
  RunResult run;
  registerCoreTestTypes();  // the copies are rebuilt from the registered Mover fields
  Engine engine;
  World& world = engine.world();
  GameObject& proto = world.createObject("Proto");
  Mover& protoMover = proto.addComponent<Mover>();
  protoMover.velocity = {0.5f, -0.25f};
  proto.setActive(false);
  for (int i = 0; i < 8; ++i) {
    Mover& m = world.createObject("Mover" + std::to_string(i)).addComponent<Mover>();
    m.velocity = {float(i % 3) - 1, 0.1f * float(i)};
    m.speed = 1 + 0.5f * float(i);
    m.invokeRepeating("Reverse", 0.05f * float(i), 0.4f);
  }
  Director& director = world.createObject("Director").addComponent<Director>();
  director.templateObject = proto;
  FrameLog log;
  for (int f = 0; f < frames; ++f) {
    engine.tick(1.0 / 60 + 0.004 * (f % 5));
    log.add(uint64_t(world.liveObjectCount()));
    run.peakObjects = std::max(run.peakObjects, world.liveObjectCount());
    for (GameObject* o : world.allObjects(false)) {
      log.add(o->name());
      Vec3 p = o->transform().position();
      log.add(p.x);
      log.add(p.y);
    }
  }
  log.add(Time::frameCount());
  run.hash = log.hash;
  run.objectsAtEnd = world.liveObjectCount();
  return run;
}

TEST(DeterminismTest, SameScriptSameHash) {
  std::vector<std::string> captured;
  LogSink previous = setLogSink(
      [&](LogLevel, std::string_view, std::string_view m) { captured.push_back(std::string(m)); });
  RunResult first = scriptedRun(400);
  RunResult second = scriptedRun(400);
  RunResult shorter = scriptedRun(399);
  setLogSink(std::move(previous));
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_NE(first.hash, shorter.hash);  // the hash does follow the run
  // The script did what it says: copies came and went.
  EXPECT_GE(first.peakObjects, 12u);
  EXPECT_EQ(first.objectsAtEnd, 10u);
  EXPECT_TRUE(captured.empty()) << captured.size() << " log lines, first: " << captured[0];
}

}  // namespace
}  // namespace vt::test
