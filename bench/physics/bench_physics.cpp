// Cost of the physics layer. One fixed step of a 200-box stack through PhysicsWorld::step
// (transform sync, contact bookkeeping, dispatch) beside stepping the very same Box2D world
// directly, and beside a Box2D world built without our layer; the first over the second is
// the layer's overhead (target: within 1.3x). Sleeping is off so every step does full work.
// Also one shatter of a bottle into 8 fragments (target: under 0.2 ms).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sprite_shatter.h"

namespace {

using namespace vt;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 60;

// A truncated pyramid, rows of 20 down to 5 boxes: 200 boxes on a static floor.
template <class AddBox>
void buildStack(AddBox&& add) {
  for (int row = 0, width = 20; width >= 5; ++row, --width)
    for (int i = 0; i < width; ++i)
      add(Vec2{-10.0f + 0.5f * float(row) + float(i) * 1.0f + 0.5f, 0.5f + float(row)});
}

struct LayerScene {
  LayerScene() {
    registerPhysicsTypes();
    physics = &engine.addSystem(std::make_unique<PhysicsWorld>());
    physics->setAllowSleeping(false);
    GameObject& ground = engine.world().createObject("Ground");
    ground.transform().setPosition({0, -0.5f});
    ground.addComponent<BoxCollider2D>().setSize({60, 1});
    int n = 0;
    buildStack([&](Vec2 at) {
      GameObject& o = engine.world().createObject("Box");
      o.transform().setPosition(at);
      o.addComponent<Rigidbody2D>();
      o.addComponent<BoxCollider2D>().setSize({0.98f, 0.98f});
      ++n;
    });
    for (int i = 0; i < kWarmUpSteps; ++i) physics->step(kStep);
    bodies = n;
  }
  Engine engine{EngineConfig{.assetDir = "assets"}};
  PhysicsWorld* physics = nullptr;
  int bodies = 0;
};

void BM_StackStep_ThroughOurLayer(benchmark::State& state) {
  LayerScene scene;
  for (auto _ : state) scene.physics->step(kStep);
  state.counters["bodies"] = scene.bodies;
  state.counters["contacts"] = scene.physics->contactCount();
}
BENCHMARK(BM_StackStep_ThroughOurLayer)->Unit(benchmark::kMicrosecond);

void BM_StackStep_SameBox2DWorldDirectly(benchmark::State& state) {
  LayerScene scene;
  b2World& world = scene.physics->impl().world;
  for (auto _ : state) world.Step(kStep, 8, 3);
  state.counters["bodies"] = scene.bodies;
  state.counters["contacts"] = scene.physics->contactCount();
}
BENCHMARK(BM_StackStep_SameBox2DWorldDirectly)->Unit(benchmark::kMicrosecond);

void BM_StackStep_PlainBox2DWorld(benchmark::State& state) {
  b2World world({0, -9.81f});
  world.SetAllowSleeping(false);
  b2BodyDef groundDef;
  groundDef.position.Set(0, -0.5f);
  b2PolygonShape groundShape;
  groundShape.SetAsBox(30, 0.5f);
  world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0);
  int n = 0;
  buildStack([&](Vec2 at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    def.angularDamping = 0.05f;
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.49f, 0.49f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f / (0.98f * 0.98f);  // mass 1, as the layer's default
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    ++n;
  });
  for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  int touching = 0;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
  state.counters["bodies"] = n;
  state.counters["contacts"] = touching;
}
BENCHMARK(BM_StackStep_PlainBox2DWorld)->Unit(benchmark::kMicrosecond);

// A bottle as the games have it: a dynamic body with a box collider, shattered into 8.
void BM_ShatterBottle(benchmark::State& state) {
  registerPhysicsTypes();
  Engine engine{EngineConfig{.assetDir = "assets"}};
  engine.addSystem(std::make_unique<PhysicsWorld>());
  ShatterOptions options;
  options.sprite = ShatterSprite{};
  options.sprite->sprite = "sling/bottle_green";
  options.sprite->size = {0.4f, 1.1f};
  for (auto _ : state) {
    GameObject& bottle = engine.world().createObject("Bottle");
    bottle.setTag("Pig");
    bottle.transform().setPosition({0, 2});
    bottle.addComponent<Rigidbody2D>().setVelocity({1, -2});
    bottle.addComponent<BoxCollider2D>().setSize({0.4f, 1.1f});
    auto start = std::chrono::steady_clock::now();
    FragmentGroup group = shatter(bottle, 8, "pig", options);
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    benchmark::DoNotOptimize(group);
    group.deleteFragments();
    engine.tick(0);  // frees the bottle and its fragments
  }
}
BENCHMARK(BM_ShatterBottle)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
