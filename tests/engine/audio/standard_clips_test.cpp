/*
 * Checks the whole bank of built-in sounds and music after it has been synthesised once for the
 * suite. Two tables list the expected clips, and the tests walk them to check names, lengths,
 * format, levels, loop seams and rough pitch character. The tests only read the shared bank, so
 * they do not depend on their order. One disabled test exports the bank for listening, and a last
 * one checks that recipes are repeatable.
 */
#include "engine/audio/synth/standard_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/clip_analysis.h"
#include "engine/audio/synth/sound_effects.h"
#include "engine/audio/wav_file.h"

namespace vt::audio::synth {
namespace {

// The bank is made once for the whole suite: it is the slow part.
class StandardClips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clips_ = new std::map<std::string, ClipPtr>(makeStandardClips());
    makeAllSamples(*clips_, 4);  // each clip checks it made the length it announced
  }
  // The suite owns the map through a raw pointer, so it is deleted here, after the last test, and
  // set back to null.
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }
  static const Clip& clip(const std::string& name) {
    const auto found = clips_->find(name);
    // gtest reports the exception as a failure that names the clip, where dereferencing end()
    // would be undefined.
    if (found == clips_->end()) throw std::out_of_range("no clip named " + name);
    return *found->second;
  }
  static std::map<std::string, ClipPtr>* clips_;
};

// A static data member that is not inline needs this definition outside the class. It stays null
// until SetUpTestSuite fills it.
std::map<std::string, ClipPtr>* StandardClips::clips_ = nullptr;

// Both bounds are inclusive.
struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

// A new effect needs a row here, since the size check in HoldsExactlyTheNamedClips counts the
// rows.
constexpr Expected kEffects[] = {
    {"bow_twang", 0.3, 1.0},
    {"arrow_whoosh", 0.25, 0.8},
    {"arrow_hit_wood", 0.2, 0.8},
    {"rope_snap", 0.15, 0.6},
    {"glass_shatter", 0.8, 2.0},
    {"bottle_clink", 0.2, 1.0},
    {"thud", 0.2, 0.8},
    {"brick_hit", 0.2, 0.8},
    {"cry_help", 0.6, 1.6},
    {"rescued_cheer", 1.0, 2.5},
    {"success_jingle", 1.0, 2.5},
    {"fail_jingle", 1.0, 2.5},
    {"star_ding", 0.4, 1.5},
    {"coin", 0.2, 0.8},
    {"button_click", 0.02, 0.15},
    {"slingshot_stretch", 0.3, 1.0},
    {"slingshot_release", 0.2, 0.7},
    {"ball_whoosh", 0.3, 0.9},
    {"bird_hit", 0.2, 0.8},
    {"splash", 0.5, 1.5},
    {"countdown_beep", 0.1, 0.4},
    {"unlock", 0.4, 1.2},
    {"explosion", 1.0, 2.0},
    {"sheep_bleat", 0.6, 1.2},
    {"teleport_zap", 0.5, 1.0},
};

constexpr const char* kMusic[] = {"music_menu", "music_forest", "music_desert", "music_snow",
                                  "music_rope"};

TEST_F(StandardClips, HoldsExactlyTheNamedClips) {
  // Equal size plus every listed name present rules out extra clips: 25 effects and 5 music loops
  // make 30.
  EXPECT_EQ(clips_->size(), std::size(kEffects) + std::size(kMusic));
  for (const Expected& effect : kEffects) EXPECT_TRUE(clips_->count(effect.name)) << effect.name;
  for (const char* music : kMusic) EXPECT_TRUE(clips_->count(music)) << music;
  for (const auto& [name, clip] : *clips_) EXPECT_EQ(clip->name(), name);
}

TEST_F(StandardClips, EffectsAreShortMonoAndStartAndEndInSilence) {
  for (const Expected& effect : kEffects) {
    SCOPED_TRACE(effect.name);
    const Clip& sound = clip(effect.name);
    EXPECT_EQ(sound.channels(), 1);
    EXPECT_EQ(sound.sampleRate(), 44100);
    EXPECT_GE(sound.durationSeconds(), effect.minSeconds);
    EXPECT_LE(sound.durationSeconds(), effect.maxSeconds);
    // No click on start or stop: the first and last millisecond stay near zero.
    for (std::size_t f = 0; f < 8; ++f) {
      EXPECT_LT(std::abs(sound.sampleAt(f, 0)), 0.01f) << "frame " << f;
      EXPECT_LT(std::abs(sound.sampleAt(sound.frameCount() - 1 - f, 0)), 0.01f) << "from end " << f;
    }
  }
}

TEST_F(StandardClips, LevelsAreNormalisedWithoutClipping) {
  for (const auto& [name, sound] : *clips_) {
    SCOPED_TRACE(name);
    // The peak must leave a little headroom below full scale, and the RMS floor catches a clip
    // that has one loud spike but is otherwise faint.
    const ClipStats stats = analyzeClip(*sound);
    EXPECT_LE(stats.peak, 0.95f);
    EXPECT_GE(stats.peak, 0.2f);
    EXPECT_GE(stats.rms, 0.05f) << "too quiet next to the rest of the bank";
    EXPECT_LT(std::abs(stats.dcOffset), 0.01f);
  }
}

TEST_F(StandardClips, MusicLoopsAreStereoWholeAndSeamless) {
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    const Clip& music = clip(name);
    EXPECT_EQ(music.channels(), 2);
    EXPECT_EQ(music.sampleRate(), 22050);
    EXPECT_GE(music.durationSeconds(), 8.0);
    EXPECT_LE(music.durationSeconds(), 16.0);
    // Across the seam the wave moves no more than it does right around it.
    const std::size_t frames = music.frameCount();
    for (int channel = 0; channel < 2; ++channel) {
      float nearby = 0.0f;
      // Finds the largest step between neighbouring frames at both ends of the loop. For f = 1
      // that is frames 0 and 1 at the start and the last two frames at the end.
      for (std::size_t f = 1; f < 64; ++f) {
        nearby =
            std::max(nearby, std::abs(music.sampleAt(f, channel) - music.sampleAt(f - 1, channel)));
        nearby = std::max(nearby, std::abs(music.sampleAt(frames - f, channel) -
                                           music.sampleAt(frames - f - 1, channel)));
      }
      const float seam = std::abs(music.sampleAt(0, channel) - music.sampleAt(frames - 1, channel));
      // The jump from the last frame to the first may be half as large again as that step: 0.02
      // nearby allows 0.03. The floor of 0.01 keeps a nearly still passage from failing on a tiny
      // jump, so 0.002 nearby still allows 0.01.
      EXPECT_LE(seam, std::max(nearby * 1.5f, 0.01f)) << "channel " << channel;
    }
  }
}

TEST_F(StandardClips, SoundsSitWhereTheyShouldInTheSpectrum) {
  // Analyses the clip anew on each call and needs no capture, because clip() is static.
  const auto centroid = [](const char* name) { return analyzeClip(clip(name)).spectralCentroidHz; };
  // Dull impacts low, glass and air high.
  EXPECT_LT(centroid("thud"), 800.0);
  EXPECT_LT(centroid("thud"), centroid("brick_hit"));
  EXPECT_GT(centroid("glass_shatter"), 4000.0);
  EXPECT_GT(centroid("glass_shatter"), centroid("bottle_clink"));
  EXPECT_GT(centroid("arrow_whoosh"), centroid("ball_whoosh"));
  EXPECT_LT(centroid("explosion"), centroid("teleport_zap"));
  EXPECT_LT(centroid("explosion"), 1500.0) << "a blast is mostly low rumble";
  // Accepts 1144 Hz give or take 352, so 792 to 1496 Hz. The range is centred above 880 because
  // overtones pull the centroid up from the fundamental.
  EXPECT_NEAR(centroid("countdown_beep"), 880.0 * 1.3, 880.0 * 0.4) << "an 880 Hz beep";
  for (const char* music : kMusic) {
    EXPECT_GT(centroid(music), 300.0) << music;
    EXPECT_LT(centroid(music), 3000.0) << music;
  }
}

// Not a check: writes the bank as WAV files plus a table of levels, to listen to and inspect.
//   audio_tests --gtest_also_run_disabled_tests --gtest_filter='*ExportForListening'
// The folder is $VT_AUDIO_EXPORT_DIR, or vt-audio-export under the temp directory.
TEST_F(StandardClips, DISABLED_ExportForListening) {
  const char* chosen = std::getenv("VT_AUDIO_EXPORT_DIR");
  const std::filesystem::path dir =
      chosen ? std::filesystem::path(chosen)
             : std::filesystem::temp_directory_path() / "vt-audio-export";
  // Does not fail when the folder is already there, so the export can be repeated.
  std::filesystem::create_directories(dir);
  std::printf("%-18s %5s %6s %6s %9s\n", "clip", "secs", "peak", "rms", "centroid");
  for (const auto& [name, sound] : *clips_) {
    writeWav(*sound, dir / (name + ".wav"));
    const ClipStats stats = analyzeClip(*sound);
    std::printf("%-18s %5.2f %6.3f %6.3f %7.0fHz\n", name.c_str(), sound->durationSeconds(),
                stats.peak, stats.rms, stats.spectralCentroidHz);
  }
  std::printf("wrote %zu clips to %s\n", clips_->size(), dir.c_str());
}

TEST(SoundEffects, SameRecipeSameSamples) {
  // Makes the sound twice and compares the results, so any randomness in a recipe has to start
  // from the same seed on every call.
  EXPECT_EQ(glassShatter(), glassShatter());
  EXPECT_EQ(rescuedCheer(), rescuedCheer());
}

}  // namespace
}  // namespace vt::audio::synth
