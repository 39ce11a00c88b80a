/*
 * Checks the audio backend that makes no sound but keeps track of which voices would still be
 * playing. Time moves only through update(), so these tests need no sleeping and can expect exact
 * positions. The table of timelines covers how pitch and looping decide when a voice ends. The
 * other tests cover voice ids and slot reuse, clamping, pausing, a full voice table and how long a
 * voice holds its clip.
 */
#include "engine/audio/silent_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/audio/test_clips.h"

namespace vt::audio {
namespace {

using testing::sineClip;

// One row: start a voice on a 1 s clip, advance the device in steps, expect its state.
struct TimelineCase {
  // Also becomes the suffix of the gtest name, so it has to be unique and made of letters, digits
  // and underscores.
  const char* name;
  // In the order volume, pitch, loop.
  VoiceParams params;
  std::vector<double> steps;  // update() calls, in seconds
  bool playingAfter;
};

class SilentTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(SilentTimeline, PlaysForDurationOverPitch) {
  const TimelineCase& row = GetParam();
  SilentDevice device;
  const VoiceId voice = device.play(sineClip(1.0), row.params);
  ASSERT_TRUE(device.isPlaying(voice));
  for (double step : row.steps) device.update(step);
  EXPECT_EQ(device.isPlaying(voice), row.playingAfter);
}

// A one-shot lasts its duration divided by its pitch: the 1 s clip ends after 0.5 s at pitch 2 and
// after 2 s at pitch 0.5. The 61 steps of 1/60 s add up to about 1.017 s, just past the end. In
// the last row the clip outlasts 63 s, so a requested pitch of 0 must run at less than 1/63 of
// normal speed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SilentTimeline,
    ::testing::Values(
        TimelineCase{"OneShotJustBeforeEnd", {1.0f, 1.0f, false}, {0.5, 0.49}, true},
        TimelineCase{"OneShotJustAfterEnd", {1.0f, 1.0f, false}, {0.5, 0.51}, false},
        TimelineCase{
            "OneShotInManyFrames", {1.0f, 1.0f, false}, std::vector<double>(61, 1.0 / 60), false},
        TimelineCase{"LoopKeepsPlaying", {1.0f, 1.0f, true}, {0.9, 0.9, 0.9, 5.0}, true},
        TimelineCase{"PitchTwoEndsAtHalfTime", {1.0f, 2.0f, false}, {0.51}, false},
        TimelineCase{"PitchTwoStillPlayingBeforeHalf", {1.0f, 2.0f, false}, {0.49}, true},
        TimelineCase{"PitchHalfDoublesTime", {1.0f, 0.5f, false}, {1.9}, true},
        TimelineCase{"PitchHalfEndsAfterDouble", {1.0f, 0.5f, false}, {2.1}, false},
        TimelineCase{"VolumeZeroStillRuns", {0.0f, 1.0f, false}, {0.9}, true},
        TimelineCase{
            "NegativeOrZeroStepsDoNotAdvance", {1.0f, 1.0f, false}, {0.0, -5.0, 0.9}, true},
        TimelineCase{"PitchClampedNotZero", {1.0f, 0.0f, false}, {63.0}, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SilentDevice, StopEndsVoiceAndLeavesOthers) {
  SilentDevice device;
  const VoiceId first = device.play(sineClip(1.0), {});
  const VoiceId second = device.play(sineClip(1.0), {});
  device.stop(first);
  EXPECT_FALSE(device.isPlaying(first));
  EXPECT_TRUE(device.isPlaying(second));
  device.stopAll();
  EXPECT_FALSE(device.isPlaying(second));
}

TEST(SilentDevice, StaleIdIsHarmlessAfterSlotReuse) {
  SilentDevice device;
  const VoiceId old = device.play(sineClip(0.1), {});
  device.update(0.2);  // ends, frees its slot
  ASSERT_FALSE(device.isPlaying(old));
  const VoiceId reused = device.play(sineClip(1.0), {0.8f, 1.0f, false});
  // Without slot reuse the stale calls below would prove nothing, so a mismatch stops the test.
  ASSERT_EQ(reused.index, old.index) << "the freed slot should be reused";
  ASSERT_NE(reused.generation, old.generation);

  // Each value differs from the live voice's own, so a leak would show: pitch 4 would carry it
  // past its end in the 0.5 s update, and the loop flag would keep it playing at 0.5 + 0.6 = 1.1
  // s.
  device.setVolume(old, 0.1f);
  device.setPitch(old, 4.0f);
  device.setLoop(old, true);
  device.stop(old);
  EXPECT_FALSE(device.isPlaying(old));
  EXPECT_TRUE(device.isPlaying(reused));
  EXPECT_FLOAT_EQ(device.voiceVolume(reused), 0.8f);
  device.update(0.5);
  EXPECT_DOUBLE_EQ(device.playbackPosition(reused), 0.5) << "pitch of the stale id leaked";
  device.update(0.6);
  EXPECT_FALSE(device.isPlaying(reused)) << "loop flag of the stale id leaked";
}

TEST(SilentDevice, DefaultIdAndNullOrEmptyClipsNeverPlay) {
  SilentDevice device;
  EXPECT_FALSE(device.isPlaying(VoiceId{}));
  // Stopping an id that never named a voice must do nothing.
  device.stop(VoiceId{});
  EXPECT_FALSE(device.play(nullptr, {}).valid());
  const auto empty = std::make_shared<const Clip>("empty", 1, 22050, std::vector<std::int16_t>{});
  EXPECT_FALSE(device.play(empty, {}).valid());
}

TEST(SilentDevice, SettersChangeLiveVoice) {
  SilentDevice device;
  const VoiceId voice = device.play(sineClip(1.0), {});
  device.setPitch(voice, 2.0f);
  device.update(0.25);
  // The position counts seconds of the clip, not elapsed time: 0.25 s at pitch 2 is 0.5.
  EXPECT_DOUBLE_EQ(device.playbackPosition(voice), 0.5);
  device.setLoop(voice, true);
  device.update(0.4);  // 0.5 + 0.8 wraps to 0.3
  EXPECT_TRUE(device.isPlaying(voice));
  EXPECT_NEAR(device.playbackPosition(voice), 0.3, 1e-9);
  device.setLoop(voice, false);
  // With looping off again, 0.3 + 0.8 = 1.1 runs past the 1 s clip, so this time the voice ends
  // instead of wrapping.
  device.update(0.4);
  EXPECT_FALSE(device.isPlaying(voice));
}

TEST(SilentDevice, VolumeAndListenerGainAreClamped) {
  SilentDevice device;
  const VoiceId voice = device.play(sineClip(1.0), {7.0f, 1.0f, false});
  EXPECT_FLOAT_EQ(device.voiceVolume(voice), 1.0f);
  device.setVolume(voice, -1.0f);
  EXPECT_FLOAT_EQ(device.voiceVolume(voice), 0.0f);
  EXPECT_FLOAT_EQ(device.listenerGain(), 1.0f);
  device.setListenerGain(0.25f);
  EXPECT_FLOAT_EQ(device.listenerGain(), 0.25f);
  device.setListenerGain(3.0f);
  EXPECT_FLOAT_EQ(device.listenerGain(), 1.0f);
}

TEST(SilentDevice, PauseHoldsVoicesWhereTheyAre) {
  SilentDevice device;
  const VoiceId running = device.play(sineClip(1.0), {});
  device.update(0.5);
  device.pauseAll(true);
  EXPECT_TRUE(device.paused());
  const VoiceId startedWhilePaused = device.play(sineClip(0.2), {});
  // Long enough to end both clips many times over if paused time counted. After the pause, 0.3 s
  // finishes the 0.2 s clip but takes the other only from 0.5 to 0.8.
  device.update(10.0);
  EXPECT_TRUE(device.isPlaying(running));
  EXPECT_TRUE(device.isPlaying(startedWhilePaused));
  EXPECT_DOUBLE_EQ(device.playbackPosition(running), 0.5);
  EXPECT_DOUBLE_EQ(device.playbackPosition(startedWhilePaused), 0.0);
  device.pauseAll(false);
  device.update(0.3);
  EXPECT_TRUE(device.isPlaying(running));
  EXPECT_FALSE(device.isPlaying(startedWhilePaused));
}

TEST(SilentDevice, FullTableReplacesOldestOneShotButNeverALoop) {
  SilentDevice device;
  std::vector<VoiceId> voices;
  // Started first, so the loop is the oldest voice and would be the one replaced if age alone
  // decided.
  const VoiceId loop = device.play(sineClip(1.0), {1.0f, 1.0f, true});
  // Counts from 1 because the loop already holds a slot; the table is then exactly full and
  // voices[0] is the oldest one-shot.
  for (std::size_t i = 1; i < kMaxVoices; ++i) voices.push_back(device.play(sineClip(1.0), {}));
  const VoiceId extra = device.play(sineClip(1.0), {});
  ASSERT_TRUE(extra.valid());
  EXPECT_TRUE(device.isPlaying(loop));
  EXPECT_FALSE(device.isPlaying(voices.front())) << "the oldest one-shot makes room";
  EXPECT_TRUE(device.isPlaying(voices[1]));

  SilentDevice loops;
  // With nothing but loops there is no voice to give up, so the next play() returns an invalid id.
  for (std::size_t i = 0; i < kMaxVoices; ++i) loops.play(sineClip(1.0), {1.0f, 1.0f, true});
  EXPECT_FALSE(loops.play(sineClip(1.0), {}).valid()) << "every voice loops: refuse";
}

TEST(SilentDevice, VoiceKeepsItsClipAlive) {
  SilentDevice device;
  auto clip = sineClip(1.0);
  // Watches the clip without owning it. After clip.reset() the voice is what keeps it alive, and
  // stop() must release it at once, with no update() in between.
  std::weak_ptr<const Clip> watch = clip;
  const VoiceId voice = device.play(clip, {});
  clip.reset();
  EXPECT_FALSE(watch.expired());
  device.stop(voice);
  EXPECT_TRUE(watch.expired()) << "a stopped voice must let go of its clip";
}

}  // namespace
}  // namespace vt::audio
