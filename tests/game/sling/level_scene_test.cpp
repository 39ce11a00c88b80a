// The generated level scenes: they load with every layer registered (drawing, UI, audio),
// place the balls so the reserved one sorts last, and set the round's values per level.

#include <gtest/gtest.h>

#include "engine/audio/register_types.h"
#include "engine/core/game_object.h"
#include "engine/render/register_types.h"
#include "engine/ui/register_types.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/sling/game_manager.h"
#include "src/sling/levels/level_scene.h"
#include "src/sling/levels/level_table.h"
#include "src/sling/register_types.h"
#include "src/sling/sling_shot.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

class LevelScene : public SlingTest {
 protected:
  LevelScene() {
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerSlingScenes(engine);
  }
};

TEST_F(LevelScene, EveryLevelLoadsWithEveryLayerRegistered) {
  for (const auto& layout : levels::forestLevels()) {
    SCOPED_TRACE(layout.level);
    ASSERT_TRUE(engine.scenes().loadScene("LEVEL" + std::to_string(layout.level)))
        << engine.scenes().lastError();
    tick();
    GameManager* gm = GameManager::current();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->target, layout.target);
    EXPECT_EQ(Global::currentLevel, layout.level);
    EXPECT_EQ(int(gm->birds.size()), layout.balls);
    ASSERT_TRUE(gm->rewardBall);
    EXPECT_EQ(gm->rewardBall->name(), levels::kRewardBallName);
    ASSERT_NE(SlingShot::current(), nullptr);
    EXPECT_FLOAT_EQ(SlingShot::current()->throwSpeed, layout.throwSpeed);
    int bottles = 0;
    for (const auto& p : layout.pieces) bottles += p.kind == levels::PieceKind::Bottle;
    EXPECT_EQ(int(gm->pigs.size()), bottles);
    EXPECT_GE(bottles, layout.target);
    EXPECT_EQ(engine.world().findGameObjectsWithTag("water").empty(), !layout.water.has_value());
  }
}

TEST_F(LevelScene, NoBottleTouchesTheGroundWhenTheLevelOpens) {
  Global::tutorialDisplaye = true;
  for (const auto& layout : levels::forestLevels()) {
    SCOPED_TRACE(layout.level);
    ASSERT_TRUE(engine.scenes().loadScene("LEVEL" + std::to_string(layout.level)));
    Global::count = 0;
    advance(3);
    EXPECT_EQ(Global::count, 0) << "a settling bottle counted by itself";
  }
}

TEST_F(LevelScene, ForestLevelsPlayTheForestMusicWhileSoundIsOn) {
  ASSERT_TRUE(engine.scenes().loadScene("LEVEL3"));
  tick(2);
  EXPECT_TRUE(bank.isPlaying("Nmusic"));
  EXPECT_EQ(bank.count("Nmusic"), 1) << "started once, not every frame";
  store_keys::slingSound.write(0);
  tick();
  EXPECT_FALSE(bank.isPlaying("Nmusic"));
}

}  // namespace
}  // namespace vt::sling::testing
