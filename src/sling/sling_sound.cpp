/*
 * Keeps one process-wide bank pointer, which it does not own, and plays a sound only while the
 * stored switch reads exactly 1, checked afresh on each request.
 */
#include "src/sling/sling_sound.h"

#include "src/core/store_keys.h"
#include "src/sling/presentation.h"

namespace vt::sling {
namespace {
SoundBank* gBank = nullptr;
}

SoundBank* soundBank() {
  return gBank;
}
void setSoundBank(SoundBank* bank) {
  gBank = bank;
}

namespace sound {

bool isOn() {
  return store_keys::slingSound.read() == 1;
}

void playIfOn(std::string_view source) {
  if (SoundBank* bank = soundBank(); bank && isOn()) bank->play(source);
}

void click() {
  playIfOn("ClickSound");
}

// Goes round the bank, so it needs none installed.
void playOwnIfOn(const GameObject& object) {
  if (isOn()) look::call(&object, "AudioSource", "Play");
}

}  // namespace sound
}  // namespace vt::sling
