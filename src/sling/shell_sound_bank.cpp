// The slingshot game's sound bank over the shell's audio manager and jingle player.

#include <string_view>

#include "src/shell/audio_manager.h"
#include "src/shell/sounds_handler.h"
#include "src/sling/sling_sound.h"

namespace vt::sling {
namespace {

// Adapts name-based sound calls to the audio manager's fields. Each call looks its source up
// afresh through source(), so the bank holds no pointer that could outlive the manager, and a name
// without a source turns the call into a no-op.
class ShellSoundBank : public SoundBank {
 public:
  bool exists() const override { return AudioManager::Instance() != nullptr; }
  void play(std::string_view name) override {
    if (AudioSource* s = source(name)) s->play();
  }
  void stop(std::string_view name) override {
    if (AudioSource* s = source(name)) s->stop();
  }
  bool isPlaying(std::string_view name) const override {
    AudioSource* s = source(name);
    // A sound that can't be found counts as not playing.
    return s && s->isPlaying();
  }
  void setPitch(std::string_view name, float pitch) override {
    if (AudioSource* s = source(name)) s->setPitch(pitch);
  }
  void setVolume(std::string_view name, float volume) override {
    if (AudioSource* s = source(name)) s->setVolume(volume);
  }
  // Goes to the jingle player by clip index, so it doesn't depend on the audio manager that the
  // named sounds need.
  void playSource1Clip(int index, float delay) override {
    if (SoundsHandler* h = SoundsHandler::Instance.get()) h->PlaySource1Clip(index, delay);
  }

 private:
  static AudioSource* source(std::string_view name) {
    AudioManager* m = AudioManager::Instance();
    if (!m) return nullptr;
    // Pairs each name with a pointer to member, so the table is independent of any one manager
    // instance. A new sound needs a row here, or its name resolves to null.
    const std::pair<std::string_view, Ref<AudioSource> AudioManager::*> outputs[] = {
        {"Nmusic", &AudioManager::Nmusic},
        {"Dmusic", &AudioManager::Dmusic},
        {"Smusic", &AudioManager::Smusic},
        {"LevClear", &AudioManager::LevClear},
        {"LevFail", &AudioManager::LevFail},
        {"ClickSound", &AudioManager::ClickSound},
        {"SlingPull", &AudioManager::SlingPull},
        {"GroundTap", &AudioManager::GroundTap},
        {"WoodTap", &AudioManager::WoodTap},
        {"bottleBottle", &AudioManager::bottleBottle},
        {"ballToBottle", &AudioManager::ballToBottle}};
    // Names match exactly, case included: "bottleBottle" is found, "BottleBottle" is not.
    for (const auto& [n, field] : outputs)
      if (n == name) return (m->*field).get();
    return nullptr;
  }
};

}  // namespace

void installShellSoundBank() {
  // setSoundBank receives a bare pointer, so the bank is static and outlives this call; installing
  // again passes the same object.
  static ShellSoundBank bank;
  setSoundBank(&bank);
}

}  // namespace vt::sling
