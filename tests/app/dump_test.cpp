// A dump only reads: dumping a level in play changes neither the save nor the game.

#include <gtest/gtest.h>

#include "app/register_all.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store_access.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"

namespace vt::app {
namespace {

TEST(Dump, ReadsWithoutChangingTheSaveOrTheGame) {
  auto previous = setStore(KeyValueStore::inMemory());
  registerAllTypes();
  Engine engine{EngineConfig{.assetDir = VT_TEST_ASSET_DIR, .fixedDeltaTime = 0.02f}};
  engine.addSystem(std::make_unique<PhysicsWorld>());
  registerGeneratedScenes(engine);
  store_keys::myChoosenLvl.write(1);
  ASSERT_TRUE(engine.scenes().loadScene("AllLevelsNew_Gibbet 1"));
  for (int i = 0; i < 5; ++i) engine.tick(0.02);
  auto* manager = gibbet::GameManager::instance.get();
  ASSERT_NE(manager, nullptr);
  // A perfect score: the game's own isPerfect call would now record the level as perfect.
  gibbet::GameManager::setScore(manager->perfectScore);
  store().commit();
  auto before = store().entries();
  nlohmann::json first = dumpState(engine, "");
  nlohmann::json second = dumpState(engine, "");
  EXPECT_EQ(store().entries(), before);
  EXPECT_FALSE(store().hasPendingChanges());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first["errors"], 0);
  EXPECT_FALSE(first["store"].contains("perfectLevel1"));
  setStore(std::move(previous));
}

}  // namespace
}  // namespace vt::app
