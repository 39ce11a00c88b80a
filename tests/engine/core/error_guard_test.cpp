// The world's error guard: an exception from component code is logged once with its place,
// counted, and the frame goes on.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/type_builder.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

// Throws from the hooks named in `failing`.
class Thrower : public Component {
 public:
  void Awake() override { fail("Awake"); }
  void Start() override { fail("Start"); }
  void Update() override { fail("Update"); }
  void FixedUpdate() override { fail("FixedUpdate"); }
  void LateUpdate() override { fail("LateUpdate"); }
  void OnDisable() override { fail("OnDisable"); }
  void OnDestroy() override { fail("OnDestroy"); }
  void Boom() { throw std::runtime_error("boom"); }
  Co Later() {
    co_await NextFrame{};
    throw std::runtime_error("late boom");
  }
  void StartLater() { startCoroutine(Later()); }

  static inline std::set<std::string> failing;

 private:
  void fail(const char* hook) {
    if (failing.contains(hook)) throw std::runtime_error(std::string("broken ") + hook);
  }
};

void registerThrower() {
  registerType<Thrower>("Thrower", [](TypeBuilder<Thrower>& t) {
    t.operation("Boom", &Thrower::Boom);
    t.operation("StartLater", &Thrower::StartLater);
  });
}

class ErrorGuardTest : public CoreTest {
 public:
  ErrorGuardTest() { registerThrower(); }
  ~ErrorGuardTest() override { Thrower::failing.clear(); }
  // The one error line that names `what`.
  int linesNaming(const std::string& what) {
    int n = 0;
    for (const std::string& e : errors) n += e.find(what) != std::string::npos;
    return n;
  }
};

TEST_F(ErrorGuardTest, EachKindOfComponentCodeIsGuarded) {
  struct Case {
    const char* hook;
    std::function<void(ErrorGuardTest&, GameObject&, Thrower&)> trigger;
    const char* message;
  };
  const Case cases[] = {
      {"Awake", [](auto&, auto&, auto&) {}, "broken Awake"},
      {"Start", [](ErrorGuardTest& t, auto&, auto&) { t.tick(); }, "broken Start"},
      {"Update", [](ErrorGuardTest& t, auto&, auto&) { t.tick(3); }, "broken Update"},
      {"FixedUpdate", [](ErrorGuardTest& t, auto&, auto&) { t.tick(3); }, "broken FixedUpdate"},
      {"LateUpdate", [](ErrorGuardTest& t, auto&, auto&) { t.tick(3); }, "broken LateUpdate"},
      {"OnDisable", [](auto&, GameObject& o, auto&) { o.setActive(false); }, "broken OnDisable"},
      {"OnDestroy",
       [](ErrorGuardTest& t, GameObject& o, auto&) {
         t.world().destroy(o);
         t.tick();
       },
       "broken OnDestroy"},
      {"Boom",
       [](ErrorGuardTest& t, GameObject& o, auto&) { t.world().sendMessage(o, "Boom", {}); },
       "boom"},
      {"Boom",
       [](ErrorGuardTest& t, auto&, Thrower& c) {
         t.world().invoke(c, "Boom", 0.01f, 0);
         t.tick(2);
       },
       "boom"},
      {"coroutine",
       [](ErrorGuardTest& t, auto&, Thrower& c) {
         c.StartLater();
         t.tick(3);
       },
       "late boom"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    // A new path per case: the same fault at the same place is only logged the first time.
    std::string holderName = "Holder" + std::to_string(++round);
    errors.clear();
    Thrower::failing = {c.hook};
    uint64_t before = world().errorCount();
    GameObject& bystander = world().createObject("Bystander");
    bystander.addComponent<Recorder>();
    GameObject& holder = world().createObject(holderName);
    GameObject& o = world().createObject("Bad", &holder);
    Thrower& thrower = o.addComponent<Thrower>();
    c.trigger(*this, o, thrower);
    tick(2);
    EXPECT_GE(world().errorCount(), before + 1);
    // Logged once however often it failed, with type, object path and hook.
    EXPECT_EQ(linesNaming(c.message), 1) << testing::PrintToString(errors);
    EXPECT_EQ(linesNaming("Thrower on '" + holderName + "/Bad' in " + c.hook), 1)
        << testing::PrintToString(errors);
    // The frame went on: the bystander still ticks.
    takeJournal();
    tick();
    EXPECT_NE(takeJournal(), std::vector<std::string>{});
    Thrower::failing.clear();
    world().destroy(holder);
    world().destroy(bystander);
    tick();
  }
}

TEST_F(ErrorGuardTest, CleanRunsCountNothing) {
  registerThrower();
  GameObject& o = world().createObject("Fine");
  o.addComponent<Thrower>();
  recorded("Other").invoke("Ping", 0.01f);
  tick(5);
  EXPECT_EQ(world().errorCount(), 0u);
  EXPECT_TRUE(errors.empty());
}

using RegistryDeathTest = ErrorGuardTest;

struct FirstOwner : Component {};
struct SecondOwner : Component {};

// A second C++ type under a taken name stops debug and test builds at once; a release build
// (assertions off) keeps the first type under the name and logs one error naming both.
TEST_F(RegistryDeathTest, ADuplicateNameNamesBothTypes) {
  const TypeInfo& first = registerType<FirstOwner>("SharedName");
  EXPECT_EQ(&registerType<FirstOwner>("SharedName"), &first);
  EXPECT_EQ(TypeRegistry::instance().find("SharedName"), &first);
#ifndef NDEBUG
  EXPECT_DEATH(registerType<SecondOwner>("SharedName"), "SharedName.*FirstOwner.*SecondOwner");
#else
  const TypeInfo& refused = registerType<SecondOwner>("SharedName");
  EXPECT_NE(&refused, &first);
  EXPECT_EQ(TypeRegistry::instance().find("SharedName"), &first);
  EXPECT_EQ(linesNaming("FirstOwner"), 1) << testing::PrintToString(errors);
  EXPECT_EQ(linesNaming("SecondOwner cannot have it too"), 1) << testing::PrintToString(errors);
  // Asked again, the refused type stays refused and is not logged twice.
  EXPECT_EQ(&registerType<SecondOwner>("SharedName"), &refused);
  EXPECT_EQ(TypeRegistry::instance().find("SharedName"), &first);
#endif
}

}  // namespace
}  // namespace vt::test
