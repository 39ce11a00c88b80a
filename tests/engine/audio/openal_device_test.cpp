// The OpenAL backend on OpenAL Soft's null output (no sound card needed): voice bookkeeping,
// buffer caching and real-time ending. Sound that actually reaches an output is checked by
// audio_wave_tests.

#include "engine/audio/openal_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/open_audio_device.h"
#include "tests/engine/audio/test_clips.h"

namespace vt::audio {
namespace {

using testing::sineClip;

// gtest makes a new fixture object for each test, so device_ is destroyed before the next SetUp
// opens another. That matters because OpenAlDevice refuses to open while one is already open.
class OpenAlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // OpenAL Soft reads this once, on first use; every test here sets it before that.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use device_
    // without checking it for null.
    try {
      device_ = std::make_unique<OpenAlDevice>();
    } catch (const AudioDeviceError& error) {
      FAIL() << "OpenAL Soft could not open its null output here: " << error.what();
    }
  }

  // Updates the device until `done()` or `limit` passes; the null output mixes in real time.
  template <class Done>
  bool waitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Updates before asking, so the answer reflects what update() just found, and sleeps between
    // turns to give the null output real time to mix. On timeout the caller gets false.
    while (std::chrono::steady_clock::now() < until) {
      device_->update(0.01);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::unique_ptr<OpenAlDevice> device_;
};

TEST_F(OpenAlDeviceTest, OneShotPlaysThenEndsAndFreesItsSource) {
  const VoiceId voice = device_->play(sineClip(0.05), {});
  ASSERT_TRUE(voice.valid());
  EXPECT_TRUE(device_->isPlaying(voice));
  EXPECT_TRUE(waitFor([&] { return !device_->isPlaying(voice); }));
  device_->update(0.0);
  // A reused slot keeps its index but gets a new generation, which tells an old VoiceId apart from
  // the new voice.
  const VoiceId next = device_->play(sineClip(0.05), {});
  EXPECT_EQ(next.index, voice.index) << "the finished voice's source should be reused";
  EXPECT_NE(next.generation, voice.generation);
}

TEST_F(OpenAlDeviceTest, LoopOutlivesItsClipAndStopEndsIt) {
  const VoiceId voice = device_->play(sineClip(0.02), {1.0f, 1.0f, true});
  // Five times the length of the 20 ms clip, so a voice that ignored the loop flag would have run
  // out by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  device_->update(0.1);
  EXPECT_TRUE(device_->isPlaying(voice));
  device_->stop(voice);
  EXPECT_FALSE(device_->isPlaying(voice));
}

TEST_F(OpenAlDeviceTest, StaleIdIsHarmless) {
  const VoiceId old = device_->play(sineClip(1.0), {});
  device_->stop(old);
  const VoiceId current = device_->play(sineClip(1.0), {});
  // The calls below test a stale id only if both voices share a slot, so a different index ends
  // the test here.
  ASSERT_EQ(current.index, old.index);
  device_->setLoop(old, true);
  device_->setVolume(old, 0.0f);
  device_->setPitch(old, 8.0f);
  device_->stop(old);
  EXPECT_FALSE(device_->isPlaying(old));
  EXPECT_TRUE(device_->isPlaying(current));
  EXPECT_FALSE(device_->isPlaying(VoiceId{}));
}

TEST_F(OpenAlDeviceTest, BufferUploadedOncePerClipAndDroppedWithIt) {
  auto clip = sineClip(0.05);
  const VoiceId first = device_->play(clip, {});
  const VoiceId second = device_->play(clip, {0.5f, 1.5f, false});
  EXPECT_TRUE(first.valid() && second.valid());
  EXPECT_EQ(device_->cachedBufferCount(), 1u);
  device_->play(sineClip(0.05, 880.0), {});
  EXPECT_EQ(device_->cachedBufferCount(), 2u);

  // Lets go of the test's own reference, then stops the voices, then updates, so that nothing
  // holds either clip when the cache is counted.
  clip.reset();
  device_->stopAll();
  device_->update(0.0);
  EXPECT_EQ(device_->cachedBufferCount(), 0u) << "buffers of clips nobody holds are freed";
}

TEST_F(OpenAlDeviceTest, PauseHoldsVoicesPastTheirEnd) {
  const VoiceId voice = device_->play(sineClip(0.05), {});
  device_->pauseAll(true);
  const VoiceId startedWhilePaused = device_->play(sineClip(0.05), {});
  // Three times the length of the 50 ms clips, so both would have ended if the pause held only
  // voices that were already running.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  device_->update(0.15);
  EXPECT_TRUE(device_->isPlaying(voice));
  EXPECT_TRUE(device_->isPlaying(startedWhilePaused));
  device_->pauseAll(false);
  EXPECT_TRUE(waitFor(
      [&] { return !device_->isPlaying(voice) && !device_->isPlaying(startedWhilePaused); }));
}

TEST_F(OpenAlDeviceTest, ListenerGainIsClampedAndReported) {
  EXPECT_FLOAT_EQ(device_->listenerGain(), 1.0f);
  device_->setListenerGain(0.3f);
  EXPECT_FLOAT_EQ(device_->listenerGain(), 0.3f);
  device_->setListenerGain(-2.0f);
  EXPECT_FLOAT_EQ(device_->listenerGain(), 0.0f);
}

TEST_F(OpenAlDeviceTest, SecondDeviceIsRefusedWhileOneIsOpen) {
  // The statement under test is a declaration, so the constructor runs while device_ is still
  // open.
  EXPECT_THROW(OpenAlDevice second, AudioDeviceError);
  device_.reset();
  EXPECT_NO_THROW(OpenAlDevice again);
}

TEST_F(OpenAlDeviceTest, OpenAudioDevicePicksBackend) {
  // With the fixture's device still open, the OpenAL backend could not be opened a second time
  // below.
  device_.reset();
  EXPECT_EQ(openAudioDevice(true)->backendName(), "silent");
  EXPECT_EQ(openAudioDevice(false)->backendName(), "openal");
}

TEST_F(OpenAlDeviceTest, StereoClipsPlay) {
  // Samples are interleaved: 4410 values make 2205 stereo frames, or 0.1 s at 22050 Hz, well
  // inside waitFor's 3 s limit.
  const std::vector<std::int16_t> frames(2 * 2205, 1000);
  const auto stereo = std::make_shared<const Clip>("stereo", 2, 22050, frames);
  const VoiceId voice = device_->play(stereo, {});
  EXPECT_TRUE(device_->isPlaying(voice));
  EXPECT_TRUE(waitFor([&] { return !device_->isPlaying(voice); }));
}

}  // namespace
}  // namespace vt::audio
