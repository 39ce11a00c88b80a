/*
 * Checks how Clip validates, measures and converts its samples. Bad shapes must be refused with a
 * message that names the clip and the problem. The other cases cover length in frames, conversion
 * from float to 16 bits and the interleaved order of stereo.
 */
#include "engine/audio/clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vt::audio {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

struct BadClipCase {
  const char* name;
  int channels;
  int sampleRate;
  // Chosen so that a row breaks one rule: 9 samples divide evenly into 3 channels, while 11 leave
  // half a stereo frame.
  std::size_t samples;
  const char* complaint;
};

class BadClip : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClip, IsRejectedNamingClipAndProblem) {
  const BadClipCase& row = GetParam();
  try {
    Clip clip("whistle", row.channels, row.sampleRate, std::vector<std::int16_t>(row.samples));
    // Reached only if the constructor did not throw.
    FAIL() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), AllOf(HasSubstr("'whistle'"), HasSubstr(row.complaint)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadClip,
                         ::testing::Values(BadClipCase{"NoChannels", 0, 22050, 10, "0 channels"},
                                           BadClipCase{"ThreeChannels", 3, 22050, 9, "3 channels"},
                                           BadClipCase{"RateTooLow", 1, 7999, 10, "7999 Hz"},
                                           BadClipCase{"RateTooHigh", 2, 192001, 10, "192001 Hz"},
                                           BadClipCase{"HalfAStereoFrame", 2, 44100, 11,
                                                       "11 samples"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Clip, DurationCountsFramesNotSamples) {
  // 44100 values in two channels are 22050 frames, half a second at 44100 Hz.
  const Clip stereo("s", 2, 44100, std::vector<std::int16_t>(2 * 22050));
  EXPECT_EQ(stereo.frameCount(), 22050u);
  EXPECT_DOUBLE_EQ(stereo.durationSeconds(), 0.5);
  const Clip empty("e", 1, 22050, {});
  EXPECT_DOUBLE_EQ(empty.durationSeconds(), 0.0);
}

TEST(Clip, FromFloatScalesAndClamps) {
  const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f};
  const ClipPtr clip = Clip::fromFloat("f", 1, 22050, samples);
  // Values are scaled by 32767 and rounded, so 0.5 gives 16383.5 and then 16384. Clamping follows
  // the 16-bit range, which is why -1.0 gives -32767 but -3.0 gives -32768.
  const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, -32768};
  EXPECT_EQ(std::vector<std::int16_t>(clip->samples().begin(), clip->samples().end()), expected);
  EXPECT_NEAR(clip->sampleAt(1, 0), 0.5f, 1e-4f);
}

TEST(Clip, FromFloatRejectsNonFiniteSamplesNamingWhere) {
  for (float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // The bad value sits at index 2, and the message counts from zero.
    const std::vector<float> samples{0.0f, 0.1f, bad, 0.0f};
    EXPECT_THAT([&] { Clip::fromFloat("broken", 1, 22050, samples); },
                ::testing::ThrowsMessage<std::invalid_argument>(
                    AllOf(HasSubstr("'broken'"), HasSubstr("sample 2"))));
  }
}

TEST(Clip, StereoSamplesInterleave) {
  // Frame 1 is the second pair, 200 and -200; sampleAt takes the frame first and then the channel.
  const Clip clip("s", 2, 22050, std::vector<std::int16_t>{100, -100, 200, -200});
  EXPECT_GT(clip.sampleAt(1, 0), 0.0f);
  EXPECT_LT(clip.sampleAt(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(clip.sampleAt(1, 0), -clip.sampleAt(1, 1));
}

}  // namespace
}  // namespace vt::audio
