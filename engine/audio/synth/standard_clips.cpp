/*
 * Builds the named set of music and effect clips and renders their samples on demand. Two tables
 * pair names and lengths with the functions that make the sound, and makeStandardClips wraps each
 * row in a clip that carries its own recipe. When samples are first needed, that recipe tries the
 * cache and otherwise synthesises and stores the result. makeAllSamples forces this work ahead of
 * time, sharing it among several threads.
 */
#include "engine/audio/synth/standard_clips.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/clip_cache.h"
#include "engine/audio/synth/music.h"
#include "engine/audio/synth/sound_effects.h"

namespace vt::audio::synth {

namespace {

// A clip's frame count comes from `seconds` before anything is rendered: 0.65 s at 44100 Hz
// promises 28665 frames. The buffer that `make` returns has to match it.
struct EffectRecipe {
  const char* name;
  Signal (*make)();
  double seconds;     // its length, which the recipe must keep to
  float targetRms;    // how loud it should feel
  float peakCeiling;  // and how far its peaks may go
};

// Loudness by role: feedback and impacts up front, small interface ticks well below them.
constexpr EffectRecipe kEffects[] = {
    {"bow_twang", bowTwang, 0.65, 0.16f, 0.9f},
    {"arrow_whoosh", arrowWhoosh, 0.45, 0.12f, 0.8f},
    {"arrow_hit_wood", arrowHitWood, 0.45, 0.16f, 0.9f},
    {"rope_snap", ropeSnap, 0.4, 0.16f, 0.9f},
    {"glass_shatter", glassShatter, 1.0, 0.14f, 0.9f},
    {"bottle_clink", bottleClink, 0.65, 0.12f, 0.8f},
    {"thud", thud, 0.45, 0.2f, 0.9f},
    {"brick_hit", brickHit, 0.5, 0.18f, 0.9f},
    {"cry_help", cryHelp, 1.1, 0.14f, 0.85f},
    {"rescued_cheer", rescuedCheer, 1.45, 0.14f, 0.85f},
    {"success_jingle", successJingle, 2.0, 0.14f, 0.85f},
    {"fail_jingle", failJingle, 1.8, 0.14f, 0.85f},
    {"star_ding", starDing, 1.1, 0.13f, 0.8f},
    {"coin", coin, 0.5, 0.14f, 0.7f},
    {"button_click", buttonClick, 0.06, 0.1f, 0.5f},
    {"slingshot_stretch", slingshotStretch, 0.65, 0.1f, 0.7f},
    {"slingshot_release", slingshotRelease, 0.45, 0.16f, 0.9f},
    {"ball_whoosh", ballWhoosh, 0.55, 0.13f, 0.8f},
    {"bird_hit", birdHit, 0.35, 0.16f, 0.9f},
    {"splash", splash, 1.0, 0.15f, 0.9f},
    {"countdown_beep", countdownBeep, 0.18, 0.15f, 0.6f},
    {"unlock", unlock, 0.8, 0.13f, 0.8f},
    {"explosion", explosionBoom, 1.4, 0.2f, 0.9f},
    {"sheep_bleat", sheepBleat, 0.85, 0.13f, 0.85f},
    {"teleport_zap", teleportZap, 0.7, 0.13f, 0.8f},
};

// The loop description gives the name and frame count without rendering; `make` does the costly
// work. `loop` is a reference, so what it names must outlive the table.
struct MusicRecipe {
  const MusicLoop& loop;
  ClipPtr (*make)();
};

const MusicRecipe kMusic[] = {{kMenuLoop, menuMusic},
                              {kForestLoop, forestMusic},
                              {kDesertLoop, desertMusic},
                              {kSnowLoop, snowMusic},
                              {kRopeLoop, ropeMusic}};

std::vector<std::int16_t> finishEffect(const EffectRecipe& recipe) {
  Signal signal = recipe.make();
  // The order matters: a constant offset would inflate the RMS, and the fades alter the level too,
  // so loudness is measured last, on the signal as it will be converted.
  removeDc(signal, kEffectRate);
  fadeEdges(signal, kEffectRate, 1.5, 8.0);
  matchLoudness({&signal}, recipe.targetRms, recipe.peakCeiling);
  return Clip::pcmFromFloat(recipe.name, signal);
}

// A clip that reads its samples from the cache, or synthesises and keeps them.
ClipPtr lazyClip(std::string name, int channels, int rate, std::size_t frames,
                 std::function<std::vector<std::int16_t>()> synthesise,
                 std::shared_ptr<const ClipCache> cache) {
  // The name is copied here because the original is moved into the Clip below. The closure owns
  // the synthesiser and a share of the cache, so both last as long as the clip may need them.
  auto make = [name, channels, rate, frames, synthesise = std::move(synthesise),
               cache = std::move(cache)] {
    if (cache) {
      // The lookup passes the full format along with the name; when nothing comes back, the
      // samples are synthesised instead.
      if (auto kept = cache->load(name, channels, rate, frames)) return std::move(*kept);
    }
    std::vector<std::int16_t> samples = synthesise();
    // Samples are interleaved, so the expected count is frames times channels. A result of another
    // length is still returned but never stored.
    if (cache && samples.size() == frames * std::size_t(channels))
      cache->store(name, channels, rate, samples);
    return samples;
  };
  return std::make_shared<const Clip>(std::move(name), channels, rate, frames, std::move(make));
}

}  // namespace

// The cache may be null, in which case the samples are always synthesised. Names must be unique
// across both tables, since emplace keeps the first entry and ignores a later duplicate.
std::map<std::string, ClipPtr> makeStandardClips(std::shared_ptr<const ClipCache> cache) {
  std::map<std::string, ClipPtr> clips;
  for (const MusicRecipe& recipe : kMusic) {
    auto render = [make = recipe.make] {
      ClipPtr clip = make();
      // The samples are copied out because the temporary clip that owns them goes away on return.
      return std::vector<std::int16_t>(clip->samples().begin(), clip->samples().end());
    };
    clips.emplace(recipe.loop.name,
                  lazyClip(recipe.loop.name, 2, kMusicRate, recipe.loop.frames(), render, cache));
  }
  // The closure keeps a reference to the table row, which is sound because the table has static
  // lifetime; looping over copies would leave it dangling.
  for (const EffectRecipe& recipe : kEffects) {
    clips.emplace(recipe.name,
                  lazyClip(
                      recipe.name, 1, kEffectRate, toSamples(recipe.seconds, kEffectRate),
                      [&recipe] { return finishEffect(recipe); }, cache));
  }
  return clips;
}

// Blocks until the workers finish. A raised `stop` is noticed between clips, not during one, and
// leaves the rest unrendered without an error; it may be null.
void makeAllSamples(const std::map<std::string, ClipPtr>& clips, int threads,
                    const std::atomic<bool>* stop) {
  // The longest first, so no thread is left with a music loop to render at the end.
  std::vector<ClipPtr> order;
  for (const auto& [name, clip] : clips)
    if (clip && !clip->samplesReady()) order.push_back(clip);
  std::stable_sort(order.begin(), order.end(), [](const ClipPtr& a, const ClipPtr& b) {
    // Length times channels stands in for the rendering cost, so a stereo loop counts double its
    // duration.
    return a->durationSeconds() * a->channels() > b->durationSeconds() * b->channels();
  });
  std::vector<std::exception_ptr> failures(order.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic increment hands out each index once, so no two threads share a job or its slot in
    // `failures`, and no lock is needed.
    for (std::size_t job = next++; job < order.size(); job = next++) {
      if (stop && stop->load()) return;
      try {
        order[job]->samples();  // each clip is independent and seeded on its own
      } catch (...) {
        // An exception escaping a helper thread would end the program, so it is kept for the
        // caller while this worker goes on to the next clip.
        failures[job] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  // Counting from 1 leaves a share for the calling thread: 4 threads means 3 helpers, and 1 or
  // less means none.
  for (int i = 1; i < std::max(1, threads); ++i) helpers.emplace_back(work);
  work();
  // Joining comes first because the helpers use these locals by reference and may still be writing
  // failures. Afterwards the first failure in job order is thrown and any others are dropped.
  for (std::thread& thread : helpers) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace vt::audio::synth
