/*
 * Checks the text notation for tunes and the builder that turns it into a looping clip. The first
 * tests cover the parsing of steps, note names and chords, including the errors for malformed
 * text. The LoopBuilder tests then place notes on a loop of fixed length, where sound past the end
 * must wrap to the start and parts of the wrong length must be refused.
 */
#include "engine/audio/synth/sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace vt::audio::synth {
namespace {

using ::testing::HasSubstr;

TEST(Steps, LengthsDefaultToThePreviousAndBarLinesSeparate) {
  const auto steps = parseSteps("C5:1 D5:.5 E5|F5:2 | r:1.5");
  ASSERT_EQ(steps.size(), 5u);
  // E5 gives no length, so it takes the 0.5 of D5. Bar lines take no time: F5 starts at 1 + 0.5 +
  // 0.5 = 2 and the rest at 4, which makes 5.5 beats in all.
  const double beats[] = {1.0, 0.5, 0.5, 2.0, 1.5};
  const double starts[] = {0.0, 1.0, 1.5, 2.0, 4.0};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_DOUBLE_EQ(steps[i].beats, beats[i]) << i;
    EXPECT_DOUBLE_EQ(steps[i].beat, starts[i]) << i;
  }
  EXPECT_EQ(steps[2].token, "E5");
  EXPECT_DOUBLE_EQ(lengthOf(steps), 5.5);
}

TEST(Steps, BadItemsAreQuoted) {
  for (const char* bad : {"C5:0", "C5:-1", "C5:x", ":1", "C5:1.5.5"}) {
    EXPECT_THAT([&] { parseSteps(bad); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr(bad)))
        << bad;
  }
}

TEST(Notes, NamesMapToMidiNumbers) {
  // The number is 12 * (octave + 1) plus the semitone, so F#5 is 72 + 6 = 78. Accidentals may
  // cross an octave: Cb4 is 59, one below C4. B9 gives 131, so results are not limited to MIDI's 0
  // to 127.
  const std::pair<const char*, int> table[] = {{"C4", 60}, {"A4", 69},  {"F#5", 78}, {"Bb3", 58},
                                               {"C0", 12}, {"B9", 131}, {"Cb4", 59}, {"E#4", 65}};
  for (const auto& [name, midi] : table) EXPECT_EQ(noteNumber(name), midi) << name;
  for (const char* bad : {"H4", "C", "c4", "C#", "C10", "C-1", "C4x"}) {
    EXPECT_THROW(noteNumber(bad), std::invalid_argument) << bad;
  }
}

TEST(Chords, QualitiesAndTones) {
  const Chord g7 = parseChord("G7", 3);
  EXPECT_EQ(g7.root, 55);
  EXPECT_EQ(g7.intervals, (std::vector<int>{0, 4, 7, 10}));
  EXPECT_EQ(chordTone(g7, "7"), 10);
  // Tones are semitones above the root, and a sign moves them by an octave: "+3" is 4 + 12 = 16
  // and "-5" is 7 - 12 = -5.
  EXPECT_EQ(chordTone(g7, "+3"), 16);
  EXPECT_EQ(chordTone(g7, "-5"), -5);
  const Chord am = parseChord("Am", 4);
  EXPECT_EQ(am.root, 69);
  EXPECT_EQ(chordTone(am, "3"), 3);
  EXPECT_EQ(chordTone(am, "7"), 12) << "a triad's seventh falls back to the octave";
  const Chord power = parseChord("D5", 3);
  EXPECT_EQ(chordTone(power, "5"), 7);
  EXPECT_THROW(parseChord("Cmaj9", 4), std::invalid_argument);
  EXPECT_THROW(chordTone(am, "9"), std::invalid_argument);
}

Signal longTone(const NoteParams& note, Rng&) {
  // Rings for a second whatever the note length: its tail must wrap round the loop.
  Signal out = silence(1.0, note.sampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The linear fade reaches zero at the end of the tone, so the tail is at half level when it
    // crosses the end of the loop.
    out[i] = float(std::sin(kTwoPi * note.hz * double(i) / note.sampleRate)) *
             (1.0f - float(i) / float(out.size()));
  }
  return out;
}

TEST(LoopBuilder, TailsPastTheEndComeBackAtTheStart) {
  // 120 bpm, one bar of 4: a 2 s loop; a note on the last beat rings 0.5 s past the end.
  LoopBuilder loop(22050, 120.0, 4, 1, 7);
  LoopBuilder::Part part;
  part.instrument = longTone;
  part.reverbSend = 0.0f;
  loop.addNote(part, 69, 3.0, 1.0, 1.0f);
  loop.setReverb(ReverbSettings{0.5f, 0.5f, 0.0f});
  const ClipPtr clip = loop.finish("wrap", 0.1f);
  ASSERT_EQ(clip->frameCount(), 44100u);
  float headLevel = 0.0f;
  // The only note starts at 1.5 s, so any level in this first 0.1 s can come only from its wrapped
  // tail.
  for (std::size_t f = 0; f < 2205; ++f)
    headLevel = std::max(headLevel, std::abs(clip->sampleAt(f, 0)));
  EXPECT_GT(headLevel, 0.05f) << "the tail was dropped instead of wrapped";
  const float seam = std::abs(clip->sampleAt(clip->frameCount() - 1, 0) - clip->sampleAt(0, 0));
  EXPECT_LT(seam, 0.1f);
}

TEST(LoopBuilder, MelodyAndChordsMustFillTheLoop) {
  // Two bars of 4 make 8 beats. The melody below adds up to 7, a number the error must mention,
  // while the accepted one is 4 + 3 + 1 = 8 with its rest counted.
  LoopBuilder loop(22050, 120.0, 4, 2, 7);
  LoopBuilder::Part part;
  part.instrument = instruments::marimba;
  EXPECT_THAT([&] { loop.addMelody(part, "C5:4 D5:3"); },
              ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("7")));
  EXPECT_THROW(loop.addChordPad(part, "C:4", 4), std::invalid_argument);
  // The chords here do add up to 8 beats, so it is the pattern that has to be refused.
  EXPECT_THROW(loop.addChordPattern(part, "C:4 G:4", 4, "R:1 5:1"), std::invalid_argument);
  EXPECT_THROW(loop.addDrumBar(part, "x..o"), std::invalid_argument);
  EXPECT_NO_THROW(loop.addMelody(part, "C5:4 r:3 D5:1"));
}

}  // namespace
}  // namespace vt::audio::synth
