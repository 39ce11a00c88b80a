// The rope solver's difficulty measures: the seeded gesture sample, the worker report's round
// trip, the markdown table and its place in a document.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "tools/rope_solver/difficulty.h"
#include "tools/rope_solver/level_jobs.h"

namespace vt::rope::solver::test {
namespace {

// Feeds hand-made values to the solver's pure functions and compares the results, so no level is
// simulated here. The sample test checks repeatability and even spread over angle and drag. The
// others fill Difficulty and LevelReport by hand, then check the sum of tries, the encode and
// decode pair, and the text that goes into the markdown table and between a document's markers.
TEST(RopeDifficulty, TheSampleIsFixedBySeedAndCoversTheWholeGestureSpaceEvenly) {
  constexpr int kCount = 300;
  std::vector<Gesture> a = sampleGestures(kCount, 7), b = sampleGestures(kCount, 7);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, sampleGestures(kCount, 8));
  ASSERT_EQ(int(a.size()), kCount);
  // Every one of the count equal strata of aims and of drags holds exactly one gesture.
  std::set<int> aims, drags;
  for (const Gesture& g : a) {
    ASSERT_GE(g.angle, -180);
    ASSERT_LT(g.angle, 180);
    ASSERT_GE(g.drag, 0);
    ASSERT_LT(g.drag, kSampleMaxDrag);
    // With 300 strata an aim stratum is 1.2 degrees wide: -180 falls in stratum 0 and -178.8
    // begins stratum 1. 300 gestures filling 300 distinct strata leaves no room for two in one.
    aims.insert(int((g.angle + 180) / 360 * kCount));
    drags.insert(int(g.drag / kSampleMaxDrag * kCount));
  }
  EXPECT_EQ(int(aims.size()), kCount);
  EXPECT_EQ(int(drags.size()), kCount);
  EXPECT_TRUE(sampleGestures(0, 1).empty());
}

TEST(RopeDifficulty, TriesAddTheOpeningsOfEachShot) {
  Difficulty d;
  d.bestShots = 2;
  d.steps = {{100, 10, 10}, {100, 25, 5}};
  // Each step adds sampled gestures divided by openings: 100 / 10 = 10 and 100 / 25 = 4. The third
  // number of a step plays no part in the sum.
  EXPECT_DOUBLE_EQ(d.tries(), 10 + 4);
  d.steps.push_back({164, 0, 0});  // a step no gesture of the grid opens counts as one in all
  d.bestShots = 3;
  EXPECT_DOUBLE_EQ(d.tries(), 10 + 4 + 164);
  EXPECT_EQ(Difficulty{}.tries(), 0) << "an unsolved level has no number";
}

TEST(RopeDifficulty, AWorkerReportComesBackWhole) {
  LevelReport r;
  r.level = 42;
  r.kept = true;
  r.search.solved = true;
  r.search.shots = {{32.5f, 0.2f}, {-12.25f, 0.137f}};
  r.search.simulatedRuns = 328;
  r.search.simulatedSeconds = 1590.5;
  r.difficulty.level = 42;
  r.difficulty.arrows = 4;
  r.difficulty.bestShots = 2;
  r.difficulty.firstShot = {300, 3, 9};
  r.difficulty.steps = {{164, 20, 18}, {288, 2, 1}};
  r.realSeconds = 9.25;
  LevelReport back = decodeReport(encodeReport(r));
  EXPECT_EQ(back.level, 42);
  EXPECT_TRUE(back.kept);
  EXPECT_EQ(back.search.shots, r.search.shots);
  EXPECT_EQ(back.search.simulatedRuns, 328);
  EXPECT_EQ(back.difficulty.arrows, 4);
  EXPECT_EQ(back.difficulty.firstShot.rescues, 9);
  ASSERT_EQ(back.difficulty.steps.size(), 2u);
  EXPECT_EQ(back.difficulty.steps[1].sampled, 288);
  EXPECT_TRUE(back.error.empty());

  // The message holds spaces, colons and slashes, so the encoding must not split the error text at
  // any of them.
  LevelReport failed;
  failed.level = 7;
  failed.error = "levels/rope/007.json: arrows: must be 1 or more";
  EXPECT_EQ(decodeReport(encodeReport(failed)).error, failed.error);
  EXPECT_THROW(decodeReport("7 1 garbage"), std::runtime_error);
}

TEST(RopeDifficulty, TheTableHasARowPerLevelAndGoesBetweenItsMarkers) {
  Difficulty solved;
  solved.level = 31;
  solved.arrows = 3;
  solved.bestShots = 1;
  solved.firstShot = {300, 3, 6};
  solved.steps = {{164, 18, 18}};
  Difficulty unsolved;
  unsolved.level = 32;
  unsolved.arrows = 2;
  std::string table = markdownTable({solved, unsolved});
  // The spare arrows are 3 - 1 = 2. The first shot's shares are 3 / 300 = 1.0 % and 6 / 300 = 2.0
  // %, the step's is 18 / 164 = 11.0 %, and the tries are 164 / 18 = 9.1.
  EXPECT_NE(table.find("| 31 | 3 | 1 | 2 | 1.0 % | 2.0 % | 11.0 % | 9.1 |"), std::string::npos)
      << table;
  EXPECT_NE(table.find("| 32 | 2 | unsolved | - |"), std::string::npos) << table;

  std::string doc =
      "# Levels\n<!-- begin rope-difficulty -->\nold\n<!-- end rope-difficulty -->\nrest\n";
  EXPECT_EQ(replaceMarkedSection(doc, "rope-difficulty", "new\n"),
            "# Levels\n<!-- begin rope-difficulty -->\nnew\n<!-- end rope-difficulty -->\nrest\n");
  // Both markers are required: a document with neither throws, and so does one with a begin but no
  // end.
  EXPECT_THROW(replaceMarkedSection("# Levels\n", "rope-difficulty", ""), std::runtime_error);
  EXPECT_THROW(replaceMarkedSection("<!-- begin rope-difficulty -->\n", "rope-difficulty", ""),
               std::runtime_error);
}

}  // namespace
}  // namespace vt::rope::solver::test
