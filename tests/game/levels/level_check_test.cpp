// One test per level file of each game, so a failing level is named and levels run in
// parallel: the file reads with a sound layout, the level opens in its scene with its round
// numbers, playing and its bottles in view, and its stored solution wins. Then the slingshot
// levels' worlds and chains, and the per-level round rules as they hold in the real level scenes.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/store_access.h"
#include "engine/ui/text.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels/level_layout.h"
#include "src/rope/levels_handler.h"
#include "src/sling/ads/ad_script.h"
#include "src/sling/camera_view.h"
#include "src/sling/controls/menuctrl.h"
#include "src/sling/game_manager.h"
#include "src/sling/levels/level_layout.h"
#include "src/sling/levels/level_scene.h"
#include "src/sling/presentation.h"
#include "src/sling/round_rules.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_shot.h"
#include "src/sling_menus/level_menu_controller.h"
#include "src/sling_menus/main_menu_controller.h"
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
  // Every ball waits on screen (the camera is home, 16:9, the narrowest view any window shape
  // gets), clear of the slingshot, and no waiting ball hides another.
  std::vector<GameObject*> balls;
  for (const ObjectRef& ball : gm->birds) balls.push_back(ball.get());
  balls.push_back(gm->rewardBall.get());
  constexpr float kBallSpriteRadius = 0.9f, kSlingshotStemHalfWidth = 0.27f;
  for (size_t i = 0; i < balls.size(); ++i) {
    ASSERT_TRUE(balls[i]);
    Vec3 at = balls[i]->transform().position();
    for (Vec3 corner : {at - Vec3{kBallSpriteRadius, kBallSpriteRadius, 0},
                        at + Vec3{kBallSpriteRadius, kBallSpriteRadius, 0}}) {
      Vec3 v = sling::view::worldToViewportPoint(corner);
      EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
          << balls[i]->name() << " waits at " << at.x << "," << at.y << " off screen";
    }
    EXPECT_LE(at.x + kBallSpriteRadius, sling::levels::kSlingshotX - kSlingshotStemHalfWidth)
        << balls[i]->name() << " touches the slingshot";
    // The extra ball comes only when the others are thrown, so it may share a place.
    for (size_t j = i + 1; j + 1 < balls.size(); ++j)
      EXPECT_GE(distance(at.xy(), balls[j]->transform().position().xy()), kBallSpriteRadius)
          << balls[i]->name() << " hides " << balls[j]->name();
  }
  ASSERT_TRUE(player.waitForBall()) << "the first ball never came";
  EXPECT_EQ(sling::GameManager::gameState, sling::GameState::Playing);
  // The camera is home: every target bottle must stand inside the 16:9 view.
  Vec2 screen = sling::view::screenSize();
  ASSERT_FLOAT_EQ(screen.x * 9, screen.y * 16);
  for (const ObjectRef& pig : gm->pigs) {
    ASSERT_TRUE(pig);
    Vec3 at = pig->transform().position();
    for (Vec3 corner : {Vec3{at.x - 0.18f, at.y - sling::levels::kBottleHeight / 2, 0},
                        Vec3{at.x + 0.18f, at.y + sling::levels::kBottleHeight / 2, 0}}) {
      Vec3 v = sling::view::worldToViewportPoint(corner);
      EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
          << pig->name() << " at x " << at.x << " starts off screen";
    }
  }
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
  // The star gates count on a three-star line for every level.
  EXPECT_EQ(stored->second.stars, std::optional<int>(3))
      << "the stored line is not a three-star one";
}

INSTANTIATE_TEST_SUITE_P(Files, SlingLevel,
                         ::testing::ValuesIn(sling::levels::levelNumbers(kAssets)), levelName);

enum class World { Forest, Desert, Snow };

// The worlds of the slingshot game and their level chains in play order.
struct Chain {
  World world;
  sling::rules::World rules;  // what the round's rules say
  const char* grid;           // the world's grid under the level menu's canvas
  std::vector<int> levels;
};

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Chain>& chains() {
  static const std::vector<Chain> all = {
      {World::Forest, sling::rules::World::Forest, "Forest", joined(range(1, 12), range(113, 150))},
      {World::Desert, sling::rules::World::Desert, "Desert",
       joined(range(13, 24), range(213, 224))},
      {World::Snow, sling::rules::World::Snow, "Snow", range(25, 36)},
  };
  return all;
}

int worldStars(World world) {
  switch (world) {
    case World::Forest:
      return sling_menus::MainMenuController::getNatureStars();
    case World::Desert:
      return sling_menus::MainMenuController::getDesertStars();
    case World::Snow:
      return sling_menus::MainMenuController::getSnowStars();
  }
  return -1;
}

TEST(SlingWorlds, EveryLevelFileSitsInItsWorldsGridAndCountsForItsStars) {
  std::vector<int> files = sling::levels::levelNumbers(kAssets);
  std::vector<int> placed;
  sling::bot::Sandbox sandbox;
  ASSERT_TRUE(sandbox.engine().scenes().loadScene("LEVEL_SELECT_new"));
  sandbox.engine().tick(0.02);
  for (const Chain& chain : chains())
    for (int level : chain.levels) {
      if (!std::binary_search(files.begin(), files.end(), level)) continue;
      SCOPED_TRACE(level);
      placed.push_back(level);
      // The button (its lock's parent) stands in the world's grid, shown or not.
      auto* grid = sandbox.engine().world().findObjectOfType<sling_menus::LevelMenuController>();
      ASSERT_NE(grid, nullptr);
      Transform* button = grid->button(level)->lock->transform().parent();
      ASSERT_TRUE(button && button->parent());
      EXPECT_EQ(button->gameObject().name(), "Level" + std::to_string(level));
      EXPECT_EQ(button->parent()->gameObject().name(), chain.grid);
      EXPECT_EQ(sling::rules::worldOf(level), chain.rules);
      store_keys::slingLevelStars(level).write(3);
      for (World w : {World::Forest, World::Desert, World::Snow})
        EXPECT_EQ(worldStars(w), w == chain.world ? 3 : 0);
      store().deleteKey(store_keys::slingLevelStars(level).name);
    }
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(placed, files) << "a level file that belongs to no world";
}

// Each level opens once the one before it in its chain is cleared, and the next-level button
// leads along the chain: 12 on to 113 (the grid opens 13 too), 150 into the Desert's 13.
TEST(SlingChains, LevelsOpenAndFollowInTheirChainsOrder) {
  std::vector<int> files = sling::levels::levelNumbers(kAssets);
  auto hasFile = [&](int n) { return std::binary_search(files.begin(), files.end(), n); };
  sling::bot::Sandbox sandbox;
  auto lockShown = [&](int level) {
    auto* grid = sandbox.engine().world().findObjectOfType<sling_menus::LevelMenuController>();
    return grid->button(level)->lock->activeSelf();
  };
  auto openGridWith = [&](const std::vector<int>& cleared) {
    for (int n : sling_menus::allLevels()) store().deleteKey(store_keys::slingLevelStars(n).name);
    for (int n : cleared) store_keys::slingLevelStars(n).write(1);
    ASSERT_TRUE(sandbox.engine().scenes().loadScene("LEVEL_SELECT_new"));
    // The switch comes at the end of the first frame, the grid's start in the second.
    sandbox.engine().tick(0.02);
    sandbox.engine().tick(0.02);
  };
  // Clearing every other level of a chain opens the ones after them and no other: two
  // openings of the grid check every link.
  for (size_t parity : {0u, 1u}) {
    SCOPED_TRACE(parity);
    std::vector<std::pair<int, int>> links;
    std::vector<int> cleared;
    for (const Chain& chain : chains())
      for (size_t i = parity; i + 1 < chain.levels.size(); i += 2) {
        int from = chain.levels[i], to = chain.levels[i + 1];
        if (!hasFile(from)) continue;
        EXPECT_EQ(sling::menuctrl::nextLevelScene(from), "LEVEL" + std::to_string(to));
        cleared.push_back(from);
        links.push_back({from, to});
      }
    openGridWith(cleared);
    for (auto [from, to] : links) {
      EXPECT_FALSE(lockShown(to)) << from << " -> " << to;
      // The level before `from` is never cleared here: only level 1 is open without it.
      EXPECT_EQ(lockShown(from), from != 1) << from;
    }
  }
  // The links between the chains.
  openGridWith({12});
  EXPECT_FALSE(lockShown(13));
  EXPECT_FALSE(lockShown(113));
  EXPECT_EQ(sling::menuctrl::nextLevelScene(150), "LEVEL13");
  openGridWith({150});
  EXPECT_TRUE(lockShown(13)) << "the end of the Forest opens nothing in the grid";
}

// The per-level rules of the round, as they play out in the real level scenes.
class SlingLevelRules : public ::testing::Test {
 protected:
  void SetUp() override { Global::tutorialDisplaye = true; }
  void TearDown() override { sling::AdScript::rewardLoaded = false; }
  // Throws `first` and then every other ball straight down at the slingshot's foot, with a
  // rewarded video ready or not; returns the game seconds from the round's Lost state to the
  // failed panel (or the offer), or -1 when neither came.
  double secondsFromLostToDecision(sling::bot::Sandbox& sandbox, int level,
                                   std::vector<sling::bot::Pull> first = {},
                                   bool rewardReady = false) {
    sling::bot::LevelPlayer& player = sandbox.player();
    EXPECT_TRUE(player.load(level)) << player.lastError();
    double now = 0, lostAt = -1;
    for (size_t i = 0; player.waitForBall(); ++i) {
      // After the level's ad script has started (it starts with no video ready).
      sling::AdScript::rewardLoaded = rewardReady;
      player.pull(i < first.size() ? first[i] : sling::bot::Pull{90, 1.0f});
      // Frames until the next ball is ready or the level is decided.
      for (int f = 0; f < 40 * 50; ++f, now += 0.02) {
        sling::GameManager* gm = sling::GameManager::current();
        sling::SlingShot* sling = sling::SlingShot::current();
        if (sling::GameManager::gameState == sling::GameState::Lost && lostAt < 0) lostAt = now;
        if (sling::isShown(gm->gameFailed) || sling::isShown(gm->rewardCanvas))
          return lostAt < 0 ? -1 : now - lostAt;
        if (sling::GameManager::gameState == sling::GameState::Playing && sling->enabled() &&
            sling->slingShootState != sling::SlingshotState::BirdFlying)
          break;
        sandbox.engine().tick(0.02);
      }
    }
    return -1;
  }
  std::vector<sling::bot::Pull> storedPulls(int level) {
    std::vector<sling::bot::Pull> pulls;
    for (const Shot& s : solutionsOf(sling::levels::kGame).at(level).shots)
      pulls.push_back({s.angle, s.length});
    return pulls;
  }
};

TEST_F(SlingLevelRules, LongResultWaitOnlyOn116And118) {
  struct Case {
    int level;
    double wait;
  };
  for (Case c : {Case{116, 5.5}, Case{118, 5.5}, Case{117, 0.1}, Case{119, 0.1}}) {
    SCOPED_TRACE(c.level);
    sling::bot::Sandbox sandbox;
    EXPECT_NEAR(secondsFromLostToDecision(sandbox, c.level), c.wait, 0.1);
    EXPECT_TRUE(sling::isShown(sling::GameManager::current()->gameFailed));
  }
}

TEST_F(SlingLevelRules, Level135NeverOffersTheExtraBall) {
  for (int level : {135, 126}) {
    SCOPED_TRACE(level);
    sling::bot::Sandbox sandbox;
    // The stored line's first throw, then misses: at most two bottles are missing, so any
    // other level makes the offer.
    std::vector<sling::bot::Pull> first = {storedPulls(level).front()};
    EXPECT_GE(secondsFromLostToDecision(sandbox, level, first, true), 0);
    sling::GameManager* gm = sling::GameManager::current();
    ASSERT_GT(Global::count, 0);
    ASSERT_LE(gm->target - Global::count, 2);
    EXPECT_EQ(sling::isShown(gm->rewardCanvas), level != 135);
    EXPECT_EQ(sling::isShown(gm->gameFailed), level == 135);
  }
}

TEST_F(SlingLevelRules, ClearedTitlesOf124And150) {
  struct Case {
    int level;
    std::optional<bool> small;  // title font size 25, line spacing 1
    bool worldCompleted;
  };
  for (Case c : {Case{124, true, false}, Case{123, false, false}, Case{150, {}, true}}) {
    SCOPED_TRACE(c.level);
    sling::bot::Sandbox sandbox;
    ASSERT_TRUE(sandbox.player().play(c.level, storedPulls(c.level)).cleared);
    sling::GameManager* gm = sling::GameManager::current();
    auto* title = gm->txt->getComponent<Text>();
    ASSERT_NE(title, nullptr);
    if (c.small) {
      EXPECT_EQ(title->fontSize == 25 && title->lineSpacing == 1, *c.small) << title->fontSize;
    }
    std::string expected = c.worldCompleted ? gm->forestWorldCompletedText() : "Level Cleared";
    EXPECT_EQ(sling::look::text(gm->txt.get()).value_or(""), expected);
  }
}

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
