// Cartoon voices: a call for help and a small crowd cheering.

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/effect_tools.h"
#include "engine/audio/synth/effects.h"
#include "engine/audio/synth/formant_voice.h"
#include "engine/audio/synth/instruments.h"

namespace vt::audio::synth {

namespace {

// One "help!": breathy onset, a rising "eh", the tongue closing to "l", a soft "p".
float helpCall(FormantVoice& voice, double u, double pitch) {
  // The tongue closing for the "l" damps the voice as well as darkening it.
  const float voiced = smoothRise(u - 0.05, 0.03) * smoothFall(u - 0.36, 0.05) *
                       (1.0f - 0.55f * smoothRise(u - 0.27, 0.06));
  const float aspiration = 0.7f * smoothRise(u, 0.02) * smoothFall(u - 0.05, 0.03);
  const float release = 0.35f * smoothRise(u - 0.46, 0.005) * smoothFall(u - 0.47, 0.02);
  const Vowel vowel = blend(kVowelE, kVowelL, smoothRise(u - 0.28, 0.06));
  const double contour = (1.0 + 0.3 * smoothRise(u - 0.05, 0.1)) *
                         (1.0 - 0.12 * smoothRise(u - 0.2, 0.2)) *
                         (1.0 + 0.02 * std::sin(kTwoPi * 6.5 * u));
  return voice.step(pitch * contour, vowel, voiced, aspiration + release + 0.04f * voiced);
}

}  // namespace

Signal cryHelp() {
  FormantVoice voice(kEffectRate, 141);
  return synthesize(1.1, [&](double t) {
    // Twice, the second time higher and more urgent.
    return t < 0.55 ? helpCall(voice, t, 330.0) : 1.1f * helpCall(voice, t - 0.55, 370.0);
  });
}

Signal rescuedCheer() {
  constexpr double kLength = 1.45;
  Rng rng(151);
  Signal dry = silence(kLength, kEffectRate);
  for (int singer = 0; singer < 6; ++singer) {
    const double start = rng.range(0.0f, 0.12f);
    const double length = rng.range(0.8f, 1.1f);
    const double pitch = rng.range(200.0f, 420.0f);
    const double vibratoHz = rng.range(5.0f, 7.0f);
    FormantVoice voice(kEffectRate, 152 + singer);
    // "Yaaay": a quick glide in, a held open vowel, brightening as the voice falls away.
    Signal yay = synthesize(length, [&](double u) {
      Vowel vowel = blend(kVowelI, kVowelA, smoothRise(u - 0.02, 0.1));
      vowel = blend(vowel, kVowelE, smoothRise(u - length * 0.55, length * 0.2));
      vowel = blend(vowel, kVowelI, smoothRise(u - length * 0.75, length * 0.2));
      const double contour = (1.0 + 0.35 * smoothRise(u, 0.2)) *
                             (1.0 - 0.1 * smoothRise(u - 0.5, 0.4)) *
                             (1.0 + 0.025 * std::sin(kTwoPi * vibratoHz * u));
      const float voiced = smoothRise(u, 0.04) * smoothFall(u - (length - 0.25), 0.25);
      return voice.step(pitch * contour, vowel, voiced, 0.08f * voiced);
    });
    mixInto(dry, yay, toSamples(start, kEffectRate), rng.range(0.6f, 1.0f));
  }
  for (int hands = 0; hands < 16; ++hands) {
    NoteParams params;
    params.sampleRate = kEffectRate;
    params.velocity = rng.range(0.5f, 1.0f);
    const Signal clap = instruments::clap(params, rng);
    mixInto(dry, clap, toSamples(rng.range(0.1f, 1.1f), kEffectRate), 0.9f);
  }
  Signal left = dry;
  Signal right = dry;
  addReverb(dry, left, right, kEffectRate, ReverbSettings{0.45f, 0.5f, 0.35f}, false);
  for (std::size_t i = 0; i < dry.size(); ++i) dry[i] = 0.5f * (left[i] + right[i]);
  return dry;
}

}  // namespace vt::audio::synth
