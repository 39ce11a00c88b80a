// Every built level is cleared by the pull sequence the solver stored for it, with the stars
// the solver saw. Regenerate the table with `sling_solver` after changing a level.

#include <gtest/gtest.h>

#include <vector>

#include "src/sling/bot/level_player.h"
#include "src/sling/levels/level_table.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

struct StoredSolution {
  int level;
  int stars;
  std::vector<bot::Pull> pulls;
};

// clang-format off
const std::vector<StoredSolution> kSolutions = {
    {1, 3, {{235.17f, 1.348f}}},
    {2, 3, {{210.82f, 1.375f}}},
    {3, 3, {{210.14f, 1.376f}}},
    {4, 3, {{224.51f, 1.356f}}},
    {5, 2, {{210.43f, 1.479f}, {211.58f, 1.358f}}},
    {6, 3, {{202.67f, 1.327f}}},
    {7, 3, {{198.80f, 1.496f}}},
    {8, 3, {{230.67f, 1.248f}}},
    {9, 3, {{195.29f, 1.490f}}},
    {10, 2, {{217.75f, 1.366f}, {207.64f, 1.351f}}},
    {11, 3, {{203.72f, 1.492f}, {221.83f, 1.318f}}},
    {12, 3, {{194.78f, 1.484f}, {203.58f, 1.345f}}},
};
// clang-format on

class LevelReplay : public SlingTest {};

TEST_F(LevelReplay, EveryBuiltLevelHasAStoredSolution) {
  for (const auto& layout : levels::forestLevels()) {
    bool found = false;
    for (const auto& s : kSolutions) found |= s.level == layout.level;
    EXPECT_TRUE(found) << "level " << layout.level;
  }
}

TEST_F(LevelReplay, StoredSolutionsClearEveryLevel) {
  for (const StoredSolution& s : kSolutions) {
    SCOPED_TRACE("LEVEL" + std::to_string(s.level));
    bot::PlayResult r = bot::playFresh(s.level, s.pulls);
    EXPECT_TRUE(r.cleared);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.stars, s.stars);
    EXPECT_EQ(r.throws, int(s.pulls.size()));
  }
}

}  // namespace
}  // namespace vt::sling::testing
