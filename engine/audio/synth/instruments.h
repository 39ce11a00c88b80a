#pragma once
// The voices the music loops are played with. Each renders one note to a mono buffer that
// includes its own release or ringing tail; drums ignore the pitch.

#include <functional>

#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/signal.h"

namespace vt::audio::synth {

struct NoteParams {
  double hz = 440.0;
  float velocity = 1.0f;      // 0..1; every instrument scales linearly with it
  double heldSeconds = 0.25;  // how long the key is down; tails ring on after
  int sampleRate = 22050;
};

using Instrument = std::function<Signal(const NoteParams&, Rng&)>;

namespace instruments {

// Pitched.
Signal marimba(const NoteParams& note, Rng& rng);   // wooden bar: bright knock, short ring
Signal pluck(const NoteParams& note, Rng& rng);     // plucked string, damped when released
Signal bell(const NoteParams& note, Rng& rng);      // soft FM bell, long ring
Signal musicBox(const NoteParams& note, Rng& rng);  // small metal tine
Signal flute(const NoteParams& note, Rng& rng);     // breathy whistle with delayed vibrato
Signal reed(const NoteParams& note, Rng& rng);      // nasal reed, scooped onset, wide vibrato
Signal pad(const NoteParams& note, Rng& rng);       // detuned saws behind a low-pass
Signal warmPad(const NoteParams& note, Rng& rng);   // slow, round triangle choir
Signal bass(const NoteParams& note, Rng& rng);      // plucky filtered synth bass
Signal softBass(const NoteParams& note, Rng& rng);  // round sine bass
Signal tubaBass(const NoteParams& note, Rng& rng);  // short brassy oom-pah bass

// Unpitched.
Signal kick(const NoteParams& note, Rng& rng);
Signal clap(const NoteParams& note, Rng& rng);
Signal hat(const NoteParams& note, Rng& rng);
Signal shaker(const NoteParams& note, Rng& rng);
Signal handDrumLow(const NoteParams& note, Rng& rng);   // deep open stroke
Signal handDrumHigh(const NoteParams& note, Rng& rng);  // dry rim stroke
Signal woodBlock(const NoteParams& note, Rng& rng);

}  // namespace instruments
}  // namespace vt::audio::synth
