#pragma once
// Short text notations for writing music down, and the loop renderer that plays them.
//
// Steps: space-separated "TOKEN:BEATS" items, laid end to end. BEATS may be left out to
// repeat the previous length; "|" marks bars and separates like a space. TOKEN is a note
// ("C5", "F#4", "Bb3"), a rest ("r"), a chord ("Am", "G7", "Fmaj7", "Dsus4") or a chord
// tone ("R" root, "3" third, "5" fifth, "7" seventh, "O" octave; prefix "-"/"+" for an
// octave down/up), depending on what is being parsed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/synth/effects.h"
#include "engine/audio/synth/instruments.h"

namespace vt::audio::synth {

struct Step {
  std::string token;
  double beat = 0.0;  // start, from the beginning of the sequence
  double beats = 1.0;
};

// Throws std::invalid_argument quoting the bad item.
std::vector<Step> parseSteps(std::string_view text);
// Total length in beats.
double lengthOf(const std::vector<Step>& steps);

// MIDI number of a note name such as "C#5"; throws std::invalid_argument when malformed.
int noteNumber(std::string_view name);

struct Chord {
  int root = 60;               // MIDI
  std::vector<int> intervals;  // semitones above the root, first is 0
};
// A chord name with its root placed in `octave` (C4 = 60 for octave 4).
Chord parseChord(std::string_view name, int octave);
// Semitones above the root for a chord tone such as "5" or "+3".
int chordTone(const Chord& chord, std::string_view tone);

// Renders notes onto a stereo loop of whole bars. Notes that ring past the end come back in
// at the start, and effects run wrapped, so the clip loops without a seam.
class LoopBuilder {
 public:
  LoopBuilder(int sampleRate, double bpm, int beatsPerBar, int bars, std::uint64_t seed);
  // The length of such a loop in frames, known without rendering it.
  static std::size_t loopFrames(int sampleRate, double bpm, int beatsPerBar, int bars);

  double totalBeats() const { return double(beatsPerBar_ * bars_); }
  int beatsPerBar() const { return beatsPerBar_; }

  struct Part {
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f;         // -1 left .. 1 right
    float reverbSend = 0.2f;  // share of the part sent to the reverb
    float echoSend = 0.0f;
    double transpose = 0.0;  // semitones
    double gate = 0.9;       // share of each step the note is held
  };

  // One note at `beat` lasting `beats`; midi may be fractional. velocity 0..1. Notes that
  // repeat (same instrument function, pitch and length) are rendered once and reused.
  void addNote(const Part& part, double midi, double beat, double beats, float velocity);

  // A melody: note steps (rests allowed). Downbeats are slightly accented and velocities are
  // humanised a little. Throws if the melody is not exactly the loop's length.
  void addMelody(const Part& part, std::string_view steps);

  // A chord-tone pattern (one bar long, repeated every bar) played over `chords` (chord steps
  // spanning the loop, roots in `octave`).
  void addChordPattern(const Part& part, std::string_view chords, int octave,
                       std::string_view barPattern);

  // Every tone of each chord held for the chord's length, roots in `octave`.
  void addChordPad(const Part& part, std::string_view chords, int octave);

  // Drum hits on a grid: one character per step ('x' hit, 'X' accent, '.' nothing), the
  // string covering one bar and repeated every bar.
  void addDrumBar(const Part& part, std::string_view bar);

  void setReverb(const ReverbSettings& settings) { reverb_ = settings; }
  void setEcho(const EchoSettings& settings) { echo_ = settings; }

  // Mixes effects in and brings the loop to `targetRms` (peaks kept under 0.9).
  ClipPtr finish(std::string name, float targetRms);

 private:
  std::vector<Chord> chordsAt(std::string_view chords, int octave, std::vector<Step>& steps) const;
  const Chord& chordAtBeat(const std::vector<Chord>& chords, const std::vector<Step>& steps,
                           double beat) const;

  // Like addNote, but cycling through `variants` renderings of repeated notes, so noisy
  // hits do not sound machine-made.
  void placeNote(const Part& part, double midi, double beat, double beats, float velocity,
                 int variants);
  const Signal& renderedNote(const Part& part, double midi, double beats, int variants);

  struct NoteKey {
    std::uintptr_t instrument;
    long long milliSemitones;
    std::size_t heldSamples;
    int variant;
    auto operator<=>(const NoteKey&) const = default;
  };

  int sampleRate_;
  double secondsPerBeat_;
  int beatsPerBar_;
  int bars_;
  Rng rng_;
  Signal left_, right_, reverbBus_, echoBus_;
  ReverbSettings reverb_;
  EchoSettings echo_;
  std::map<NoteKey, Signal> rendered_;
  std::map<NoteKey, int> repeats_;  // keyed with variant 0
  Signal scratch_;                  // notes that cannot be cached
};

}  // namespace vt::audio::synth
