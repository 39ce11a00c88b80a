// Shattering: the object is replaced by tagged physics fragments that carry their piece of the
// sprite, take over its motion, fall, and go away when their group is deleted.

#include <cmath>

#include "engine/core/ref.h"
#include "engine/physics/detail/convex_polygon.h"
#include "engine/physics/explosion_force.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/shatter_fragment.h"
#include "engine/physics/sprite_shatter.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

using physics_detail::polygonArea;

// Shatters small boxes and checks the fragments that replace them: tags, sprite pieces, mass,
// motion and lifetime. Most tests make a bottle, call shatter() or the SpriteShatter component,
// and read the result through the returned FragmentGroup. Destruction is deferred, so a shattered
// object is marked at once but freed by the next step; checks on what is left in the world
// therefore come after steps(1).
class SpriteShattering : public PhysicsTest {
 protected:
  GameObject& bottle(Vec2 at) {
    GameObject& b = box("Bottle", at, {0.4f, 1});
    // The capital letter matters: fragments are tagged "pig", so a search for that tag does not
    // pick up the bottle itself.
    b.setTag("Pig");
    body(b).setMass(2);
    return b;
  }
  // The sprite has the same 0.4 by 1 size as the bottle's box and a central pivot, so picture and
  // collider coincide.
  static ShatterOptions withSprite() {
    ShatterOptions o;
    o.sprite = ShatterSprite{
        "rope/bottle_green", Color{0.5f, 1, 0.5f, 1}, {0.4f, 1}, {0.5f, 0.5f}, "Bottles", 3};
    return o;
  }
};

TEST_F(SpriteShattering, ReplacesTheObjectByTaggedFragmentsThatDeleteFragmentsRemoves) {
  GameObject& b = bottle({0, 3});
  body(b).setVelocity({1, 0});
  ObjectRef bottleRef = &b;
  FragmentGroup group = shatter(b, 6, "pig", withSprite());
  EXPECT_TRUE(b.isDestroyed());
  EXPECT_FALSE(bottleRef) << "the original reads as gone at once";

  std::vector<GameObject*> pieces = group.fragments();
  ASSERT_EQ(pieces.size(), 6u);
  float uvArea = 0, mass = 0;
  for (GameObject* p : pieces) {
    EXPECT_EQ(p->tag(), "pig");
    auto* fragment = p->getComponent<ShatterFragment>();
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->sprite, "rope/bottle_green");
    EXPECT_EQ(fragment->tint, (Color{0.5f, 1, 0.5f, 1}));
    EXPECT_EQ(fragment->sortingLayer, "Bottles");
    EXPECT_EQ(fragment->sortingOrder, 3);
    EXPECT_EQ(fragment->sourceName, "Bottle");
    uvArea += polygonArea(fragment->uvPolygon);
    // UV coordinates run from 0 to 1 over a sprite of 0.4 by 1 units, so a piece with a UV area of
    // 0.25 must have a local area of 0.1.
    EXPECT_NEAR(polygonArea(fragment->localPolygon), polygonArea(fragment->uvPolygon) * 0.4f,
                1e-5f);
    Rigidbody2D& rb = body(*p);
    EXPECT_EQ(rb.bodyType(), BodyType2D::Dynamic);
    mass += rb.mass();
    // The bottle was moving at (1, 0) and its pieces inherit that, so it is subtracted to leave
    // just the outward part.
    float spread = (rb.velocity() - Vec2{1, 0}).length();
    EXPECT_GE(spread, 1.0f - 1e-4f) << "outward spread of 50..100 % of 2 units/s";
    EXPECT_LE(spread, 2.0f + 1e-4f);
    EXPECT_TRUE(p->getComponent<PolygonCollider2D>()->hasShape());
  }
  EXPECT_NEAR(uvArea, 1, 1e-4f) << "the pieces cover the whole sprite";
  EXPECT_NEAR(mass, 2, 1e-4f) << "the bottle's mass, shared by area";

  steps(1);
  EXPECT_EQ(world().find("Bottle"), nullptr);
  // Pieces knock each other, but together they fall freely: their momentum changes by gravity.
  auto momentumY = [&] {
    float sum = 0;
    // Collisions between pieces push both sides equally and oppositely, so they cancel in this
    // sum, while a single piece's velocity could not be predicted.
    for (GameObject* p : group.fragments()) sum += body(*p).mass() * body(*p).velocity().y;
    return sum;
  };
  float before = momentumY();
  steps(24);
  // The total mass is 2, so gravity removes 2 × 9.81 × kStep of momentum per step, over 24 steps.
  EXPECT_NEAR(momentumY(), before - 2 * 9.81f * 24 * kStep, 1e-3f) << "falling";

  group.deleteFragments();
  // The copy refers to the same fragments as the group, so this second call meets pieces that are
  // already deleted.
  FragmentGroup copy = group;
  copy.deleteFragments();  // harmless twice
  steps(1);
  EXPECT_FALSE(group.valid());
  EXPECT_TRUE(world().findGameObjectsWithTag("pig").empty());
  EXPECT_EQ(physics.bodyCount(), 0);
}

// Each fragment, placed by its transform, covers exactly its UV piece of the sprite where the
// sprite was: the renderer can clip the sprite to it.
TEST_F(SpriteShattering, FragmentPolygonsMapTheirUVsOntoTheSpriteWhereItWas) {
  GameObject& b = bottle({2, 1});
  b.transform().setEulerAngles({0, 0, 30});
  // The negative x scale mirrors the sprite and doubles its width, which together with the
  // rotation exposes a transform applied in the wrong order.
  b.transform().setLocalScale({-2, 1, 1});
  ShatterOptions options = withSprite();
  // The pivot moves to the middle of the bottom edge, so v = 0 lies at the object's position.
  options.sprite->pivot = {0.5f, 0};
  Quat rotation = b.transform().rotation();
  FragmentGroup group = shatter(b, 5, "pig", options);
  for (GameObject* p : group.fragments()) {
    const auto& f = *p->getComponent<ShatterFragment>();
    ASSERT_EQ(f.uvPolygon.size(), f.localPolygon.size());
    for (size_t i = 0; i < f.uvPolygon.size(); ++i) {
      Vec2 uv = f.uvPolygon[i];
      // For uv (1, 1) this gives (-0.4, 1); turned by 30 degrees and moved by (2, 1) it lands near
      // (1.154, 1.666).
      Vec2 spriteLocal{(uv.x - 0.5f) * 0.4f * -2, uv.y * 1};
      Vec3 expected = Vec3{2, 1} + rotation.rotate(Vec3(spriteLocal));
      Vec3 actual = p->transform().transformPoint(Vec3(f.localPolygon[i]));
      EXPECT_NEAR(actual.x, expected.x, 1e-4f);
      EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
  }
}

TEST_F(SpriteShattering, TheSameSceneShattersTheSameWay) {
  // Each call builds a fresh engine, so equal cuts cannot come from shared world state, and a
  // random source that carried on between calls would show up as a difference.
  auto cuts = [] {
    Engine e{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
    e.addSystem(std::make_unique<PhysicsWorld>());
    GameObject& b = e.world().createObject("Bottle");
    b.addComponent<BoxCollider2D>();
    std::vector<std::vector<Vec2>> out;
    for (GameObject* p : shatter(b, 7, "pig").fragments())
      out.push_back(p->getComponent<ShatterFragment>()->uvPolygon);
    return out;
  };
  EXPECT_EQ(cuts(), cuts());
}

TEST_F(SpriteShattering, WithoutASpriteTheColliderGivesTheSizeAndPivot) {
  GameObject& b = box("Brick", {0, 0}, {0.5f, 2}, std::nullopt);
  // A box 2 units high, shifted up by 1, spans y from 0 to 2 with the object's position at its
  // bottom edge. Ignoring the offset would give -1 to 1.
  b.getComponent<BoxCollider2D>()->setOffset({0, 1});
  FragmentGroup group = shatter(b, 4, "Brick");
  float lowest = INFINITY, highest = -INFINITY;
  for (GameObject* p : group.fragments())
    for (Vec2 c : p->getComponent<ShatterFragment>()->localPolygon) {
      float y = p->transform().transformPoint(Vec3(c)).y;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
  EXPECT_NEAR(lowest, 0, 1e-4f);
  EXPECT_NEAR(highest, 2, 1e-4f);
  EXPECT_TRUE(group.fragments()[0]->getComponent<ShatterFragment>()->sprite.empty());
}

TEST_F(SpriteShattering, TheRenderLayersSpriteSourceDescribesWhatIsShattered) {
  // The source is a global setting that shatter() consults when its options carry no sprite, as
  // here.
  setShatterSpriteSource([](const GameObject& o) -> std::optional<ShatterSprite> {
    if (o.name() != "Bottle") return std::nullopt;
    ShatterSprite s;
    s.sprite = "sling/bottle_red";
    s.size = {0.3f, 0.9f};
    return s;
  });
  FragmentGroup group = shatter(bottle({0, 0}), 3, "pig");
  // Reset before the assertions, because a failing ASSERT returns early and would leave the source
  // installed for later tests.
  setShatterSpriteSource({});
  ASSERT_FALSE(group.fragments().empty());
  EXPECT_EQ(group.fragments()[0]->getComponent<ShatterFragment>()->sprite, "sling/bottle_red");
}

TEST_F(SpriteShattering, TheComponentShattersItsObjectOnceAndItsGroupOutlivesIt) {
  GameObject& b = bottle({0, 2});
  auto& shatterer = b.addComponent<SpriteShatter>();
  shatterer.pieces = 4;
  shatterer.fragmentTag = "pig";
  shatterer.explode();
  // The second call must do nothing: a repeat would leave more than the 4 pieces expected below.
  shatterer.explode();
  // The group is copied out now because the component that holds it is gone after the next step.
  FragmentGroup kept = shatterer.fragments();
  EXPECT_EQ(kept.fragments().size(), 4u);
  // The bottle's pieces fly apart as a blast at its place pushes them, in the same frame.
  EXPECT_EQ(ExplosionForce::apply({0, 2}, 2, 1), 4);
  steps(1);  // the bottle and its component are freed
  EXPECT_EQ(world().findGameObjectsWithTag("pig").size(), 4u);
  kept.deleteFragments();
  steps(1);
  EXPECT_TRUE(world().findGameObjectsWithTag("pig").empty());
}

TEST_F(SpriteShattering, ADestroyedTargetGivesNothing) {
  GameObject& b = bottle({0, 0});
  // The object is only marked here, so the reference is still usable, but shatter() must notice
  // the mark and make no pieces.
  world().destroy(b);
  FragmentGroup group = shatter(b, 5, "pig");
  EXPECT_FALSE(group.valid());
  EXPECT_TRUE(group.fragments().empty());
}

}  // namespace
}  // namespace vt::test
