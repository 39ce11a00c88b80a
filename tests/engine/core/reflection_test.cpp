// The registry: each field kind read from scene JSON and written back, rejected values (from a
// document made in code and from a parsed scene text alike), inherited fields and operations,
// and static classes.

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Scene JSON carries the number and not the name: 2 reads as Run, while the string "Run" is
// refused. The gap at 1 keeps a value distinct from its position in the list.
enum class Mode { Idle = 0, Run = 2 };

// One member for each kind of value the registry converts, so a case in the tables below can name
// a single field and leave the others at their defaults.
class Kinds : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  Mode mode = Mode::Idle;
  std::string label;
  Vec2 offset;
  Vec3 spot;
  Color tint;
  std::vector<int> list;
  std::vector<std::string> names;
  ObjectRef target;
  PrefabRef prefab;
  int stored = 0;  // behind the "level" property
};

// Its field and its operation are registered for Base alone; Derived has to get both through the
// link made by base<Base>().
class Base : public Component {
 public:
  void Hurt(int amount) { health -= amount; }
  int health = 10;
};

class Derived : public Base {
 public:
  int armor = 0;
};

// Runs in the constructor of every ReflectionTest, so many times in one process. That works
// because registering a type again returns the existing entry, which TypesAreRegisteredOnce
// checks.
void registerReflectionTypes() {
  registerType<Kinds>("Kinds", [](TypeBuilder<Kinds>& t) {
    t.field("flag", &Kinds::flag);
    t.field("count", &Kinds::count);
    t.field("speed", &Kinds::speed);
    t.field("mode", &Kinds::mode);
    t.field("label", &Kinds::label);
    t.field("offset", &Kinds::offset);
    t.field("spot", &Kinds::spot);
    t.field("tint", &Kinds::tint);
    t.field("list", &Kinds::list);
    t.field("names", &Kinds::names);
    t.field("target", &Kinds::target);
    t.field("prefab", &Kinds::prefab);
    // A property goes through a getter and a setter instead of a member pointer, so its JSON name
    // "level" need not match the member "stored".
    t.property<int>(
        "level", [](const Kinds& k) { return k.stored; },
        [](Kinds& k, const int& v) { k.stored = v; });
    // There is no setter, so a scene that gives "tenfold" a value is refused with "read-only
    // field", while writing it still works: stored 4 is written as 40.
    t.readOnly<int>("tenfold", [](const Kinds& k) { return k.stored * 10; });
  });
  // The base first: a derived type links to the base's entry as it is at registration.
  registerType<Base>("Base", [](TypeBuilder<Base>& t) {
    t.field("health", &Base::health);
    t.operation("Hurt", &Base::Hurt);
  });
  registerType<Derived>("Derived", [](TypeBuilder<Derived>& t) {
    t.base<Base>();
    t.field("armor", &Derived::armor);
  });
}

// Writes references as the target's path.
class PathWriter final : public WriteContext {
 public:
  // The target is dereferenced at once, so it must not be null.
  json objectRef(const GameObject* target) override { return target->transform().path(); }
};

// Scenes arrive as documents (generated) or as parsed texts (files): both read every field.
enum class Source { Document, Text };
// The table tests loop over both, so an input must give the same result, or the same error text,
// whichever way it arrives.
constexpr Source kSources[] = {Source::Document, Source::Text};

class ReflectionTest : public CoreTest {
 public:
  // The types must be known before a test builds a scene, since a component's "type" is looked up
  // by name.
  ReflectionTest() { registerReflectionTypes(); }
  // Builds {"Other"}, {"Holder" with one component} and returns the build; the caller discards.
  BuildResult build(const std::string& type, const json& fields, Source source = Source::Document) {
    // Copied because "type" has to sit in the same JSON object as the fields, just as a scene file
    // writes a component.
    json component = fields;
    component["type"] = type;
    // The order matters to callers: roots[0] is Other, there to be the target of references, and
    // roots[1] is Holder, which carries the component.
    json doc = {
        {"objects", {{{"name", "Other"}}, {{"name", "Holder"}, {"components", {component}}}}}};
    if (source == Source::Document)
      return buildScene(world(), doc, "reflection", scenes().prefabs());
    // Dumps the same document and parses it again, so both sources describe one scene. A parse
    // failure is reported with its problem, but the build still goes on.
    JsonText text;
    std::string problem;
    EXPECT_TRUE(text.parse(doc.dump(), problem)) << problem;
    return buildScene(world(), text, "reflection", scenes().prefabs());
  }
};

// The input and the written form differ where reading normalises a value: "#ff0000" comes back as
// [1, 0, 0, 1]. PrintTo lets a failure show the field and input instead of raw bytes.
struct RoundTripCase {
  const char* field;
  const char* input;
  const char* written;  // what the registry writes back
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.field << c.input; }
};

class RoundTripTest : public ReflectionTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, ReadsAndWritesBack) {
  const RoundTripCase& c = GetParam();
  for (Source source : kSources) {
    SCOPED_TRACE(source == Source::Text ? "parsed text" : "document");
    // The nested braces make a JSON object with one key, for example {"count": 42}.
    BuildResult built = build("Kinds", {{c.field, json::parse(c.input)}}, source);
    ASSERT_TRUE(built.ok()) << built.error;
    Kinds* k = built.roots[1]->getComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    PathWriter writer;
    const FieldInfo* field = k->type().findField(c.field);
    ASSERT_NE(field, nullptr);
    // The JSON values are compared, not their text, so 1.0 equals 1. For speed this is strict: 0.1
    // must come back as the double 0.1, and a float simply widened to 0.10000000149 would not
    // match.
    EXPECT_EQ(field->write(*k, writer), json::parse(c.written));
    // The objects were staged and never committed, so they are dropped here before the next pass
    // builds another Other and Holder.
    world().discardStaged(built.roots);
  }
}

// Several inputs sit on an edge. -3.0 is accepted as an integer because it has no fraction, and
// -2147483648 is the lowest int. A "spot" of two numbers gets z = 0, and a tint without alpha gets
// alpha 1. An empty list stays an empty list and does not turn into null.
INSTANTIATE_TEST_SUITE_P(
    EachKind, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"flag", "true", "true"}, RoundTripCase{"count", "42", "42"},
        RoundTripCase{"count", "-3.0", "-3"}, RoundTripCase{"count", "-2147483648", "-2147483648"},
        RoundTripCase{"speed", "0.1", "0.1"}, RoundTripCase{"speed", "2", "2"},
        RoundTripCase{"mode", "2", "2"}, RoundTripCase{"label", "\"h\u00e9llo\"", "\"h\u00e9llo\""},
        RoundTripCase{"offset", "[1.5, -2]", "[1.5, -2]"},
        RoundTripCase{"spot", "[1, 2]", "[1, 2, 0]"},
        RoundTripCase{"spot", "[1, 2, 3]", "[1, 2, 3]"},
        RoundTripCase{"tint", "\"#ff0000\"", "[1, 0, 0, 1]"},
        RoundTripCase{"tint", "[0.25, 0.5, 0.75]", "[0.25, 0.5, 0.75, 1]"},
        RoundTripCase{"tint", "[0, 0, 0, 0.5]", "[0, 0, 0, 0.5]"},
        RoundTripCase{"list", "[3, 1, 2]", "[3, 1, 2]"}, RoundTripCase{"list", "[]", "[]"},
        RoundTripCase{"names", "[\"a\", \"b\"]", "[\"a\", \"b\"]"},
        RoundTripCase{"target", "\"Other\"", "\"Other\""}, RoundTripCase{"target", "null", "null"},
        // an engine handle to an object that is gone: the reference is empty
        RoundTripCase{"target", "{\"$handle\": [4000000, 7]}", "null"},
        RoundTripCase{"prefab", "\"test/Crate\"", "\"test/Crate\""},
        RoundTripCase{"prefab", "null", "null"}, RoundTripCase{"level", "7", "7"}));

// The message is the tail of the error only; the test puts the scene, object and field in front of
// it.
struct RejectCase {
  const char* field;
  const char* input;
  const char* message;
  friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.field << c.input; }
};

class RejectTest : public ReflectionTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(RejectTest, NamesTheFieldAndTheProblem) {
  const RejectCase& c = GetParam();
  for (Source source : kSources) {
    SCOPED_TRACE(source == Source::Text ? "parsed text" : "document");
    BuildResult built = build("Kinds", {{c.field, json::parse(c.input)}}, source);
    EXPECT_FALSE(built.ok());
    // A refused build hands back no roots, so there is nothing to discard here, unlike in the
    // round trip.
    EXPECT_TRUE(built.roots.empty());
    // The full text runs from the outside in: scene name, object, type and field, problem. For the
    // first case that is "reflection: Holder: Kinds.flag: expected true or false, got number".
    EXPECT_EQ(built.error, std::string("reflection: Holder: Kinds.") + c.field + ": " + c.message);
  }
}

// 2147483648 and -2147483649 each lie one step outside the int range, and 1e300 fits a double but
// not a float. A bad list element is reported as the element's own problem, under the list's field
// name. A handle of the wrong shape is an error, whereas a well-formed one to an object that is
// gone reads as null in the round trip.
INSTANTIATE_TEST_SUITE_P(
    EachKind, RejectTest,
    ::testing::Values(
        RejectCase{"flag", "1", "expected true or false, got number"},
        RejectCase{"count", "1.5", "expected an integer, got a fraction"},
        RejectCase{"count", "\"3\"", "expected an integer, got string"},
        RejectCase{"count", "2147483648", "2147483648 is out of range (-2147483648 to 2147483647)"},
        RejectCase{"count", "-2147483649",
                   "-2147483649 is out of range (-2147483648 to 2147483647)"},
        RejectCase{"speed", "1e300", "1e+300 is too large for a float"},
        RejectCase{"speed", "true", "expected a number, got boolean"},
        RejectCase{"mode", "\"Run\"", "expected an integer enum value, got string"},
        RejectCase{"label", "5", "expected a string, got number"},
        RejectCase{"offset", "[1, 2, 3]", "expected a list of 2 numbers"},
        RejectCase{"spot", "\"up\"", "expected a list of 3 numbers"},
        RejectCase{"tint", "\"#zz0000\"", "expected a colour like \"#rrggbb\", got \"#zz0000\""},
        RejectCase{"list", "5", "expected a list, got number"},
        RejectCase{"list", "[1, \"a\"]", "expected an integer, got string"},
        RejectCase{"names", "[\"a\", null]", "expected a string, got null"},
        RejectCase{"target", "5", "a reference must be null, a path or \"#id\""},
        RejectCase{"target", "{\"$handle\": [1]}", "a reference must be null, a path or \"#id\""},
        RejectCase{"target", "{\"$handle\": [-1, 2]}",
                   "a reference must be null, a path or \"#id\""},
        RejectCase{"target", "\"Nowhere\"", "dangling reference 'Nowhere'"},
        RejectCase{"prefab", "3", "expected a prefab name"},
        RejectCase{"level", "\"high\"", "expected an integer, got string"},
        RejectCase{"tenfold", "3", "read-only field"}));

TEST_F(ReflectionTest, ReadOnlyFieldIsWrittenButNeverCopied) {
  BuildResult built = build("Kinds", {{"level", 4}});
  ASSERT_TRUE(built.ok()) << built.error;
  // Committed and not discarded, because the test goes on to look Holder up by name and copy it.
  world().commitStaged(built.roots);
  GameObject* holder = find("Holder");
  Kinds* k = holder->getComponent<Kinds>();
  PathWriter writer;
  EXPECT_EQ(k->type().findField("tenfold")->write(*k, writer), json(40));
  // A copy is rebuilt from the writable fields only, so the read-only one cannot refuse it.
  GameObject* copy = instantiate(*holder);
  ASSERT_NE(copy, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(copy->getComponent<Kinds>()->stored, 4);
}

TEST_F(ReflectionTest, DerivedTypeInheritsBaseFieldsAndOperations) {
  const TypeInfo* derived = TypeRegistry::instance().find("Derived");
  const TypeInfo* base = TypeRegistry::instance().find("Base");
  ASSERT_NE(derived, nullptr);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(derived->base, base);
  EXPECT_TRUE(derived->isA(*base));
  EXPECT_FALSE(base->isA(*derived));
  std::vector<std::string> names;
  // Inherited fields come before the type's own, so health precedes armor.
  for (const FieldInfo* f : derived->allFields()) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"health", "armor"}));

  BuildResult built = build("Derived", {{"health", 4}, {"armor", 2}});
  ASSERT_TRUE(built.ok()) << built.error;
  world().commitStaged(built.roots);
  GameObject* holder = find("Holder");
  ASSERT_NE(holder, nullptr);
  Derived* d = holder->getComponent<Derived>();
  EXPECT_EQ(d->health, 4);
  EXPECT_EQ(d->armor, 2);
  // Asking by the base's type finds the derived component, both on the object and across the
  // world.
  EXPECT_EQ(holder->getComponent(*base), d);
  EXPECT_EQ(world().findObjectOfType<Base>(), d);
  // The message reaches an operation registered on Base only, and the health of 4 read from the
  // scene drops by 3 to 1.
  holder->sendMessage("Hurt", 3);
  EXPECT_EQ(d->health, 1);
}

TEST_F(ReflectionTest, TypesAreRegisteredOnce) {
  // The fixture has already registered Kinds, and the C++ type decides, not the name. The second
  // call therefore returns the first entry: "KindsAgain" is never added, and neither is the field
  // "other".
  const TypeInfo& again = registerType<Kinds>(
      "KindsAgain", [](TypeBuilder<Kinds>& t) { t.field("other", &Kinds::count); });
  EXPECT_EQ(&again, TypeRegistry::instance().find("Kinds"));
  EXPECT_EQ(TypeRegistry::instance().find("KindsAgain"), nullptr);
  EXPECT_EQ(again.findField("other"), nullptr);
}

// A static class as game code registers it.
int gCoins = 5;
std::string gPlayer = "ann";
int gHalf = 2;
// Returns the new total, which is what a caller of the "AddCoins" operation gets back as its
// Value.
int addCoins(int n) {
  return gCoins += n;
}
void resetCoins() {
  gCoins = 0;
}

// Keeps the latest failure so that a test can read it. Object references are ignored, as the
// static class read through it has no such field.
class Reader final : public ReadContext {
 public:
  void fail(std::string message) override { error = std::move(message); }
  void deferObjectRef(ObjectRefText, std::function<std::string(GameObject*)>) override {}
  std::string error;
};

TEST(StaticsTest, FieldsPropertiesAndOperations) {
  // Globals outlive the test, which ends with other values in them, so a repeated run in the same
  // process has to start by setting them again.
  gCoins = 5;
  gPlayer = "ann";
  gHalf = 2;
  auto describe = [](StaticBuilder& s) {
    s.field("coins", &gCoins);
    s.field("player", &gPlayer);
    // What is stored is half of what is shown: gHalf 2 is written as 4, and reading 10 sets gHalf
    // to 5.
    s.property<int>(
        "double", [] { return gHalf * 2; }, [](const int& v) { gHalf = v / 2; });
    s.property<std::string>("version", [] { return std::string("1.2"); });
    s.operation("AddCoins", &addCoins);
    s.operation("Reset", &resetCoins);
  };
  registerStatics("CoreTestStatics", describe);
  registerStatics("CoreTestStatics", describe);  // a second registration adds nothing
  const StaticClassInfo* info = TypeRegistry::instance().findStatics("CoreTestStatics");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->fields.size(), 4u);
  EXPECT_EQ(info->operations.size(), 2u);

  PathWriter writer;
  json dump;
  for (const StaticFieldInfo& f : info->fields) dump[f.name] = f.write(writer);
  EXPECT_EQ(dump, json::parse(R"({"coins": 5, "player": "ann", "double": 4, "version": "1.2"})"));

  Reader reader;
  info->findField("coins")->read(json(9), reader);
  info->findField("double")->read(json(10), reader);
  EXPECT_TRUE(reader.error.empty());
  EXPECT_EQ(gCoins, 9);
  EXPECT_EQ(gHalf, 5);
  // A value of the wrong kind is reported to the reader and leaves the variable as it was.
  info->findField("player")->read(json(3), reader);
  EXPECT_EQ(reader.error, "expected a string, got number");
  EXPECT_EQ(gPlayer, "ann");
  EXPECT_FALSE(info->findField("version")->read);  // read-only

  std::string error;
  // gCoins is 9 from the read above, so adding 3 gives 12.
  EXPECT_EQ(info->findOperation("AddCoins")->call(Value(3), error), Value(12));
  EXPECT_TRUE(error.empty());
  // The float argument is rounded to the nearest integer: 1.6 becomes 2 and the total 14, where
  // cutting off the fraction would give 13.
  EXPECT_EQ(info->findOperation("AddCoins")->call(Value(1.6f), error), Value(14));
  // An argument that cannot be converted sets the error and the function is not run, so the total
  // stays at 14.
  info->findOperation("AddCoins")->call(Value(std::string("x")), error);
  EXPECT_EQ(error, "expected an argument of another kind, got string");
  EXPECT_EQ(gCoins, 14);
  error.clear();
  // A function that returns nothing yields an empty Value, and it is called with an empty
  // argument.
  EXPECT_EQ(info->findOperation("Reset")->call({}, error), Value());
  EXPECT_EQ(gCoins, 0);
  EXPECT_EQ(info->findOperation("Nope"), nullptr);
}

TEST(Statics, TwoLayersDescribingOneClassBothKeepTheirMembers) {
  // Static because their addresses go into the registry, which lasts beyond this test, and because
  // lambdas without captures could not name ordinary locals.
  static int shared = 1, second = 2, clash = 3;
  registerStatics("CoreTestSharedClass", [](StaticBuilder& s) { s.field("shared", &shared); });
  // Repeats "shared" with another variable behind it and adds "second". Only the new name is
  // taken, so the class ends with two fields and clash's 3 is never seen.
  registerStatics("CoreTestSharedClass",
                  [](StaticBuilder& s) { s.field("shared", &clash).field("second", &second); });
  const StaticClassInfo* info = TypeRegistry::instance().findStatics("CoreTestSharedClass");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->fields.size(), 2u);
  PathWriter writer;
  EXPECT_EQ(info->findField("shared")->write(writer), 1);  // the first description stays
  EXPECT_EQ(info->findField("second")->write(writer), 2);
}

}  // namespace
}  // namespace vt::test
