/*
 * Checks analyzeClip on signals whose right answers follow from arithmetic: sines, silence, a
 * constant level, and loops cut on and off a whole cycle.
 */
#include "engine/audio/clip_analysis.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/audio/test_clips.h"

namespace vt::audio {
namespace {

using testing::sineClip;

TEST(ClipAnalysis, SineHasExpectedLevelsAndCentroid) {
  for (double hz : {220.0, 1000.0, 5000.0}) {
    const ClipStats stats = analyzeClip(*sineClip(1.0, hz, 0.5f, 44100));
    EXPECT_NEAR(stats.peak, 0.5f, 1e-3f) << hz;
    // The RMS of a sine is its peak over the square root of two, here about 0.354.
    EXPECT_NEAR(stats.rms, 0.5f / std::sqrt(2.0f), 2e-3f) << hz;
    EXPECT_NEAR(stats.dcOffset, 0.0f, 1e-3f) << hz;
    EXPECT_NEAR(stats.spectralCentroidHz, hz, hz * 0.08) << hz;
  }
}

TEST(ClipAnalysis, SilenceAndEmptyClipsGiveZeros) {
  const Clip silent("quiet", 1, 22050, std::vector<std::int16_t>(4096, 0));
  const ClipStats stats = analyzeClip(silent);
  EXPECT_EQ(stats.peak, 0.0f);
  EXPECT_EQ(stats.rms, 0.0f);
  EXPECT_EQ(stats.spectralCentroidHz, 0.0);
  EXPECT_EQ(analyzeClip(Clip("empty", 2, 22050, {})).peak, 0.0f);
}

TEST(ClipAnalysis, DcOffsetIsMeasured) {
  // A constant 8192 out of a full scale of 32768 is a mean of 0.25.
  const Clip offset("dc", 1, 22050, std::vector<std::int16_t>(1000, 8192));
  EXPECT_NEAR(analyzeClip(offset).dcOffset, 0.25f, 1e-4f);
}

TEST(ClipAnalysis, SeamOfWholeCyclesIsSmallOfCutCycleIsLarge) {
  // 100 Hz at 22050 Hz: 0.1 s holds exactly 10 whole cycles.
  const ClipStats whole = analyzeClip(*sineClip(0.1, 100.0, 0.8f));
  EXPECT_LE(whole.loopSeamStep, whole.largestInnerStep * 1.01f);
  // A quarter cycle extra ends on a crest: the jump back to 0 is far larger than any step.
  const ClipStats cut = analyzeClip(*sineClip(0.1025, 100.0, 0.8f));
  // The seam drops by about 0.8, while the steepest inner step is near 0.8 * 2 * pi * 100 / 22050
  // = 0.023, a ratio of about 35.
  EXPECT_GT(cut.loopSeamStep, cut.largestInnerStep * 10.0f);
}

}  // namespace
}  // namespace vt::audio
