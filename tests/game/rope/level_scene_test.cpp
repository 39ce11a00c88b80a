// The rope level scenes hang their victims still and move on one level per next press. (Each
// level's own checks are in tests/game/levels.)

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/ui_manager.h"
#include "tools/rope_solver/level_runner.h"

namespace vt::rope::test {
namespace {

using solver::LevelRunner;

TEST(LevelScenes, VictimsHangStillUntilTheirRopeIsCut) {
  LevelRunner run(10);
  auto bodyPositions = [&] {
    std::vector<Vec3> out;
    for (GameObject* o : run.engine().world().findGameObjectsWithTag("Girl"))
      out.push_back(o->transform().position());
    return out;
  };
  std::vector<Vec3> before = bodyPositions();
  ASSERT_EQ(before.size(), 2u);  // level 10: a girl, a man and a dog
  run.finish(3.0f);
  std::vector<Vec3> after = bodyPositions();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(distance(before[i], after[i]), 0.05f) << i;
  EXPECT_FALSE(run.outcome().failed);
}

}  // namespace
}  // namespace vt::rope::test

namespace vt::rope::test {
namespace {

// A play opens a scene holding only its level; it must go exactly as in the whole scene of
// the level's range, which the game opens. (Solvers and stored solutions rely on it.)
TEST(LevelScenes, OneLevelScenePlaysAsTheWholeScene) {
  const std::vector<solver::Gesture> shots{{30, 0.16f}, {10, 0.2f}, {55, 0.13f}};
  for (int level : {1, 10, 29}) {
    SCOPED_TRACE(level);
    {
      LevelRunner one(level);
      int levelObjects = 0;
      for (GameObject* o : one.engine().world().allObjects())
        levelObjects += o->name().starts_with("Lvl");
      EXPECT_EQ(levelObjects, 1);
    }
    solver::Outcome alone = solver::play(level, shots);
    solver::Outcome whole = solver::play(level, shots, LevelScope::EveryLevel);
    EXPECT_EQ(alone.won, whole.won);
    EXPECT_EQ(alone.failed, whole.failed);
    EXPECT_EQ(alone.rescued, whole.rescued);
    EXPECT_EQ(alone.ropesCut, whole.ropesCut);
    EXPECT_EQ(alone.arrowsLeft, whole.arrowsLeft);
    EXPECT_EQ(alone.gameSeconds, whole.gameSeconds);
    EXPECT_EQ(alone.errors, 0u);
  }
}

// Thirty presses of the success panel's next button from level 1: each level once, in order,
// the thirtieth crossing into the second scene through its loading screen.
TEST(LevelScenes, EachNextPressAdvancesExactlyOneLevel) {
  LevelRunner run(1, LevelScope::EveryLevel);
  Engine& engine = run.engine();
  auto tick = [&](double s) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.tick(1.0 / 60);
  };
  std::vector<int> visited;
  std::vector<std::string> scenes;
  for (int press = 0; press < 30; ++press) {
    UIManager* ui = UIManager::instiance.get();
    ASSERT_NE(ui, nullptr) << "press " << press;
    ui->ShowGameSuccess();
    tick(0.6);
    GameObject* next = engine.world().findPath("LevelUI/Screens/GameSuccess/Panel/Next", false);
    ASSERT_NE(next, nullptr) << "press " << press;
    next->getComponent<Button>()->click();
    int before = LevelsHandler_Gibbet::level;
    for (int f = 0; f < 600; ++f) {
      engine.tick(1.0 / 60);
      const std::string& scene = engine.scenes().activeSceneName();
      if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
      auto* round = gibbet::GameManager::instance.get();
      if (round && round->levelNumber != before &&
          round->state == gibbet::GameManager::GameState::Playing)
        break;
    }
    ASSERT_NE(gibbet::GameManager::instance.get(), nullptr) << "press " << press;
    visited.push_back(gibbet::GameManager::instance->levelNumber);
  }
  std::vector<int> expected;
  for (int n = 2; n <= 31; ++n) expected.push_back(n);
  EXPECT_EQ(visited, expected);
  // The hand-over goes through the second scene's loading screen wherever the game has one.
  std::vector<std::string> expectedScenes{"AllLevelsNew_Gibbet 1"};
  if (engine.scenes().hasScene("loadingscreen_all_level_1"))
    expectedScenes.push_back("loadingscreen_all_level_1");
  expectedScenes.push_back("AllLevelsNew_Gibbet 2");
  EXPECT_EQ(scenes, expectedScenes);
}

}  // namespace
}  // namespace vt::rope::test
