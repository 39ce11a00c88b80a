// Scene files: a good file with a prefab instance builds as written; each bad file is refused
// whole with its file, object path and field, and the running scene is untouched.

#include <gtest/gtest.h>

#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Holds the scratch folder so it exists before the engine that reads from it.
struct ScratchHolder {
  ScratchAssets scratch;
};

// The order of the bases matters: ScratchHolder is built before CoreTest and destroyed after it,
// so the folder is there for as long as the engine is. As a plain member, scratch would not yet
// exist when its dir() is passed to CoreTest.
class SceneFileTest : private ScratchHolder, public CoreTest {
 public:
  // Each test starts with the scene "current" already running, so that a refused load has
  // something it could damage.
  SceneFileTest() : CoreTest(scratch.dir()) {
    // The Recorder on Current notes its calls in the journal; its "Update Current" line later
    // shows that the scene is still running.
    scratch.writeScene("current", R"({"objects": [{"name": "Current",
                                        "components": [{"type": "Recorder"}]}]})");
    EXPECT_TRUE(scenes().loadScene("current"));
    tick(2);
    // The result is dropped on purpose: the call empties the journal, so a test sees only the
    // lines noted after this set-up.
    takeJournal();
  }
  ScratchAssets& assets() { return scratch; }
};

TEST_F(SceneFileTest, PrefabInstanceWithOverridesBuildsAsWritten) {
  // Holder comes first in the file yet points at Box/Top, an object listed later and under the
  // name an override gives it. References can therefore be resolved only once the objects are
  // built and the overrides applied. Override paths start at the instance: "" is Box itself, and
  // "Lid" is its child by its name in the prefab.
  assets().writeScene("good", R"({
    "objects": [
      {"name": "Holder", "components": [{"type": "Linker", "target": "Box/Top", "buddy": "#box"}]},
      {"prefab": "test/Crate", "id": "box", "name": "Box", "tag": "Loot",
       "transform": {"position": [5, 6], "rotation": 90, "scale": 2},
       "overrides": [
         {"path": "", "component": "Recorder", "fields": {"label": "big"}},
         {"path": "Lid", "name": "Top", "active": false},
         {"path": "Hinge", "component": "Mover", "fields": {"speed": 7, "enabled": false}}
       ],
       "children": [{"name": "Extra", "layer": 3}]}
    ]})");
  ASSERT_TRUE(scenes().loadScene("good")) << scenes().lastError();
  tick();
  GameObject* box = find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tag(), "Loot");
  // The file gives two numbers, so z is 0.
  EXPECT_EQ(box->transform().localPosition(), (Vec3{5, 6, 0}));
  EXPECT_NEAR(box->transform().localEulerAngles().z, 90, 1e-3f);
  // A single number scales x and y, and z stays 1.
  EXPECT_EQ(box->transform().localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(box->getComponent<Recorder>()->label, "big");
  // The prefab's Lid is found under its new name. The override also switches it off, and find()
  // still returns it.
  Transform* top = box->transform().find("Top");
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->gameObject().activeSelf());
  Mover* hinge = box->transform().find("Hinge")->gameObject().getComponent<Mover>();
  EXPECT_FLOAT_EQ(hinge->speed, 7);
  // "enabled" stands among the fields of the override, but it sets the component's own switch.
  EXPECT_FALSE(hinge->enabled());
  EXPECT_EQ(box->transform().find("Extra")->gameObject().layer(), 3);
  // The prefab's own "#lid" points into this instance; the file's "#box" names the instance.
  EXPECT_EQ(box->getComponent<Linker>()->target.get(), &top->gameObject());
  Linker* holder = find("Holder")->getComponent<Linker>();
  EXPECT_EQ(holder->target.get(), &top->gameObject());
  // The id "#box" names an object, but buddy refers to a component, so it resolves to the Recorder
  // on that object. An object without one is an error, as the case ReferenceWithoutTheComponent
  // shows.
  EXPECT_EQ(holder->buddy.get(), box->getComponent<Recorder>());
}

// Each fragment must occur somewhere in the error message; their order is not checked. A case can
// thus pin down the file, the object path and the problem without spelling out the whole text.
struct BadFileCase {
  const char* name;
  const char* content;  // objects after a first, valid one; or a whole document
  bool wholeDocument;
  std::vector<std::string> fragments;
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

// Inherits the running scene "current", against which each refused file is measured.
class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSceneFileTest, IsRefusedWithFileObjectAndField) {
  // Unless the case is a whole document, its content is pasted as text after the object Early and
  // closed with "]}". It may therefore hold several objects separated by commas, as DuplicateIds
  // does, or bytes that are not valid JSON.
  const BadFileCase& c = GetParam();
  // The first object would note its Awake if any part of the file ran.
  std::string text = c.wholeDocument ? std::string(c.content)
                                     : std::string(R"({"objects": [{"name": "Early",
                                        "components": [{"type": "Recorder"}]}, )") +
                                           c.content + "]}";
  assets().writeScene("bad", text);
  // Counted before the load, so that objects left over from a half-built scene would show up as a
  // difference afterwards.
  size_t liveBefore = world().liveObjectCount();

  EXPECT_FALSE(scenes().loadScene("bad"));
  const std::string& message = scenes().lastError();
  // All the fragments are checked even after one fails, and each failure shows the full message.
  for (const std::string& fragment : c.fragments)
    EXPECT_NE(message.find(fragment), std::string::npos)
        << "missing '" << fragment << "' in: " << message;
  // One refused file gives one reported error, however deep in the file or its prefab the problem
  // lies.
  EXPECT_EQ(errors.size(), 1u);

  // Gives anything wrongly kept from the bad file a chance to run; without this tick, a missing
  // "Awake Early" would prove little and "Update Current" could not appear.
  tick();
  Lines lines = takeJournal();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Awake Early"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Update Current"), lines.end());
  // The name, the object count and the lookup check the same promise from three sides: the old
  // scene is still the active one, and nothing from the new file stayed in the world.
  EXPECT_EQ(scenes().activeSceneName(), "current");
  EXPECT_EQ(world().liveObjectCount(), liveBefore);
  EXPECT_EQ(find("Early"), nullptr);
}

// The usual start of a message. ErrorInsideThePrefabFile spells out its own, because there the
// prefab's name comes between the file name and the colon.
const char* const kFile = "scenes/bad.json: ";

INSTANTIATE_TEST_SUITE_P(
    Validation, BadSceneFileTest,
    ::testing::Values(
        BadFileCase{"UnknownComponentType",
                    R"({"name": "Root", "children": [{"name": "Kid",
                        "components": [{"type": "Nope"}]}]})",
                    false,
                    {kFile, "Root/Kid: ", "unknown component type 'Nope'"}},
        BadFileCase{"UnknownField",
                    R"({"name": "Root", "children": [{"name": "Kid",
                        "components": [{"type": "Mover", "speeed": 2}]}]})",
                    false,
                    {kFile, "Root/Kid: Mover.speeed: unknown field"}},
        BadFileCase{"WrongValueType",
                    R"({"name": "Root", "components": [{"type": "Mover", "speed": "fast"}]})",
                    false,
                    {kFile, "Root: Mover.speed: expected a number, got string"}},
        BadFileCase{"WrongVectorLength",
                    R"({"name": "Root", "components": [{"type": "Mover", "velocity": [1]}]})",
                    false,
                    {kFile, "Root: Mover.velocity: expected a list of 2 numbers"}},
        BadFileCase{"EnabledNotABool",
                    R"({"name": "Root", "components": [{"type": "Mover", "enabled": "yes"}]})",
                    false,
                    {kFile, "Root: Mover.enabled must be true or false"}},
        BadFileCase{"ComponentWithoutType",
                    R"({"name": "Root", "components": [{"speed": 1}]})",
                    false,
                    {kFile, "Root: a component needs a \"type\""}},
        BadFileCase{"DanglingPath",
                    R"({"name": "Root", "children": [{"name": "Kid",
                        "components": [{"type": "Linker", "target": "Root/Missing"}]}]})",
                    false,
                    {kFile, "Root/Kid: Linker.target: dangling reference 'Root/Missing'"}},
        BadFileCase{"DanglingId",
                    R"({"name": "Root", "components": [{"type": "Linker", "target": "#ghost"}]})",
                    false,
                    {kFile, "Root: Linker.target: dangling reference '#ghost'"}},
        BadFileCase{"ReferenceWithoutTheComponent",
                    R"({"name": "Root", "components": [{"type": "Linker", "buddy": "Root"}]})",
                    false,
                    {kFile, "Root: Linker.buddy: object 'Root' has no component of that type"}},
        BadFileCase{"ReferenceOfTheWrongKind",
                    R"({"name": "Root", "components": [{"type": "Linker", "target": 5}]})",
                    false,
                    {kFile, "Root: Linker.target: a reference must be null, a path or \"#id\""}},
        BadFileCase{"MalformedHandle",
                    R"({"name": "Root", "components": [{"type": "Linker",
                        "target": {"$handle": ["a", "b"]}}]})",
                    false,
                    {kFile, "Root: Linker.target: a reference must be null, a path or \"#id\""}},
        BadFileCase{"DuplicateIds",
                    R"({"name": "A", "id": "x"}, {"name": "B", "id": "x"})",
                    false,
                    {kFile, "B: duplicate id 'x'"}},
        BadFileCase{"UnknownObjectKey",
                    R"({"name": "Root", "colour": "red"})",
                    false,
                    {kFile, "Root: unknown key 'colour'"}},
        BadFileCase{"UnknownTransformKey",
                    R"({"name": "Root", "transform": {"size": 2}})",
                    false,
                    {kFile, "Root: transform.size: unknown key"}},
        BadFileCase{"NameNotAString", R"({"name": 5})", false, {kFile, "name must be a string"}},
        BadFileCase{"UnknownPrefab",
                    R"({"name": "Root", "children": [{"prefab": "test/Nope"}]})",
                    false,
                    {kFile, "Root/(prefab): unknown prefab 'test/Nope'"}},
        BadFileCase{"UnsafePrefabName",
                    R"({"prefab": "../scenes/current", "name": "Sneaky"})",
                    false,
                    {kFile, "Sneaky: prefab name '../scenes/current' is not a valid asset name"}},
        BadFileCase{"PrefabInstanceNameNotAString",
                    R"({"prefab": "test/Crate", "name": 7})",
                    false,
                    {kFile, "name must be a string"}},
        BadFileCase{"OverrideOfAMissingChild",
                    R"({"prefab": "test/Crate", "name": "Box",
                        "overrides": [{"path": "Lid/Knob", "active": false}]})",
                    false,
                    {kFile, "Box: overrides: no object 'Lid/Knob' in the prefab"}},
        BadFileCase{"OverridePathNotAString",
                    R"({"prefab": "test/Crate", "name": "Box",
                        "overrides": [{"path": 3, "active": false}]})",
                    false,
                    {kFile, "Box: overrides: ", "path must be a string"}},
        BadFileCase{"OverrideOfAnUnknownField",
                    R"({"prefab": "test/Crate", "name": "Box", "overrides": [{"path": "Lid",
                        "component": "Recorder", "fields": {"lable": "x"}}]})",
                    false,
                    {kFile, "Box/Lid: Recorder.lable: unknown field"}},
        BadFileCase{"OverrideOfAMissingComponent",
                    R"({"prefab": "test/Crate", "name": "Box", "overrides": [{"path": "Lid",
                        "component": "Mover", "fields": {"speed": 1}}]})",
                    false,
                    {kFile, "Box/Lid: no component Mover to override"}},
        BadFileCase{
            "ErrorInsideThePrefabFile",
            R"({"prefab": "test/Broken", "name": "Wreck"})",
            false,
            {"scenes/bad.json (prefab test/Broken): Broken/Part: Mover.sped: unknown field"}},
        BadFileCase{"PrefabFileNotJsonNamesItsLineAndColumn",
                    R"({"prefab": "test/BadSyntax", "name": "Wreck"})",
                    false,
                    {kFile, "prefabs/test/BadSyntax.json: not valid JSON: unexpected ']'",
                     "at line 2, column 30"}},
        BadFileCase{"NotJson", R"({"objects": [)", true, {kFile, "not valid JSON"}},
        BadFileCase{
            "MissingCommaNamesLineAndColumn",
            "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}",
            true,
            {kFile, "not valid JSON: unexpected '{', expected ',' or ']' at line 3, column 3"}},
        BadFileCase{"InvalidUtf8InAName",
                    "{\"name\": \"bad \xff name\"}",
                    false,
                    {kFile, "not valid JSON: invalid UTF-8 byte in a string at line 2"}},
        BadFileCase{"CommentKeysAreAllowedButOnlyThere",
                    R"({"// note": "fine", "name": "Root",
                        "components": [{"type": "Recorder", "// why": "x", "nope": 1}]})",
                    false,
                    {kFile, "Root: Recorder.nope: unknown field"}},
        BadFileCase{"NoObjectList",
                    R"({"things": []})",
                    true,
                    {kFile, "a scene file needs an \"objects\" list"}},
        BadFileCase{"UnknownTopLevelKey",
                    R"({"objects": [], "lights": 1})",
                    true,
                    {kFile, "unknown key 'lights'"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace vt::test
