// The level objects that rope levels place by their number, checked in the real level scenes:
// helper bows spawned at the rows of their level land under that level's object at their
// place and heading, helpers fire arrows of the size their level gives, level 37's wheels
// carry the names its limits read, and level 50 shows its instructions overlay. Rows are per
// level; the third scene's levels add theirs.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/core/store_keys.h"
#include "src/rope/level_objects/contraptions.h"
#include "src/rope/level_objects/helper_bows.h"
#include "src/rope/level_objects/level_rules.h"
#include "src/rope/levels_handler.h"
#include "tools/rope_solver/level_runner.h"

namespace vt::rope::test {
namespace {

// Drives real rope levels from two tables, one of spawned helper placements and one of arrow
// sizes, with one parameterised test run per row. Each run starts its level in a LevelRunner,
// finds the level object by name and collects the active helper bows directly under it. Those are
// then compared with the row, or the first of them is made to fire and its arrow measured. Two
// plain tests at the end look at level 37's wheels and at the overlay on level 50 and its
// neighbours.
struct Placement {
  Vec3 position;
  float turn;  // degrees
};

enum class ArrowSize { Small, Large };

// The helpers the spawner places for a level, in order.
struct SpawnRow {
  int level;
  std::vector<Placement> helpers;
};

// The test looks helpers up by x and y, so two helpers of one level must differ there by more than
// the 0.001 tolerance. The closest pair, on level 69, is 0.11 apart in x and 0.26 in y.
const std::vector<SpawnRow> kSpawnRows = {
    {33, {{{-4.34f, 0.55f, 0}, 7.812f}}},
    {35, {{{0, 0.27f, 0}, -45.5f}}},
    {51, {{{-2, -0.07f, 0.1601f}, 135}, {{2.7f, 0.3f, 0.1601f}, 135}}},
    {52, {{{2, 2.5f, 0.1601f}, 160}}},
    {55, {{{-0.1f, 0.39f, 0}, -45.5f}}},
    {58, {{{-1.75f, 2.58f, 0}, -45.5f}, {{-1.75f, -1.41f, 0}, -45.5f}}},
    {59, {{{-0.13f, 0.56f, 0}, 60}}},
    {63, {{{-0.06f, 1.33f, 0}, -45.5f}, {{-0.06f, -1.41f, 0}, 135}}},
    {64, {{{-0.06f, 1.33f, 0}, -30}, {{-0.06f, -1.41f, 0}, 150}}},
    {68, {{{2.5f, 2.8f, 0}, 168}, {{2.5f, -2.39f, 0}, 168}}},
    {69, {{{-2.15f, 0.64f, 0}, -45}, {{-2.04f, 0.38f, 0}, 3.4f}}},
    {70, {{{5, 2.8f, 0}, 168}}},
    {74, {{{-2.15f, 0.64f, 0}, -45}}},
};

// What the helpers showing at a level's start fire (spawned or standing in the level file).
struct ArrowRow {
  int level;
  ArrowSize size;
};

// A level listed here must show at least one active helper directly under its level object as it
// starts, or its run fails before any arrow is measured.
const std::vector<ArrowRow> kArrowRows = {
    {32, ArrowSize::Small}, {33, ArrowSize::Small}, {35, ArrowSize::Small}, {36, ArrowSize::Small},
    {47, ArrowSize::Small}, {48, ArrowSize::Small}, {49, ArrowSize::Small}, {50, ArrowSize::Small},
    {51, ArrowSize::Large}, {52, ArrowSize::Small}, {55, ArrowSize::Small}, {58, ArrowSize::Small},
    {59, ArrowSize::Small}, {60, ArrowSize::Large}, {63, ArrowSize::Small}, {64, ArrowSize::Small},
    {66, ArrowSize::Small}, {67, ArrowSize::Small}, {68, ArrowSize::Small}, {69, ArrowSize::Small},
    {70, ArrowSize::Small}, {71, ArrowSize::Large}, {72, ArrowSize::Small}, {73, ArrowSize::Small},
    {74, ArrowSize::Small}, {82, ArrowSize::Large}, {84, ArrowSize::Large}, {87, ArrowSize::Large},
    {88, ArrowSize::Large}, {89, ArrowSize::Large},
};

// GoogleTest finds this overload through the row's namespace and uses it to print the parameter in
// a failure, in place of the struct's raw bytes.
void PrintTo(const SpawnRow& row, std::ostream* os) {
  *os << "level " << row.level;
}
void PrintTo(const ArrowRow& row, std::ostream* os) {
  *os << "level " << row.level;
}

template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  // The level number is the whole name, and GoogleTest needs unique names within a suite, so a
  // table may list each level only once.
  return "Level" + std::to_string(info.param.level);
}

// Headings compared on the circle; a swinging helper has moved a little in the first frames.
float headingGap(float a, float b) {
  // The remainder drops whole turns, so a heading read as 314.5 matches a row's -45.5: the
  // difference of 360 becomes 0.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  // Takes the shorter way round: 179 and -179 differ by 358, which gives a gap of 2.
  return std::min(d, 360 - d);
}

// Looks at direct children only, and skips hidden ones. A helper nested deeper under the level is
// not counted, which matters to the exact count the placement test asks for.
std::vector<HelperBow*> helpersUnder(GameObject& level) {
  std::vector<HelperBow*> out;
  for (Transform* child : level.transform().children())
    if (auto* helper = child->gameObject().getComponent<HelperBow>();
        helper && child->gameObject().activeInHierarchy())
      out.push_back(helper);
  return out;
}

class RopeSpawnedHelpers : public ::testing::TestWithParam<SpawnRow> {};

TEST_P(RopeSpawnedHelpers, StandUnderTheirLevelAtTheirRows) {
  const SpawnRow& row = GetParam();
  solver::LevelRunner run(row.level);
  GameObject* level = find(level_objects::levelObjectName(row.level));
  ASSERT_NE(level, nullptr);
  std::vector<HelperBow*> helpers = helpersUnder(*level);
  // The counts must match exactly, so a helper the row does not list fails the test even when
  // every listed one is in place.
  ASSERT_EQ(helpers.size(), row.helpers.size());
  for (const Placement& want : row.helpers) {
    bool found = false;
    for (HelperBow* h : helpers) {
      Vec3 at = h->transform().position();
      // Only x and y decide which helper a row means. Depth and heading are checked after the
      // match, so a wrong one is reported as such and not as a missing helper.
      if (std::fabs(at.x - want.position.x) > 1e-3f || std::fabs(at.y - want.position.y) > 1e-3f)
        continue;
      found = true;
      EXPECT_NEAR(at.z, want.position.z, 1e-3f);
      EXPECT_LT(headingGap(h->transform().eulerAngles().z, want.turn), 2.0f)
          << "heading " << h->transform().eulerAngles().z;
    }
    EXPECT_TRUE(found) << "no helper at (" << want.position.x << ", " << want.position.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RopeSpawnedHelpers, ::testing::ValuesIn(kSpawnRows),
                         rowName<SpawnRow>);

class RopeHelperArrows : public ::testing::TestWithParam<ArrowRow> {};

TEST_P(RopeHelperArrows, AreTheSizeTheirLevelGives) {
  const ArrowRow& row = GetParam();
  solver::LevelRunner run(row.level);
  GameObject* level = find(level_objects::levelObjectName(row.level));
  ASSERT_NE(level, nullptr);
  std::vector<HelperBow*> helpers = helpersUnder(*level);
  ASSERT_FALSE(helpers.empty()) << "no helper bow shows at level " << row.level;
  HelperBow* helper = helpers.front();
  // The message makes the helper fire, and the arrow it shot is then read from its obj field, so
  // the order of these steps matters.
  helper->gameObject().sendMessage("Damage");
  GameObject* arrow = helper->obj.get();
  ASSERT_NE(arrow, nullptr);
  Vec3 want =
      row.size == ArrowSize::Small ? level_objects::kSmallArrow : level_objects::kLargeArrow;
  Vec3 scale = arrow->transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, want.x);
  EXPECT_FLOAT_EQ(scale.y, want.y);
  EXPECT_FLOAT_EQ(scale.z, want.z);
  // An ArrowHelper2 fires a second arrow, kept in obj2, which must have the same size. For other
  // helpers the cast gives null and the check is skipped.
  if (auto* twin = dynamic_cast<ArrowHelper2*>(helper)) {
    ASSERT_NE(twin->obj2.get(), nullptr);
    EXPECT_FLOAT_EQ(twin->obj2->transform().localScale().x, want.x);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RopeHelperArrows, ::testing::ValuesIn(kArrowRows),
                         rowName<ArrowRow>);

TEST(RopeLevelObjects, LevelThirtySevensWheelsCarryTheNamesTheirLimitsRead) {
  solver::LevelRunner run(37);
  // Empty until a wheel of that name is found, which keeps a missing wheel apart from one whose
  // reverse is false.
  std::optional<bool> first, second;
  int others = 0;
  for (GameObject* o : run.engine().world().allObjects(false)) {
    auto* wheel = o->getComponent<RotateWheel>();
    // Only wheels directly under Lvl37 count, so wheels belonging to other levels in the scene
    // cannot satisfy the test.
    if (!wheel || o->transform().parent() != &find("Lvl37")->transform()) continue;
    if (o->name() == "L37wheel1")
      first = wheel->reverse;
    else if (o->name() == "L37wheel2")
      second = wheel->reverse;
    else
      ++others;
  }
  ASSERT_TRUE(first && second) << "level 37 needs wheels named L37wheel1 and L37wheel2";
  EXPECT_TRUE(*second) << "L37wheel2 starts turning the other way";
  EXPECT_GE(others, 1) << "and a wheel with the other limits";
}

TEST(RopeLevelObjects, OnlyLevelFiftyKeepsTheInstructionsOverlay) {
  // Levels 49 and 51 are loaded from the same scene as 50, so an overlay left showing for the
  // whole scene would fail on them. Each pass builds a fresh game.
  for (int level : {49, 50, 51}) {
    harness::HeadlessGame game;
    // As the level selection does before it loads the scene.
    LevelsHandler_Gibbet::level = level;
    store_keys::myChoosenLvl.write(level);
    ASSERT_TRUE(game.load("AllLevelsNew_Gibbet 2")) << game.error();
    game.tick(1.0 / 60, 3);
    bool shown = false;
    for (GameObject* o : game.engine().world().allObjects(false))
      if (o->name() == "SpecialInstructions" && o->activeInHierarchy()) shown = true;
    // Holds in both directions: the overlay must show on 50 and must be absent or hidden on the
    // other two.
    EXPECT_EQ(shown, level == 50) << "level " << level;
  }
}

}  // namespace
}  // namespace vt::rope::test
