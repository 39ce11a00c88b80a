/*
 * Turns short texts into timed steps, notes and chords, and plays them into a loop of fixed
 * length. Melodies, chords and drum bars are broken into single notes for placeNote, which fetches
 * a rendering and mixes it into the dry left and right channels and, where the part asks, the
 * reverb and echo buses. finish then runs the effects from those buses and sets the loudness, so
 * it comes last. One random generator serves all parts, so the order of calls affects the result.
 */
#include "engine/audio/synth/sequence.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vt::audio::synth {

namespace {

[[noreturn]] void reject(std::string_view what, std::string_view item) {
  throw std::invalid_argument(std::string(what) + " '" + std::string(item) + "'");
}

// Items are separated by whitespace or bar lines.
bool separates(char c) {
  return c == '|' || std::isspace(static_cast<unsigned char>(c));
}

// The results point into `text`, so it must outlive them. Text that is empty or holds only
// separators gives no words.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && separates(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !separates(text[end])) ++end;
    if (end > at) result.push_back(text.substr(at, end - at));
    at = end;
  }
  return result;
}

double parseBeats(std::string_view text, std::string_view item) {
  // std::from_chars for double wants a leading digit; ".5" is common in scores.
  std::string padded = text.starts_with('.') ? "0" + std::string(text) : std::string(text);
  double value = 0.0;
  const auto [end, error] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
  if (error != std::errc() || end != padded.data() + padded.size() || !(value > 0.0)) {
    reject("bad length in step", item);
  }
  return value;
}

// Pitch class of a note letter with its accidentals; `rest` is what follows them.
int pitchClass(std::string_view name, std::string_view& rest) {
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') reject("bad note", name);
  int semitone = kLetters[name[0] - 'A'];
  std::size_t at = 1;
  // Accidentals add up and do not wrap at the octave: "Cb" gives -1, so "Cb4" becomes 60 - 1 = 59,
  // the same as B3.
  for (; at < name.size() && (name[at] == '#' || name[at] == 'b'); ++at) {
    semitone += name[at] == '#' ? 1 : -1;
  }
  rest = name.substr(at);
  return semitone;
}

}  // namespace

// Lays items end to end: "C5:.5 E5 G5:1" starts at 0, 0.5 and 1 with lengths 0.5, 0.5 and 1. A
// first item without a length gets 1 beat. Token spelling is not checked here, since its meaning
// depends on the caller.
std::vector<Step> parseSteps(std::string_view text) {
  std::vector<Step> steps;
  double beat = 0.0;
  double lastLength = 1.0;
  for (std::string_view item : words(text)) {
    const std::size_t colon = item.find(':');
    Step step;
    step.token = std::string(item.substr(0, colon));
    if (step.token.empty()) reject("step without a token", item);
    if (colon != std::string_view::npos) lastLength = parseBeats(item.substr(colon + 1), item);
    step.beat = beat;
    step.beats = lastLength;
    beat += lastLength;
    steps.push_back(std::move(step));
  }
  return steps;
}

double lengthOf(const std::vector<Step>& steps) {
  return steps.empty() ? 0.0 : steps.back().beat + steps.back().beats;
}

int noteNumber(std::string_view name) {
  std::string_view octaveText;
  const int semitone = pitchClass(name, octaveText);
  int octave = 0;
  const auto [end, error] =
      std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
  if (octaveText.empty() || error != std::errc() || end != octaveText.data() + octaveText.size() ||
      octave < 0 || octave > 9) {
    reject("bad note", name);
  }
  return 12 * (octave + 1) + semitone;
}

Chord parseChord(std::string_view name, int octave) {
  std::string_view quality;
  const int semitone = pitchClass(name, quality);
  Chord chord;
  chord.root = 12 * (octave + 1) + semitone;
  if (quality.empty()) {
    chord.intervals = {0, 4, 7};
  } else if (quality == "m") {
    chord.intervals = {0, 3, 7};
  } else if (quality == "7") {
    chord.intervals = {0, 4, 7, 10};
  } else if (quality == "m7") {
    chord.intervals = {0, 3, 7, 10};
  } else if (quality == "maj7") {
    chord.intervals = {0, 4, 7, 11};
  } else if (quality == "sus2") {
    chord.intervals = {0, 2, 7};
  } else if (quality == "sus4") {
    chord.intervals = {0, 5, 7};
  } else if (quality == "dim") {
    chord.intervals = {0, 3, 6};
  } else if (quality == "5") {
    // A bare fifth without a third. In chord text "D5:32" is therefore this chord on D for 32
    // beats, not the note D5.
    chord.intervals = {0, 7};
  } else {
    reject("unknown chord", name);
  }
  return chord;
}

// The result is an offset to add to the chord's root. Signs may repeat, each moving an octave: on
// a major chord "+3" is 12 + 4 = 16 and "-5" is -12 + 7 = -5.
int chordTone(const Chord& chord, std::string_view tone) {
  int shift = 0;
  while (!tone.empty() && (tone[0] == '+' || tone[0] == '-')) {
    shift += tone[0] == '+' ? 12 : -12;
    tone.remove_prefix(1);
  }
  const auto& intervals = chord.intervals;
  if (tone == "R") return shift;
  if (tone == "O") return shift + 12;
  // A chord of two notes has no third, so the octave stands in; the seventh does likewise for
  // chords of fewer than four notes. One pattern can thus run over mixed chords.
  if (tone == "3") return shift + (intervals.size() > 2 ? intervals[1] : intervals[0] + 12);
  if (tone == "5") return shift + intervals[intervals.size() > 2 ? 2 : 1];
  if (tone == "7") return shift + (intervals.size() > 3 ? intervals[3] : 12);
  reject("unknown chord tone", tone);
}

LoopBuilder::LoopBuilder(int sampleRate, double bpm, int beatsPerBar, int bars, std::uint64_t seed)
    : sampleRate_(sampleRate),
      secondsPerBeat_(60.0 / bpm),
      beatsPerBar_(beatsPerBar),
      bars_(bars),
      rng_(seed) {
  const std::size_t frames = loopFrames(sampleRate, bpm, beatsPerBar, bars);
  left_ = Signal(frames, 0.0f);
  right_ = Signal(frames, 0.0f);
  reverbBus_ = Signal(frames, 0.0f);
  echoBus_ = Signal(frames, 0.0f);
}

std::size_t LoopBuilder::loopFrames(int sampleRate, double bpm, int beatsPerBar, int bars) {
  return toSamples(double(beatsPerBar * bars) * (60.0 / bpm), sampleRate);
}

void LoopBuilder::addNote(const Part& part, double midi, double beat, double beats,
                          float velocity) {
  placeNote(part, midi, beat, beats, velocity, 1);
}

// The reference points into the cache or at scratch_; in the second case the next uncached note
// overwrites it, so it must be used before another is requested. params.velocity stays at 1, as
// placeNote applies the loudness.
const Signal& LoopBuilder::renderedNote(const Part& part, double midi, double beats, int variants) {
  NoteParams params;
  params.hz = midiToHz(midi + part.transpose);
  params.heldSeconds = beats * part.gate * secondsPerBeat_;
  params.sampleRate = sampleRate_;
  using Function = Signal (*)(const NoteParams&, Rng&);
  // Only a plain function yields an address to serve as a cache key. Other callables, such as
  // lambdas, may carry state, so they are rendered afresh each time.
  const Function* function = part.instrument.target<Function>();
  if (!function) {
    scratch_ = part.instrument(params, rng_);
    return scratch_;
  }
  NoteKey key{reinterpret_cast<std::uintptr_t>(*function),
              std::llround((midi + part.transpose) * 1000.0),
              toSamples(params.heldSeconds, sampleRate_), 0};
  // The count is looked up while variant is still 0, so all variants of a note share one counter;
  // with 4 variants the repeats go 0, 1, 2, 3, 0.
  key.variant = repeats_[key]++ % variants;
  auto found = rendered_.find(key);
  if (found == rendered_.end()) found = rendered_.emplace(key, (*function)(params, rng_)).first;
  return found->second;
}

void LoopBuilder::placeNote(const Part& part, double midi, double beat, double beats,
                            float velocity, int variants) {
  // Instruments are linear in velocity, so one rendering serves every velocity.
  const Signal& note = renderedNote(part, midi, beats, variants);
  const float gain = part.gain * velocity;

  // Equal-power pan.
  const double angle = (std::clamp(part.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  // The factor sqrt(2) makes the centre neutral: at pan 0 both sides get `gain` itself, at pan 1
  // left gets 0 and right about 1.41 times it.
  const auto leftGain = float(std::cos(angle) * std::numbers::sqrt2) * gain;
  const auto rightGain = float(std::sin(angle) * std::numbers::sqrt2) * gain;
  const std::size_t offset = toSamples(beat * secondsPerBeat_, sampleRate_);
  mixInto(left_, note, offset, leftGain, true);
  mixInto(right_, note, offset, rightGain, true);
  // The sends take the note before panning, so the buses stay mono and pan does not change the
  // amount of effect.
  if (part.reverbSend > 0.0f) mixInto(reverbBus_, note, offset, gain * part.reverbSend, true);
  if (part.echoSend > 0.0f) mixInto(echoBus_, note, offset, gain * part.echoSend, true);
}

void LoopBuilder::addMelody(const Part& part, std::string_view text) {
  const std::vector<Step> steps = parseSteps(text);
  if (std::abs(lengthOf(steps) - totalBeats()) > 1e-9) {
    throw std::invalid_argument("melody is " + std::to_string(lengthOf(steps)) +
                                " beats, the loop " + std::to_string(totalBeats()));
  }
  for (const Step& step : steps) {
    if (step.token == "r") continue;
    const bool downbeat = std::fmod(step.beat, double(beatsPerBar_)) < 1e-9;
    const float velocity = (downbeat ? 0.95f : 0.82f) * rng_.range(0.92f, 1.0f);
    addNote(part, noteNumber(step.token), step.beat, step.beats, velocity);
  }
}

// Fills `steps` so that chords[i] sounds during steps[i]; callers rely on the two lists matching.
// A rest is refused here, because "r" is not a chord name.
std::vector<Chord> LoopBuilder::chordsAt(std::string_view text, int octave,
                                         std::vector<Step>& steps) const {
  steps = parseSteps(text);
  if (std::abs(lengthOf(steps) - totalBeats()) > 1e-9) {
    throw std::invalid_argument("chords span " + std::to_string(lengthOf(steps)) +
                                " beats, the loop " + std::to_string(totalBeats()));
  }
  std::vector<Chord> chords;
  for (const Step& step : steps) chords.push_back(parseChord(step.token, octave));
  return chords;
}

const Chord& LoopBuilder::chordAtBeat(const std::vector<Chord>& chords,
                                      const std::vector<Step>& steps, double beat) const {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The end is exclusive, with a tiny tolerance for rounding: a chord filling beats 0 to 4 does
    // not cover beat 4, which goes to the next one.
    if (beat < steps[i].beat + steps[i].beats - 1e-9) return chords[i];
  }
  return chords.back();
}

void LoopBuilder::addChordPattern(const Part& part, std::string_view chordText, int octave,
                                  std::string_view barPattern) {
  std::vector<Step> chordSteps;
  const std::vector<Chord> chords = chordsAt(chordText, octave, chordSteps);
  const std::vector<Step> pattern = parseSteps(barPattern);
  if (std::abs(lengthOf(pattern) - beatsPerBar_) > 1e-9) {
    throw std::invalid_argument("chord pattern '" + std::string(barPattern) +
                                "' is not one bar long");
  }
  for (int bar = 0; bar < bars_; ++bar) {
    for (const Step& step : pattern) {
      if (step.token == "r") continue;
      const double beat = bar * beatsPerBar_ + step.beat;
      const Chord& chord = chordAtBeat(chords, chordSteps, beat);
      const float velocity = (step.beat < 1e-9 ? 0.95f : 0.8f) * rng_.range(0.9f, 1.0f);
      // The chord is picked at the note's start, so a note held across a change keeps its old
      // chord. Over Am in octave 2, "5" is 45 + 7 = 52.
      addNote(part, chord.root + chordTone(chord, step.token), beat, step.beats, velocity);
    }
  }
}

void LoopBuilder::addChordPad(const Part& part, std::string_view chordText, int octave) {
  std::vector<Step> steps;
  const std::vector<Chord> chords = chordsAt(chordText, octave, steps);
  for (std::size_t i = 0; i < chords.size(); ++i) {
    for (int interval : chords[i].intervals) {
      addNote(part, chords[i].root + interval, steps[i].beat, steps[i].beats, 0.8f);
    }
  }
}

void LoopBuilder::addDrumBar(const Part& part, std::string_view bar) {
  if (bar.empty()) return;
  const double stepBeats = double(beatsPerBar_) / double(bar.size());
  for (int b = 0; b < bars_; ++b) {
    for (std::size_t i = 0; i < bar.size(); ++i) {
      if (bar[i] == '.') continue;
      if (bar[i] != 'x' && bar[i] != 'X') reject("bad drum step in", bar);
      const float velocity = (bar[i] == 'X' ? 1.0f : 0.7f) * rng_.range(0.88f, 1.0f);
      // The constant pitch gives all hits of one drum on the same grid one cache key, from which
      // the 4 variants are cycled.
      placeNote(part, 60.0, b * beatsPerBar_ + double(i) * stepBeats, stepBeats, velocity, 4);
    }
  }
}

ClipPtr LoopBuilder::finish(std::string name, float targetRms) {
  // Echo comes before reverb because its repeats are added to the reverb bus. A silent bus skips
  // the work.
  if (peakOf(echoBus_) > 0.0f) {
    Signal echoLeft(left_.size(), 0.0f);
    Signal echoRight(right_.size(), 0.0f);
    addEcho(echoBus_, echoLeft, echoRight, sampleRate_, echo_, true);
    for (std::size_t i = 0; i < left_.size(); ++i) {
      left_[i] += echoLeft[i];
      right_[i] += echoRight[i];
      // Repeats sit in the same room as everything else.
      reverbBus_[i] += 0.3f * (echoLeft[i] + echoRight[i]);
    }
  }
  addReverb(reverbBus_, left_, right_, sampleRate_, reverb_, true);
  // Runs after the effects so that they count towards the loudness. The channels are changed in
  // place, so finish is meant for one call per builder.
  matchLoudness({&left_, &right_}, targetRms, 0.9f);
  return toStereoClip(std::move(name), sampleRate_, left_, right_);
}

}  // namespace vt::audio::synth
