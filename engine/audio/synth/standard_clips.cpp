#include "engine/audio/synth/standard_clips.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "engine/audio/synth/music.h"
#include "engine/audio/synth/sound_effects.h"

namespace vt::audio::synth {

namespace {

struct EffectRecipe {
  const char* name;
  Signal (*make)();
  float targetRms;    // how loud it should feel
  float peakCeiling;  // and how far its peaks may go
};

// Loudness by role: feedback and impacts up front, small interface ticks well below them.
constexpr EffectRecipe kEffects[] = {
    {"bow_twang", bowTwang, 0.16f, 0.9f},
    {"arrow_whoosh", arrowWhoosh, 0.12f, 0.8f},
    {"arrow_hit_wood", arrowHitWood, 0.16f, 0.9f},
    {"rope_snap", ropeSnap, 0.16f, 0.9f},
    {"glass_shatter", glassShatter, 0.14f, 0.9f},
    {"bottle_clink", bottleClink, 0.12f, 0.8f},
    {"thud", thud, 0.2f, 0.9f},
    {"brick_hit", brickHit, 0.18f, 0.9f},
    {"cry_help", cryHelp, 0.14f, 0.85f},
    {"rescued_cheer", rescuedCheer, 0.14f, 0.85f},
    {"success_jingle", successJingle, 0.14f, 0.85f},
    {"fail_jingle", failJingle, 0.14f, 0.85f},
    {"star_ding", starDing, 0.13f, 0.8f},
    {"coin", coin, 0.14f, 0.7f},
    {"button_click", buttonClick, 0.1f, 0.5f},
    {"slingshot_stretch", slingshotStretch, 0.1f, 0.7f},
    {"slingshot_release", slingshotRelease, 0.16f, 0.9f},
    {"ball_whoosh", ballWhoosh, 0.13f, 0.8f},
    {"bird_hit", birdHit, 0.16f, 0.9f},
    {"splash", splash, 0.15f, 0.9f},
    {"countdown_beep", countdownBeep, 0.15f, 0.6f},
    {"unlock", unlock, 0.13f, 0.8f},
};

ClipPtr finishEffect(const EffectRecipe& recipe) {
  Signal signal = recipe.make();
  removeDc(signal, kEffectRate);
  fadeEdges(signal, kEffectRate, 1.5, 8.0);
  matchLoudness({&signal}, recipe.targetRms, recipe.peakCeiling);
  return toMonoClip(recipe.name, kEffectRate, signal);
}

// Runs every job, spread over a few threads (each clip is independent and seeded on its own,
// so the result does not depend on the schedule). The first failure is rethrown.
std::vector<ClipPtr> runAll(const std::vector<std::function<ClipPtr()>>& jobs) {
  std::vector<ClipPtr> results(jobs.size());
  std::vector<std::exception_ptr> failures(jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t job = next++; job < jobs.size(); job = next++) {
      try {
        results[job] = jobs[job]();
      } catch (...) {
        failures[job] = std::current_exception();
      }
    }
  };
  const unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u) - 1;
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return results;
}

}  // namespace

std::map<std::string, ClipPtr> makeStandardClips() {
  // The longest jobs first, so no thread is left with a loop to render at the end.
  std::vector<std::function<ClipPtr()>> jobs = {menuMusic, forestMusic, desertMusic, snowMusic,
                                                ropeMusic};
  for (const EffectRecipe& recipe : kEffects) {
    jobs.emplace_back([&recipe] { return finishEffect(recipe); });
  }
  std::map<std::string, ClipPtr> clips;
  for (ClipPtr& clip : runAll(jobs)) clips.emplace(clip->name(), std::move(clip));
  return clips;
}

}  // namespace vt::audio::synth
