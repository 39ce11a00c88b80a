/*
 * Builds five looping background tunes as stereo clips. Each tune follows one path: a LoopBuilder
 * takes the loop's tempo and shape plus a fixed seed, the melody, chord and drum parts are added
 * as text, the effect settings are stored, and finish mixes the clip. The parts share the
 * builder's one random generator, so adding or reordering a part shifts the random values drawn by
 * those after it. The builder throws if a melody or chord text does not fill the loop exactly.
 */
#include "engine/audio/synth/music.h"

#include "engine/audio/synth/sequence.h"

namespace vt::audio::synth {

namespace {

using Part = LoopBuilder::Part;

Part part(Instrument instrument, float gain, float pan, float reverb, double gate = 0.9) {
  Part result;
  result.instrument = std::move(instrument);
  result.gain = gain;
  result.pan = pan;
  result.reverbSend = reverb;
  result.gate = gate;
  return result;
}

// A shared target, so the loops come out about equally loud; the snow loop asks for 0.9 of it,
// 0.144.
constexpr float kMusicRms = 0.16f;

LoopBuilder builderFor(const MusicLoop& loop, std::uint64_t seed) {
  return LoopBuilder(kMusicRate, loop.bpm, loop.beatsPerBar, loop.bars, seed);
}

}  // namespace

// Uses the same calculation as the builder's buffers, so the count agrees with the rendered clip.
// The menu loop is 4 * 8 = 32 beats of 60 / 128 s, which is 15 s or about 330750 frames.
std::size_t MusicLoop::frames() const {
  return LoopBuilder::loopFrames(kMusicRate, bpm, beatsPerBar, bars);
}

ClipPtr menuMusic() {
  LoopBuilder loop = builderFor(kMenuLoop, 1001);
  // Eight chords of 4 beats fill the loop's 32 beats. The same text drives the pluck, bass and
  // pad, so they change chord together.
  const char* chords = "C:4 Am:4 F:4 G:4 C:4 Am:4 Dm:4 G:4";
  loop.addMelody(part(instruments::marimba, 0.55f, 0.1f, 0.25f),
                 "E5:1 G5:.5 E5 C5:1 D5:.5 E5 | A4:1 C5:.5 E5 A5:1.5 G5:.5 |"
                 "F5:1 E5:.5 D5 C5:1 A4 | B4:1 D5:.5 G5:1.5 r:1 |"
                 "E5:1 G5:.5 E5 C6:1 B5:.5 A5 | A5:1 G5:.5 E5 C5:1 E5 |"
                 "F5:1 E5:.5 D5 A4:1 D5 | D5:1 B4:.5 G4 B4:1 D5");
  // A length carries on until the next one is given, so this is eight half-beat notes, one bar in
  // all. With gate 0.8 each is held for 0.5 * 0.8 * 60 / 128 = 0.1875 s.
  loop.addChordPattern(part(instruments::pluck, 0.22f, -0.35f, 0.3f, 0.8), chords, 4,
                       "R:.5 5 O 5 3 5 O 5");
  loop.addChordPattern(part(instruments::bass, 0.5f, 0.0f, 0.05f, 0.8), chords, 2,
                       "R:1 r:.5 R:.5 5:1 O:1");
  loop.addChordPad(part(instruments::pad, 0.09f, 0.0f, 0.4f, 0.98), chords, 4);
  // Sixteen characters over 4 beats make each a quarter of a beat: the kick falls on beats 0 and
  // 2, the clap on 1 and 3, the hat on the halves between.
  loop.addDrumBar(part(instruments::kick, 0.5f, 0.0f, 0.0f), "X.......x.......");
  loop.addDrumBar(part(instruments::clap, 0.35f, 0.05f, 0.3f), "....x.......x...");
  loop.addDrumBar(part(instruments::hat, 0.28f, 0.3f, 0.05f), "..x...x...x...x.");
  loop.setReverb(ReverbSettings{0.55f, 0.45f, 0.35f});
  return loop.finish(kMenuLoop.name, kMusicRms);
}

ClipPtr forestMusic() {
  LoopBuilder loop = builderFor(kForestLoop, 2002);
  const char* chords = "G:4 D:4 Em:4 C:4 G:4 D:4 C:4 D:4";
  loop.addMelody(part(instruments::flute, 0.5f, 0.1f, 0.3f, 0.92),
                 "D5:.5 G5 G5 A5 B5:1 G5 | A5:1.5 F#5:.5 D5:1 r |"
                 "E5:.5 G5 B5 A5 G5:1 E5 | C5:.5 E5 G5:1 E5 D5 |"
                 "B5:.5 C6 D6:1 B5 G5 | A5:.5 B5 A5 F#5 D5:1 F#5 |"
                 "E5:.5 G5 C6:1 B5:.5 A5 G5:1 | F#5:1 A5 D5 r");
  // A gate above 1 holds each half-beat note for 0.8 beat, so neighbours overlap. "+3" is the
  // third an octave up: over G it is 55 + 12 + 4 = 71.
  loop.addChordPattern(part(instruments::pluck, 0.3f, -0.3f, 0.25f, 1.6), chords, 3,
                       "R:.5 5 O 5 +3 5 O 5");
  loop.addChordPattern(part(instruments::bass, 0.45f, 0.0f, 0.05f, 0.7), chords, 2,
                       "R:1 5:1 R:1 5:.5 O:.5");
  loop.addDrumBar(part(instruments::kick, 0.35f, 0.0f, 0.0f), "x.......x.......");
  loop.addDrumBar(part(instruments::shaker, 0.3f, 0.35f, 0.1f), "x.x.X.x.x.x.X.x.");
  loop.addDrumBar(part(instruments::woodBlock, 0.16f, -0.4f, 0.2f), "....x.......x..x");
  loop.setReverb(ReverbSettings{0.5f, 0.5f, 0.3f});
  return loop.finish(kForestLoop.name, kMusicRms);
}

ClipPtr desertMusic() {
  // D with a flattened second and raised third (D Eb F# G A Bb C): the augmented second
  // Eb–F# gives it its colour.
  LoopBuilder loop = builderFor(kDesertLoop, 3003);
  const char* chords = "D:4 Eb:4 Gm:4 D:4 Cm:4 Eb:4 D:4 D:4";
  Part lead = part(instruments::reed, 0.42f, 0.05f, 0.3f, 0.95);
  lead.echoSend = 0.5f;
  loop.addMelody(lead,
                 "D5:1 Eb5:.5 F#5 G5:1 F#5 | Eb5:.5 F#5 Eb5 D5 Eb5:2 |"
                 "G5:1 A5:.5 Bb5 A5:1 G5 | F#5:1.5 Eb5:.5 D5:2 |"
                 "C6:1 Bb5:.5 A5 G5:1 A5:.5 Bb5 | G5:.5 F#5 Eb5 F#5 G5:2 |"
                 "F#5:.5 G5 A5:1 G5:.5 F#5 Eb5:1 | D5:3 r:1");
  loop.addChordPattern(part(instruments::pluck, 0.4f, -0.35f, 0.25f, 0.6), chords, 3,
                       "R:.5 R 5 R 3:.5 5 R:1");
  loop.addChordPattern(part(instruments::bass, 0.45f, 0.0f, 0.05f, 0.85), chords, 2,
                       "R:1.5 R:.5 5:1 R:1");
  // The drone never moves: the tonic and its fifth under everything.
  loop.addChordPad(part(instruments::warmPad, 0.12f, 0.0f, 0.3f, 1.0), "D5:32", 3);
  loop.addDrumBar(part(instruments::handDrumLow, 0.55f, -0.1f, 0.15f), "X.......x.......");
  loop.addDrumBar(part(instruments::handDrumHigh, 0.3f, 0.2f, 0.2f), "..x...x.....x.x.");
  loop.addDrumBar(part(instruments::shaker, 0.25f, 0.4f, 0.1f), "x.x.x.x.x.x.x.x.");
  loop.setReverb(ReverbSettings{0.7f, 0.4f, 0.4f});
  // The first value is three quarters of a beat in seconds, about 0.363. It spells out 124 rather
  // than reading kDesertLoop.bpm, so the two must change together.
  loop.setEcho(EchoSettings{0.75 * 60.0 / 124.0, 0.35f, 0.3f, 2500.0f});
  return loop.finish(kDesertLoop.name, kMusicRms);
}

ClipPtr snowMusic() {
  LoopBuilder loop = builderFor(kSnowLoop, 4004);
  const char* chords = "F:3 Dm:3 Bb:3 C:3 F:3 Am:3 Bb:3 C:3";
  loop.addMelody(part(instruments::bell, 0.5f, 0.1f, 0.45f),
                 "A5:1.5 G5:.5 F5:1 | D5:1 F5 A5 | Bb5:1.5 A5:.5 G5:1 | E5:2 C5:1 |"
                 "F5:1 A5 C6 | E6:1.5 D6:.5 C6:1 | D6:1 Bb5 F5 | G5:2 r:1");
  loop.addChordPattern(part(instruments::musicBox, 0.18f, -0.4f, 0.5f), chords, 5,
                       "R:.5 5 O 5 +3 5");
  loop.addChordPattern(part(instruments::softBass, 0.25f, 0.0f, 0.1f, 0.95), chords, 2, "R:2 5:1");
  loop.addChordPad(part(instruments::warmPad, 0.1f, 0.0f, 0.5f, 1.0), chords, 4);
  loop.addDrumBar(part(instruments::shaker, 0.12f, 0.3f, 0.3f), "....x...x...");
  loop.setReverb(ReverbSettings{0.8f, 0.35f, 0.45f});
  return loop.finish(kSnowLoop.name, kMusicRms * 0.9f);
}

ClipPtr ropeMusic() {
  LoopBuilder loop = builderFor(kRopeLoop, 5005);
  const char* chords = "C:4 A7:4 Dm:4 G7:4 C:4 A7:4 F:4 G7:4";
  // Written in C, played a tone up in D.
  Part lead = part(instruments::pluck, 0.65f, 0.1f, 0.2f, 0.5);
  // Transposition belongs to the part, not the tune, so each pitched part here sets the same 2
  // semitones; one left out would clash with the rest.
  lead.transpose = 2.0;
  loop.addMelody(lead,
                 "G5:.5 r E5 G5 C6 r G5:1 | A5:.5 r C#6 A5 E5 r G5:1 |"
                 "F5:.5 r A5 F5 D5 E5 F5:1 | G5:.5 F5 D5 B4 G4:1 r |"
                 "E5:.5 D#5 E5 G5 C6:1 B5:.5 C6 | C#6:.5 r A5 G5 E5:1 C#5 |"
                 "D5:.5 F5 A5 C6 A5:1 F5 | G5:.5 F5 E5 D5 B4:1 D5");
  Part tuba = part(instruments::tubaBass, 0.25f, 0.0f, 0.05f, 0.45);
  tuba.transpose = 2.0;
  loop.addChordPattern(tuba, chords, 2, "R:1 5:1 R:1 5:1");
  // Off-beat chord stabs.
  for (const char* tone : {"3", "5", "O"}) {
    Part stab = part(instruments::marimba, 0.16f, -0.3f, 0.2f, 0.3);
    stab.transpose = 2.0;
    // A pattern plays one tone at a time, so the chord is built from three passes. Over C the
    // tones are 64, 67 and 72, sounding 2 higher, on beats 1 and 3.
    loop.addChordPattern(stab, chords, 4, std::string("r:1 ") + tone + ":1 r:1 " + tone + ":1");
  }
  loop.addDrumBar(part(instruments::kick, 0.4f, 0.0f, 0.0f), "x.......x.......");
  loop.addDrumBar(part(instruments::clap, 0.3f, 0.05f, 0.25f), "....x.......x...");
  loop.addDrumBar(part(instruments::hat, 0.2f, 0.3f, 0.05f), "x.x.x.x.x.x.x.x.");
  loop.addDrumBar(part(instruments::woodBlock, 0.14f, -0.45f, 0.2f), "......x.......x.");
  loop.setReverb(ReverbSettings{0.45f, 0.5f, 0.28f});
  return loop.finish(kRopeLoop.name, kMusicRms);
}

}  // namespace vt::audio::synth
