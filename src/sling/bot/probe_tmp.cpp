/*
 * Command-line probe that plays one throw in a windowless run and prints what happened. It
 * registers the component types, builds an engine with input, physics and tween systems, and lets
 * a LevelPlayer load the level and wait for the ball. After one pull it steps the engine by hand,
 * printing the ball's path, then the result and the remaining objects tagged "Pig".
 */
#include <cstdio>
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/input/register_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/tween/register_types.h"
#include "engine/tween/tween_system.h"
#include "src/core/global.h"
#include "src/core/register_types.h"
#include "src/sling/bot/level_player.h"
#include "src/sling/game_manager.h"
#include "src/sling/sling_shot.h"
#include "src/sling/register_types.h"
#include "src/text/register_types.h"
#include <cstdlib>
using namespace vt;
int main(int argc, char** argv) {
  // Types are registered before the engine and scenes exist, so that scene loading can find them.
  registerCoreGameTypes(); text::registerTextTypes(); registerPhysicsTypes(); registerInputTypes(); registerTweenTypes(); sling::registerSlingTypes();
  Engine engine;
  auto& input = engine.addSystem(std::make_unique<InputSystem>(engine));
  engine.addSystem(std::make_unique<PhysicsWorld>());
  engine.addSystem(std::make_unique<TweenSystem>());
  sling::registerSlingScenes(engine);
  sling::bot::LevelPlayer player(engine, input);
  Global::tutorialDisplaye = true;
  // Arguments are level, pull angle and pull distance, in that order; with none given it plays
  // level 1 at 225 and 1.2.
  int level = argc > 1 ? atoi(argv[1]) : 1;
  float ang = argc > 2 ? atof(argv[2]) : 225, dist = argc > 3 ? atof(argv[3]) : 1.2;
  printf("load %d\n", player.load(level));
  printf("ready %d state %d\n", player.waitForBall(), int(sling::GameManager::gameState));
  auto* s = sling::SlingShot::current();
  printf("rest %.2f %.2f ball %s\n", s->slingShootMiddleVector.x, s->slingShootMiddleVector.y, s->birdToThrow ? s->birdToThrow->name().c_str() : "-");
  player.pull({ang, dist});
  GameObject* ball = s->birdToThrow.get();
  // 300 steps of 0.02 make 6 simulated seconds.
  for (int i = 0; i < 300; ++i) {
    engine.tick(0.02);
    // Prints at steps 0, 5, up to 55, so 12 lines at most, fewer if the ball goes early. Nine
    // significant digits are enough to tell any two floats apart.
    if (i < 60 && i % 5 == 0 && ball && !ball->isDestroyed()) printf("t %.2f ball %.9g %.9g count %d state %d\n", engine.time().time, ball->transform().position().x, ball->transform().position().y, Global::count, int(sling::GameManager::gameState));
  }
  auto r = player.result(level);
  printf("count %d cleared %d failed %d stars %d\n", r.count, r.cleared, r.failed, r.stars);
  for (GameObject* o : engine.world().findGameObjectsWithTag("Pig")) printf("pig %s %.2f %.2f\n", o->name().c_str(), o->transform().position().x, o->transform().position().y);
}
