// Interface sounds and rewards: jingles, dings, coins, clicks and beeps.

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/effect_tools.h"
#include "engine/audio/synth/effects.h"
#include "engine/audio/synth/instruments.h"

namespace vt::audio::synth {

namespace {

// The rendered note is mixed at unit gain, and whatever rings past the end of `out` is dropped, so
// the caller's buffer sets the length. The generator is shared by reference, so adding or
// reordering notes can shift the random draws of later ones.
void addNote(Signal& out, const Instrument& instrument, double midi, double start, double held,
             float velocity, Rng& rng) {
  NoteParams params;
  params.hz = midiToHz(midi);
  params.velocity = velocity;
  params.heldSeconds = held;
  params.sampleRate = kEffectRate;
  mixInto(out, instrument(params, rng), toSamples(start, kEffectRate), 1.0f);
}

// Lets a ringing tail die away over `seconds` before the buffer ends.
void fadeTail(Signal& out, double seconds) {
  // Capping at the buffer's size keeps the backwards index below from wrapping under zero when the
  // fade is longer than the sound.
  const std::size_t length = std::min(out.size(), toSamples(seconds, kEffectRate));
  for (std::size_t i = 0; i < length; ++i) {
    out[out.size() - 1 - i] *= smoothRise(double(i), double(length));
  }
}

// The effects are mono, so the reverb runs on two copies of the input and their average is written
// back into `dry`. The length stays that of the input: reverb that would ring on past it is not
// kept.
Signal withRoom(Signal dry, const ReverbSettings& room) {
  Signal left = dry;
  Signal right = dry;
  addReverb(dry, left, right, kEffectRate, room, false);
  for (std::size_t i = 0; i < dry.size(); ++i) dry[i] = 0.5f * (left[i] + right[i]);
  return dry;
}

}  // namespace

Signal successJingle() {
  Rng rng(161);
  // This length has to agree with the clip's `seconds` in the effect table, and fadeTail and
  // withRoom both preserve it.
  Signal out = silence(2.0, kEffectRate);
  // Up the major triad, then the full chord rings with a sparkle on top.
  const double arpeggio[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    addNote(out, instruments::marimba, arpeggio[i], 0.1 * i, 0.12, 0.9f, rng);
    addNote(out, instruments::pluck, arpeggio[i], 0.1 * i, 0.12, 0.5f, rng);
  }
  for (double midi : {72.0, 76.0, 79.0, 84.0}) {
    addNote(out, instruments::bell, midi, 0.45, 0.6, 0.45f, rng);
  }
  // A bass note two octaves under the chord's root, struck together with it at 0.45 s.
  addNote(out, instruments::pluck, 48, 0.45, 0.8, 0.8f, rng);
  const double sparkle[] = {88, 91, 96};
  for (int i = 0; i < 3; ++i) {
    addNote(out, instruments::musicBox, sparkle[i], 0.55 + 0.08 * i, 0.1, 0.35f, rng);
  }
  // The fade covers 1.5 s to 2.0 s and comes before the room, so the reverb is fed notes that are
  // already dying away.
  fadeTail(out, 0.5);
  return withRoom(std::move(out), ReverbSettings{0.5f, 0.4f, 0.3f});
}

Signal failJingle() {
  // A sad trombone-ish "wah wah wah waaah" down by semitones.
  struct Note {
    double midi, start, held;
  };
  // Starts are 0.32 s apart while a short note sounds for 0.26 + 0.08 = 0.34 s, so each release
  // overlaps the next attack by 0.02 s. The last ends at 0.96 + 0.62 + 0.08 = 1.66 s, inside the
  // 1.8 s buffer.
  const Note notes[] = {{67, 0.0, 0.26}, {66, 0.32, 0.26}, {65, 0.64, 0.26}, {64, 0.96, 0.62}};
  Signal out = silence(1.8, kEffectRate);
  for (std::size_t n = 0; n < std::size(notes); ++n) {
    const Note& note = notes[n];
    const bool last = n + 1 == std::size(notes);
    const Adsr envelope{0.02, 0.4, 0.8, 0.08};
    // Oscillator, filter and counter are made anew for each note, so no note inherits the state of
    // the one before.
    Phase tone;
    Svf mute;
    std::size_t index = 0;
    const Signal voice = synthesize(note.held + envelope.release, [&](double t) {
      double cents = 0.0;
      if (last) {
        // Only the long note gets vibrato, 25 cents either way and easing in after 0.12 s, and
        // then a sag of 40 cents that is complete at 0.65 s, just before the note ends at 0.70 s.
        cents = 25.0 * std::sin(kTwoPi * 5.5 * t) * smoothRise(t - 0.12, 0.2) -
                40.0 * smoothRise(t - 0.35, 0.3);
      }
      // A hundred cents make one semitone, which is one MIDI step, so the bend can be added to the
      // note number.
      const double increment = midiToHz(note.midi + cents / 100.0) / kEffectRate;
      // The plunger opens then slowly closes over each note.
      const double wah = smoothRise(t, 0.06) * std::exp(-std::max(0.0, t - 0.06) / 0.25);
      // Retuning on one sample in eight saves work, and index 0 makes sure the filter is set
      // before its first use. The cutoff peaks at 1950 Hz at 0.06 s and has sunk to about 939 Hz
      // by 0.31 s.
      if (index++ % 8 == 0) mute.set(350.0 + 1600.0 * wah, 1.8, kEffectRate);
      const double phase = tone.step(increment);
      const float source =
          0.7f * sawWave(phase, increment) + 0.3f * pulseWave(phase, increment, 0.4);
      // The horn's body: a round fundamental under the buzzing, muted brass.
      const float body = 0.45f * sineCycle(phase);
      // The body joins after the filter, so the closing mute thins the buzz but leaves the
      // fundamental alone.
      return (mute.process(source).lowpass + body) * envelope.at(t, note.held);
    });
    mixInto(out, voice, toSamples(note.start, kEffectRate), 1.0f);
  }
  return withRoom(std::move(out), ReverbSettings{0.35f, 0.5f, 0.2f});
}

Signal starDing() {
  Phase carrier, modulator, fifth, glint;
  Signal out = synthesize(1.1, [&](double t) {
    // Frequency modulation gives the strike its metal: the index falls from 1.35 towards 0.15, so
    // the tone starts bright and ends almost pure. The modulator's ratio of 3.5 is not a whole
    // number, which keeps the overtones bell-like.
    const double index = 1.2 * std::exp(-t / 0.12) + 0.15;
    const double modulation = index * sineCycle(modulator.step(1318.5 * 3.5 / kEffectRate));
    // The modulation is in radians while the phase counts cycles, hence the division by two pi.
    float value = sineCycle(carrier.step(1318.5 / kEffectRate) + modulation / kTwoPi) *
                  attackDecay(t, 0.002, 0.4);
    if (t > 0.05)
      value +=
          0.35f * sineCycle(fifth.step(1975.5 / kEffectRate)) * attackDecay(t - 0.05, 0.002, 0.3);
    // A brief upward glint at the start.
    const double glintHz = 3000.0 + 3000.0 * smoothRise(t, 0.06);
    value += 0.12f * sineCycle(glint.step(glintHz / kEffectRate)) * smoothFall(t, 0.06);
    return value;
  });
  fadeTail(out, 0.3);
  return out;
}

Signal coin() {
  // One oscillator plays both pitches, so the jump at 0.075 s changes the frequency without a
  // break in the phase.
  Phase tone;
  OnePole soften;
  soften.setCutoff(7000.0, kEffectRate);
  return synthesize(0.5, [&](double t) {
    const bool second = t >= 0.075;
    const double increment = (second ? 1318.5 : 987.8) / kEffectRate;
    // The decay starts from exactly 1 at the switch, so the level has no step there either.
    const float level = second ? float(std::exp(-(t - 0.075) / 0.14)) : 1.0f;
    return soften.lowpass(pulseWave(tone.step(increment), increment, 0.5)) * level *
           smoothRise(t, 0.001) * 0.6f;
  });
}

Signal buttonClick() {
  Rng rng(171);
  Phase tick, overtone, body;
  Svf snap;
  snap.set(6000.0, 0.7, kEffectRate);
  return synthesize(0.06, [&](double t) {
    float value = sineCycle(tick.step(1800.0 / kEffectRate)) * attackDecay(t, 0.0003, 0.006);
    value += 0.4f * sineCycle(overtone.step(3600.0 / kEffectRate)) * attackDecay(t, 0.0003, 0.003);
    value += 0.5f * sineCycle(body.step(600.0 / kEffectRate)) * attackDecay(t, 0.0005, 0.01);
    // The noise falls to about 1% within 7 ms, leaving a sharp edge on the front of the three
    // sines.
    value += 0.5f * snap.process(rng.bipolar()).highpass * float(std::exp(-t / 0.0015));
    return value;
  });
}

Signal countdownBeep() {
  Phase tone;
  return synthesize(0.18, [&](double t) {
    // The overtones are multiples of this one phase and so stay locked to it. The closing fade
    // runs from 0.14 s to 0.18 s, ending right at the buffer's end.
    const double phase = tone.step(880.0 / kEffectRate);
    const float value =
        sineCycle(phase) + 0.25f * sineCycle(2.0 * phase) + 0.06f * sineCycle(3.0 * phase);
    return value * smoothRise(t, 0.004) * smoothFall(t - 0.14, 0.04);
  });
}

Signal unlock() {
  Rng rng(181);
  Signal out = silence(0.8, kEffectRate);
  // The latch: a light click, then a heavier clack as the bolt drops.
  const double clicks[][3] = {{0.0, 3000.0, 1500.0}, {0.08, 1200.0, 700.0}};
  for (const auto& click : clicks) {
    Svf metal;
    metal.set(click[1], 3.0, kEffectRate);
    Phase ring;
    const Signal sound = synthesize(0.05, [&](double t) {
      return metal.process(rng.bipolar()).bandpass * float(std::exp(-t / 0.004)) +
             0.5f * sineCycle(ring.step(click[2] / kEffectRate)) * attackDecay(t, 0.0005, 0.006);
    });
    mixInto(out, sound, toSamples(click[0], kEffectRate), 3.0f);
  }
  const double sparkle[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    addNote(out, instruments::musicBox, sparkle[i], 0.18 + 0.06 * i, 0.1, 0.5f, rng);
  }
  fadeTail(out, 0.25);
  return withRoom(std::move(out), ReverbSettings{0.4f, 0.4f, 0.25f});
}

}  // namespace vt::audio::synth
