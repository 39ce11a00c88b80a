// The level scenes built from the table: they load, show the chosen level with its numbers,
// hang their victims still, and every stored solution wins its level.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels/level_builder.h"
#include "src/rope/levels/level_table.h"
#include "src/rope/levels_handler.h"
#include "src/rope/victim.h"
#include "tools/rope_solver/level_runner.h"
#include "tools/rope_solver/solutions.h"

namespace vt::rope::test {
namespace {

using solver::LevelRunner;

TEST(LevelTable, LevelsOneToThirtyAndTheFirstOfEachLaterSceneAreBuiltSoundly) {
  for (int n : {1, 10, 11, 29, 30, 31, 61}) EXPECT_NE(levels::findLevel(n), nullptr) << n;
  for (const levels::LevelLayout& layout : levels::levelTable()) {
    EXPECT_THAT(levels::layoutProblems(layout), ::testing::IsEmpty()) << "level " << layout.number;
    EXPECT_GE(layout.arrows, 1);
    EXPECT_FALSE(layout.victims.empty()) << "level " << layout.number;
  }
}

TEST(LevelScenes, EveryBuiltLevelOpensWithItsRoundNumbers) {
  for (const levels::LevelLayout& layout : levels::levelTable()) {
    SCOPED_TRACE(layout.number);
    LevelRunner run(layout.number);
    auto* manager = gibbet::GameManager::instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "Lvl" + std::to_string(layout.number));
    EXPECT_EQ(manager->girlMustSave, int(layout.victims.size()));
    EXPECT_EQ(manager->arrowAvailable, layout.arrows);
    EXPECT_EQ(LevelsHandler_Gibbet::level, layout.number);
    int shown = 0;
    for (GameObject* o : run.engine().world().allObjects(false))
      if (o->name().rfind("Lvl", 0) == 0 && o->transform().parent() == nullptr) ++shown;
    EXPECT_EQ(shown, 1);
  }
}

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

TEST(LevelScenes, StoredSolutionsWinEveryBuiltLevel) {
  solver::Solutions solutions = solver::loadSolutions(VT_ROPE_SOLUTIONS);
  for (const levels::LevelLayout& layout : levels::levelTable()) {
    SCOPED_TRACE(layout.number);
    ASSERT_TRUE(solutions.count(layout.number)) << "no stored solution";
    solver::Outcome o = solver::play(layout.number, solutions[layout.number]);
    EXPECT_TRUE(o.won);
    EXPECT_FALSE(o.failed);
  }
}

TEST(LevelScenes, ABrokenSolutionsFileNamesItsFault) {
  auto dir = std::filesystem::temp_directory_path() / "rope_solutions_test";
  std::filesystem::create_directories(dir);
  auto file = dir / "broken.json";
  { std::ofstream(file) << R"({"levels": {"3": [[10, 0.2], [5]]}})"; }
  try {
    solver::loadSolutions(file);
    FAIL() << "accepted a broken file";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("broken.json"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("level 3 shot 2"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt::rope::test
