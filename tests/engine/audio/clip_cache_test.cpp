// Clips that make their samples on first use, the sound cache on disk, and a silent run that
// never synthesises.
#include "engine/audio/clip_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/audio/components/audio_system.h"
#include "engine/audio/silent_device.h"
#include "engine/audio/synth/standard_clips.h"
#include "temp_dir.h"

namespace vt::audio {
namespace {

using testing::TempDir;

TEST(LazyClip, KnowsItsShapeAtOnceAndMakesItsSamplesOnceForAllThreads) {
  std::atomic<int> made{0};
  // The shape is declared up front: 100 frames of 2 channels, so the maker owes 200 samples.
  auto clip = std::make_shared<const Clip>("tone", 2, 22050, 100, [&] {
    ++made;
    return std::vector<std::int16_t>(200, 7);
  });
  EXPECT_EQ(clip->frameCount(), 100u);
  EXPECT_DOUBLE_EQ(clip->durationSeconds(), 100.0 / 22050);
  EXPECT_FALSE(clip->samplesReady());
  EXPECT_EQ(made, 0);
  std::vector<std::thread> readers;
  // Four threads compete for the first call of samples(); each must see the finished buffer up to
  // its last element, 199.
  for (int i = 0; i < 4; ++i) readers.emplace_back([&] { EXPECT_EQ(clip->samples()[199], 7); });
  for (auto& t : readers) t.join();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(clip->samplesReady());
}

TEST(LazyClip, AMakerThatBreaksItsLengthOrFailsIsReported) {
  // Ten mono frames are promised and nine samples come back. Construction succeeds, since the
  // mismatch only shows when the maker runs.
  Clip wrong("short", 1, 44100, 10, [] { return std::vector<std::int16_t>(9); });
  EXPECT_THROW(wrong.samples(), std::logic_error);
  int attempts = 0;
  // A maker that throws must not leave the clip marked as done: the first call passes the
  // exception on and the second runs the maker again.
  Clip flaky("flaky", 1, 44100, 4, [&] {
    if (++attempts == 1) throw std::runtime_error("first try fails");
    return std::vector<std::int16_t>(4, 1);
  });
  EXPECT_THROW(flaky.samples(), std::runtime_error);
  EXPECT_EQ(flaky.samples().size(), 4u);  // tried again
  EXPECT_THROW(Clip("none", 1, 44100, 4, nullptr), std::invalid_argument);
  // The maker's 12 samples would fit 3 channels of 4 frames, so the channel count is the only
  // fault. Both bad clips are refused at construction.
  EXPECT_THROW(Clip("bad", 3, 44100, 4, [] { return std::vector<std::int16_t>(12); }),
               std::invalid_argument);
}

TEST(ClipCache, KeepsSamplesAndRefusesWhatDoesNotMatch) {
  TempDir dir;
  ClipCache cache(dir.path(), "0123456789abcdef");
  // Six samples in two channels are three frames, the count that load() is asked for.
  std::vector<std::int16_t> samples{1, -2, 3, -4, 5, -6};
  cache.store("beep", 2, 22050, samples);
  EXPECT_EQ(cache.load("beep", 2, 22050, 3), samples);
  struct Case {
    const char* what;
    int channels, rate;
    std::size_t frames;
  };
  // One channel of 6 frames has the same six samples as the stored clip, so the total alone cannot
  // tell them apart.
  for (Case c : {Case{"other channels", 1, 22050, 6}, Case{"other rate", 2, 44100, 3},
                 Case{"other length", 2, 22050, 4}})
    EXPECT_FALSE(cache.load("beep", c.channels, c.rate, c.frames)) << c.what;
  EXPECT_FALSE(cache.load("missing", 2, 22050, 3));

  std::filesystem::path file = cache.directory() / "beep.pcm";
  {
    // Opening for both input and output keeps the existing content, where output alone would
    // truncate it.
    std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
    // Only the last byte changes and the length stays the same, so the damage can be noticed only
    // from the content.
    damage.seekp(-1, std::ios::end);
    damage.put('\x55');
  }
  EXPECT_FALSE(cache.load("beep", 2, 22050, 3)) << "a damaged sample";
  // Storing again puts a good file back, so the next refusal is due to the truncation alone, which
  // removes two bytes, one sample.
  cache.store("beep", 2, 22050, samples);
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 2);
  EXPECT_FALSE(cache.load("beep", 2, 22050, 3)) << "a truncated file";

  EXPECT_FALSE(ClipCache::cacheableName("../escape"));
  // store() takes a name it cannot cache without an error and writes no file for it outside the
  // cache's directory.
  cache.store("../escape", 1, 22050, samples);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.pcm"));
}

TEST(ClipCache, ANewVersionRemovesTheOldOnesOnly) {
  TempDir dir;
  ClipCache old(dir.path(), "aaaaaaaaaaaaaaaa");
  old.store("beep", 1, 22050, std::vector<std::int16_t>{1, 2});
  // A folder whose name does not look like a version must survive the clean-up.
  std::filesystem::create_directories(dir / "keep-me");
  ClipCache fresh(dir.path(), "bbbbbbbbbbbbbbbb");
  // Creating a cache for a new version deletes nothing; its first store() does.
  EXPECT_TRUE(std::filesystem::exists(old.directory())) << "nothing stored yet";
  fresh.store("beep", 1, 22050, std::vector<std::int16_t>{3, 4});
  EXPECT_FALSE(std::filesystem::exists(old.directory()));
  EXPECT_TRUE(std::filesystem::exists(dir / "keep-me"));
  EXPECT_EQ(fresh.load("beep", 1, 22050, 2), (std::vector<std::int16_t>{3, 4}));
}

TEST(SoundBank, ReadsKeptSamplesInsteadOfSynthesising) {
  TempDir dir;
  auto cache = std::make_shared<const ClipCache>(dir.path(), "0123456789abcdef");
  ClipPtr first = synth::makeStandardClips(cache).at("button_click");
  std::vector<std::int16_t> made(first->samples().begin(), first->samples().end());
  // Reading the samples above made them and also stored them, so the cache can now return the same
  // ones.
  EXPECT_EQ(cache->load("button_click", 1, first->sampleRate(), first->frameCount()), made);
  // Kept samples that differ from what the synthesiser makes show that a new bank reads them.
  std::vector<std::int16_t> kept(made.size(), 123);
  cache->store("button_click", 1, first->sampleRate(), kept);
  ClipPtr second = synth::makeStandardClips(cache).at("button_click");
  EXPECT_EQ(std::vector<std::int16_t>(second->samples().begin(), second->samples().end()), kept);
}

TEST(SoundBank, ASilentRunTimesItsVoicesWithoutMakingAnySound) {
  TempDir dir;
  AudioSystem audio(std::make_unique<SilentDevice>(), dir.path());
  // Pairs each voice with its clip's length, so the expected end can be worked out per voice.
  std::vector<std::pair<VoiceId, double>> voices;
  for (const auto& [name, clip] : audio.clips()) {
    EXPECT_GT(clip->frameCount(), 0u) << name;
    voices.emplace_back(audio.device().play(clip, {}), clip->durationSeconds());
  }
  audio.device().update(0.05);
  // After 0.05 s only the clips longer than that may still play.
  for (auto [voice, seconds] : voices) EXPECT_EQ(audio.device().isPlaying(voice), seconds > 0.05);
  // Brings the total to 20.05 s, so each standard clip has to be shorter than that.
  audio.device().update(20);
  for (auto [voice, seconds] : voices) EXPECT_FALSE(audio.device().isPlaying(voice));
  // Lengths come from the declared frame counts, so timing the voices needs no samples, and
  // nothing is written to the cache folder either.
  for (const auto& [name, clip] : audio.clips()) EXPECT_FALSE(clip->samplesReady()) << name;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace vt::audio
