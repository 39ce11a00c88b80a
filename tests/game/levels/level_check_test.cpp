// One test per level file of each game, so a failing level is named and levels run in
// parallel: the file reads with a sound layout, the level opens in its scene with its round
// numbers and playing, and its stored solution wins.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/core/global.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels/level_layout.h"
#include "src/rope/levels_handler.h"
#include "src/sling/game_manager.h"
#include "src/sling/levels/level_layout.h"
#include "src/sling/levels/level_scene.h"
#include "src/sling/sling_shot.h"
#include "tools/rope_solver/level_runner.h"
#include "tools/rope_solver/solutions.h"
#include "tools/sling_solver/level_player.h"

namespace vt::levels::test {
namespace {

const std::filesystem::path kAssets = VT_TEST_ASSET_DIR;

std::string levelName(const ::testing::TestParamInfo<int>& info) {
  return "Level" + std::to_string(info.param);
}

const SolutionTable& solutionsOf(const char* game) {
  static std::map<std::string, SolutionTable> cache;
  auto it = cache.find(game);
  if (it == cache.end())
    it = cache
             .emplace(game,
                      readSolutions(kAssets / solutionFileLabel(game), solutionFileLabel(game)))
             .first;
  return it->second;
}

class RopeLevel : public ::testing::TestWithParam<int> {};

TEST_P(RopeLevel, OpensWithItsRoundNumbersAndItsStoredSolutionWins) {
  int number = GetParam();
  rope::levels::LevelLayout layout = rope::levels::loadLevel(kAssets, number);
  {
    rope::solver::LevelRunner run(number);
    auto* manager = gibbet::GameManager::instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "Lvl" + std::to_string(number));
    EXPECT_EQ(manager->girlMustSave, int(layout.victims.size()));
    EXPECT_EQ(manager->arrowAvailable, layout.arrows);
    EXPECT_EQ(manager->state, gibbet::GameManager::GameState::Playing);
    EXPECT_EQ(rope::LevelsHandler_Gibbet::level, number);
    int shown = 0;
    for (GameObject* o : run.engine().world().allObjects(false))
      if (o->name().rfind("Lvl", 0) == 0 && o->transform().parent() == nullptr) ++shown;
    EXPECT_EQ(shown, 1) << "only the chosen level is showing";
  }
  const SolutionTable& solutions = solutionsOf(rope::levels::kGame);
  auto stored = solutions.find(number);
  ASSERT_NE(stored, solutions.end()) << "no stored solution: run rope_solver --levels " << number;
  std::vector<rope::solver::Gesture> shots;
  for (const Shot& s : stored->second.shots) shots.push_back({s.angle, s.length});
  rope::solver::Outcome o = rope::solver::play(number, shots);
  EXPECT_TRUE(o.won);
  EXPECT_FALSE(o.failed);
  EXPECT_EQ(o.errors, 0u) << "the error guard caught exceptions during the replay";
}

INSTANTIATE_TEST_SUITE_P(Files, RopeLevel, ::testing::ValuesIn(rope::levels::levelNumbers(kAssets)),
                         levelName);

class SlingLevel : public ::testing::TestWithParam<int> {};

TEST_P(SlingLevel, OpensWithItsRoundNumbersAndSettlesWithoutCounting) {
  int number = GetParam();
  sling::levels::LevelLayout layout = sling::levels::loadLevel(kAssets, number);
  sling::bot::Sandbox sandbox;
  Global::tutorialDisplaye = true;
  sling::bot::LevelPlayer& player = sandbox.player();
  ASSERT_TRUE(player.load(number)) << player.lastError();
  sling::GameManager* gm = sling::GameManager::current();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->target, layout.target);
  EXPECT_EQ(Global::currentLevel, number);
  EXPECT_EQ(int(gm->birds.size()), layout.balls);
  ASSERT_TRUE(gm->rewardBall);
  EXPECT_EQ(gm->rewardBall->name(), sling::levels::kRewardBallName);
  ASSERT_NE(sling::SlingShot::current(), nullptr);
  EXPECT_FLOAT_EQ(sling::SlingShot::current()->throwSpeed, layout.throwSpeed);
  EXPECT_EQ(int(gm->pigs.size()), layout.bottles());
  EXPECT_EQ(sandbox.engine().world().findGameObjectsWithTag("water").empty(),
            !layout.water.has_value());
  EXPECT_TRUE(player.waitForBall()) << "the first ball never came";
  Global::count = 0;
  for (int i = 0; i < 150; ++i) sandbox.engine().tick(0.02);
  EXPECT_EQ(Global::count, 0) << "a settling bottle counted by itself";
}

TEST_P(SlingLevel, StoredSolutionClearsItWithItsStars) {
  int number = GetParam();
  const SolutionTable& solutions = solutionsOf(sling::levels::kGame);
  auto stored = solutions.find(number);
  ASSERT_NE(stored, solutions.end()) << "no stored solution: run sling_solver --levels " << number;
  std::vector<sling::bot::Pull> pulls;
  for (const Shot& s : stored->second.shots) pulls.push_back({s.angle, s.length});
  sling::bot::PlayResult r = sling::bot::playFresh(number, pulls);
  EXPECT_TRUE(r.cleared);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.errors, 0u) << "the error guard caught exceptions during the replay";
  if (stored->second.stars) {
    EXPECT_EQ(r.stars, *stored->second.stars);
  }
  EXPECT_EQ(r.throws, int(pulls.size()));
}

INSTANTIATE_TEST_SUITE_P(Files, SlingLevel,
                         ::testing::ValuesIn(sling::levels::levelNumbers(kAssets)), levelName);

TEST(StoredSolutions, NameOnlyLevelsThatHaveFiles) {
  for (const char* game : {rope::levels::kGame, sling::levels::kGame}) {
    std::vector<int> files = levelNumbers(kAssets, game);
    for (const auto& [level, solution] : solutionsOf(game)) {
      EXPECT_TRUE(std::binary_search(files.begin(), files.end(), level))
          << game << " level " << level;
      EXPECT_FALSE(solution.shots.empty()) << game << " level " << level;
    }
  }
}

}  // namespace
}  // namespace vt::levels::test
