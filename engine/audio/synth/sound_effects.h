#pragma once
// The game's one-shot sounds, each synthesised into a mono buffer at kEffectRate. Levels are
// rough here; the sound bank matches loudness and fades the edges afterwards.

#include "engine/audio/synth/signal.h"

namespace vt::audio::synth {

inline constexpr int kEffectRate = 44100;

// Bow, slingshot and things flying.
Signal bowTwang();
Signal arrowWhoosh();
Signal ropeSnap();
Signal slingshotStretch();
Signal slingshotRelease();
Signal ballWhoosh();

// Things hitting things.
Signal arrowHitWood();
Signal glassShatter();
Signal bottleClink();
Signal thud();
Signal brickHit();
Signal birdHit();
Signal splash();

// Voices.
Signal cryHelp();
Signal rescuedCheer();

// Level objects.
Signal explosionBoom();
Signal sheepBleat();
Signal teleportZap();

// Interface and rewards.
Signal successJingle();
Signal failJingle();
Signal starDing();
Signal coin();
Signal buttonClick();
Signal countdownBeep();
Signal unlock();

}  // namespace vt::audio::synth
