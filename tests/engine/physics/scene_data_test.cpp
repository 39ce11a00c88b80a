// Physics components as scene files describe them: registered names and fields, references
// between them, copies, operations by name, and a clear error for a bad value.

#include <nlohmann/json.hpp>

#include "engine/core/instantiate.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/explosion_force.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/sprite_shatter.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Builds small levels from JSON with the scene loader, then inspects the live components, the
// physics world and the loader's error text. Tests call build() first: it stages the objects and
// commits them to the world if the document was accepted, so a rejected one leaves nothing to
// find. The bad-value tests derive from the same fixture and feed it one broken component at a
// time.
class SceneData : public PhysicsTest {
 protected:
  BuildResult build(const json& doc) {
    BuildResult r = buildScene(world(), doc, "test.json", engine.scenes().prefabs());
    if (r.ok()) world().commitStaged(r.roots);
    return r;
  }
};

// The lamp lists its joint ahead of its own body, so loading must not depend on component order.
// Its anchor (0, 0.5) from position (0, 2.5) puts the pivot at (0, 3), the centre of the beam.
const json kLevel = json::parse(R"({"objects": [
  {"name": "Ground", "tag": "ground", "transform": {"position": [0, -0.5]},
   "components": [{"type": "BoxCollider2D", "size": [20, 1], "friction": 0.8}]},
  {"name": "Beam", "transform": {"position": [0, 3]},
   "components": [{"type": "Rigidbody2D", "bodyType": 2},
                  {"type": "BoxCollider2D", "size": [2, 0.2]}]},
  {"name": "Lamp", "transform": {"position": [0, 2.5]},
   "components": [{"type": "HingeJoint2D", "connectedBody": "Beam", "anchor": [0, 0.5]},
                  {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0.5, "linearDrag": 0.1},
                  {"type": "CircleCollider2D", "radius": 0.25, "offset": [0, -0.1]}]},
  {"name": "Ball", "layer": 4, "transform": {"position": [6, 1]},
   "components": [{"type": "Rigidbody2D", "isKinematic": true},
                  {"type": "CircleCollider2D", "radius": 4.5}]},
  {"name": "Shard", "transform": {"position": [-6, 1]},
   "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]],
                   "isTrigger": true},
                  {"type": "SpriteShatter", "pieces": 5, "fragmentTag": "pig"}]},
  {"name": "Blast", "components": [{"type": "ExplosionForce", "force": 7, "radius": 2}]}
]})");

TEST_F(SceneData, BuildsBodiesCollidersAndJointsFromTheirRegisteredFields) {
  ASSERT_TRUE(build(kLevel).ok());
  GameObject* lamp = world().find("Lamp");
  ASSERT_NE(lamp, nullptr);
  Rigidbody2D& rb = body(*lamp);
  EXPECT_EQ(rb.mass(), 2);
  EXPECT_EQ(rb.gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(rb.linearDrag(), 0.1f);
  auto& hinge = *lamp->getComponent<HingeJoint2D>();
  // The scene text names an object, "Beam", but the reference resolves to the Rigidbody2D on it.
  EXPECT_EQ(hinge.connectedBody.get(), world().find("Beam")->getComponent<Rigidbody2D>());
  EXPECT_TRUE(hinge.isConnected());
  EXPECT_EQ(body(*world().find("Beam")).bodyType(), BodyType2D::Static);

  GameObject* ballObject = world().find("Ball");
  EXPECT_EQ(body(*ballObject).bodyType(), BodyType2D::Kinematic);
  // The ball's centre is (6, 1), so this point lies 3 units to its right: inside the radius of
  // 4.5, and above the ground, whose top is at y = 0.
  EXPECT_EQ(physics.overlapPoint({9, 1}), ballObject->getComponent<CircleCollider2D>());
  EXPECT_TRUE(world().find("Shard")->getComponent<PolygonCollider2D>()->isTrigger());
  EXPECT_EQ(world().find("Blast")->getComponent<ExplosionForce>()->force, 7);

  // The lamp's own gravity scale is 0.5, so without a working joint it would drop well past the
  // tolerance. Its collider sits straight below the pivot, so it has no reason to swing either.
  steps(60);
  EXPECT_NEAR(lamp->transform().position().y, 2.5f, 0.02f) << "it hangs from the beam";
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneData, CopiesKeepTheSettingsButNotTheMotion) {
  ASSERT_TRUE(build(kLevel).ok());
  GameObject* original = world().find("Ball");
  // Motion is given to the original before copying, so a zero velocity on the copy shows that it
  // was left behind.
  body(*original).setVelocity({1, 0});
  GameObject* copy = instantiate(*original, Vec3{-10, 5}, Quat::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(body(*copy).bodyType(), BodyType2D::Kinematic);
  EXPECT_EQ(copy->getComponent<CircleCollider2D>()->radius(), 4.5f);
  EXPECT_EQ(body(*copy).velocity(), (Vec2{0, 0}));
  // The copy must have its own shape at its new place: (-10, 8) is 3 units above its centre and
  // far outside the original ball.
  EXPECT_EQ(physics.overlapPoint({-10, 8}), copy->getComponent<CircleCollider2D>());
}

TEST_F(SceneData, OperationsAreReachableByName) {
  ASSERT_TRUE(build(kLevel).ok());
  GameObject* shard = world().find("Shard");
  auto* shatterer = shard->getComponent<SpriteShatter>();
  // The message text alone selects the operation; the piece count and tag come from the scene
  // fields.
  shard->sendMessage("explode");
  EXPECT_TRUE(shatterer->exploded());
  EXPECT_TRUE(shard->isDestroyed());
  // The shard is marked destroyed but not yet freed, as no step has run, so its component can
  // still be asked for the fragments.
  std::vector<GameObject*> pieces = shatterer->fragments().fragments();
  EXPECT_EQ(pieces.size(), 5u);
  for (GameObject* p : pieces) EXPECT_EQ(p->tag(), "pig");
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique in the suite.
struct BadCase {
  const char* name;
  const char* component;
  const char* mustMention;
};

// SceneData takes no parameter, so the parameter interface is mixed in here to make GetParam()
// available to TEST_P.
class BadValues : public SceneData, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadValues, RejectTheFileNamingObjectFieldAndProblem) {
  json doc = {
      {"objects", {{{"name", "Crate"}, {"components", {json::parse(GetParam().component)}}}}}};
  BuildResult r = build(doc);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find("test.json"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Crate"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(GetParam().mustMention), std::string::npos) << r.error;
  // A rejected document must leave neither an object nor a physics body behind, even though
  // building had begun.
  EXPECT_EQ(world().find("Crate"), nullptr);
  EXPECT_EQ(physics.bodyCount(), 0);
}

// The cases fail in different ways: a number outside the enum, a wrong JSON type, a misspelt key
// that must not be silently skipped, and a reference to an object that the document lacks.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValues,
    ::testing::Values(
        BadCase{"BodyTypeOutOfRange", R"({"type": "Rigidbody2D", "bodyType": 5})", "body type"},
        BadCase{"RadiusNotANumber", R"({"type": "CircleCollider2D", "radius": "big"})", "radius"},
        BadCase{"UnknownField", R"({"type": "BoxCollider2D", "sise": [1, 1]})", "sise"},
        BadCase{"JointToNothing", R"({"type": "HingeJoint2D", "connectedBody": "Nowhere"})",
                "Nowhere"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneData, EveryComponentIsRegisteredUnderItsSceneName) {
  for (const char* name :
       {"Rigidbody2D", "Collider2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D",
        "HingeJoint2D", "SpriteShatter", "ShatterFragment", "ExplosionForce"})
    EXPECT_NE(TypeRegistry::instance().find(name), nullptr) << name;
  // Looking up a field on the derived type must also search its base, or scene files could not set
  // isTrigger on a circle.
  const TypeInfo* circle = TypeRegistry::instance().find("CircleCollider2D");
  ASSERT_NE(circle, nullptr);
  EXPECT_NE(circle->findField("isTrigger"), nullptr) << "inherited from Collider2D";
  EXPECT_NE(TypeRegistry::instance().findStatics("Physics2D"), nullptr);
}

}  // namespace
}  // namespace vt::test
