#pragma once
// Every sound of the slingshot round goes through here. The shell's audio bank
// (`AudioManager.Instance`, `SoundsHandler.Instance`) plugs in with setSoundBank; until it
// does there is no bank and every bank sound is skipped, as the game does without one. Tests
// install a recording bank.

#include <string_view>

namespace vt {
class GameObject;
}

namespace vt::sling {

// The named outputs of the slingshot game's bank (`AudioManager.Instance.<name>`).
class SoundBank {
 public:
  virtual ~SoundBank() = default;
  // False while the bank's scene object is missing; the game then skips bank sounds.
  virtual bool exists() const { return true; }
  virtual void play(std::string_view source) = 0;
  virtual void stop(std::string_view source) = 0;
  virtual bool isPlaying(std::string_view source) const = 0;
  virtual void setPitch(std::string_view source, float pitch) = 0;
  virtual void setVolume(std::string_view source, float volume) = 0;
  // `SoundsHandler.Instance.PlaySource1Clip(index, delay)`.
  virtual void playSource1Clip(int index, float delay) = 0;
};

// The bank in use when it exists, else null (bank sounds are skipped). Not owned.
SoundBank* soundBank();
void setSoundBank(SoundBank* bank);
// Makes the shell's `AudioManager.Instance` / `SoundsHandler.Instance` the bank.
void installShellSoundBank();

namespace sound {
// The stored "SOUND" is 1.
bool isOn();
// Plays a bank output when "SOUND" is 1 and the bank exists.
void playIfOn(std::string_view source);
// The click every menu and level button plays first: the bank's `ClickSound`.
void click();
// Plays the object's own audio source (its "AudioSource" component), when "SOUND" is 1.
void playOwnIfOn(const GameObject& object);
}  // namespace sound

}  // namespace vt::sling
