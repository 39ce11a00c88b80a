// The sound services of both games in small fixture scenes on the silent audio device.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/components/audio_system.h"
#include "engine/audio/register_types.h"
#include "engine/audio/silent_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/store/store_access.h"
#include "src/core/global_value.h"
#include "src/core/store_keys.h"
#include "src/shell/audio_manager.h"
#include "src/shell/music_manager.h"
#include "src/shell/register_types.h"
#include "src/shell/sound_manager.h"

namespace vt {
namespace {

using nlohmann::json;

// The slingshot bank with its twelve outputs, as a scene object.
json audioBank() {
  // No source plays on awake, so a sound heard in a test was started by code. All of them loop, so
  // a source that has stopped was stopped on purpose and did not just reach its end.
  json sources = json::array();
  for (const char* clip : {"music_menu", "music_forest", "music_desert", "music_snow",
                           "success_jingle", "fail_jingle", "button_click", "slingshot_stretch",
                           "thud", "arrow_hit_wood", "bottle_clink", "glass_shatter"})
    sources.push_back(
        {{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}, {"loop", true}});
  // The manager sits on the same object as its outputs and comes after all twelve.
  sources.push_back({{"type", "AudioManager"}});
  return {{"name", "AudioManager"}, {"components", sources}};
}

json scene(std::vector<json> objects) {
  return {{"objects", objects}};
}

// Ties the sound services to a silent device, so playing state, volumes and gains can be read
// without hearing anything. Tests change a stored or static switch, run a frame and look at what
// the services made of it. Store, log sink and switches are global and are restored in TearDown.
class SoundServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty store acts as a fresh install, in which no sound switch has been written yet.
    previousStore_ = setStore(KeyValueStore::inMemory());
    registerAudioTypes();
    registerShellTypes();
    engine_.addSystem(std::make_unique<AudioSystem>(std::make_unique<audio::SilentDevice>()));
    // Both menu scenes bring a bank of their own while LEVEL3 has none. That lets the tests see a
    // bank survive a scene change and a second one give way.
    engine_.scenes().registerScene("MainMenu", [] { return scene({audioBank()}); });
    engine_.scenes().registerScene("LEVEL_SELECT_new", [] { return scene({audioBank()}); });
    engine_.scenes().registerScene("LEVEL3", [] { return scene({json{{"name", "Level"}}}); });
    // Music and sound effects are separate objects here: the first persists across scenes, the
    // second belongs to its scene.
    engine_.scenes().registerScene("Rope", [] {
      return scene({json{{"name", "Music"},
                         {"components", {{{"type", "MusicManager"}, {"gameMusic", "music_rope"}}}}},
                    json{{"name", "Sound"},
                         {"components",
                          {{{"type", "SoundManager"},
                            {"musics", {"music_rope"}},
                            {"sounds", {"bow_twang", "rope_snap"}}}}}}});
    });
    // Keeps each line as "module: message". The views are copied into strings because they need
    // not outlive the call.
    logs_ = setLogSink([this](LogLevel, std::string_view module, std::string_view message) {
      logged_.push_back(std::string(module) + ": " + std::string(message));
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be taken out before the fixture is destroyed.
    setLogSink(std::move(logs_));
    setStore(std::move(previousStore_));
    GlobalValue::isSound = GlobalValue::isMusic = true;
  }
  void open(const std::string& name) {
    ASSERT_TRUE(engine_.scenes().loadScene(name));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.tick(1.0 / 60);
  }
  bool menuMusicPlaying() {
    // There may be no bank, or one whose music source is not set; both count as not playing.
    AudioManager* bank = AudioManager::Instance();
    return bank && bank->BGMusic && bank->BGMusic->isPlaying();
  }
  size_t count(const char* type) {
    size_t n = 0;
    for (GameObject* o : engine_.world().allObjects(true))
      for (auto& c : o->components())
        if (!c->isDestroyed() && c->type().name == type) ++n;
    return n;
  }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  std::unique_ptr<KeyValueStore> previousStore_;
  LogSink logs_;
  std::vector<std::string> logged_;
};

TEST_F(SoundServices, MenuMusicWaitsForTheStoredSwitch) {
  open("MainMenu");
  frames(2);
  EXPECT_FALSE(menuMusicPlaying());  // fresh install: no "SOUND"
  // The bank looks at the stored switch as it runs, so music starts and stops without reloading
  // the scene.
  store_keys::slingSound.write(1);
  frames(1);
  EXPECT_TRUE(menuMusicPlaying());
  store_keys::slingSound.write(0);
  frames(1);
  EXPECT_FALSE(menuMusicPlaying());
}

TEST_F(SoundServices, MenuMusicStopsInALevelAndTheWorldMusicsNeverOverlapIt) {
  store_keys::slingSound.write(1);
  open("MainMenu");
  frames(1);
  ASSERT_TRUE(menuMusicPlaying());
  // Starts a world track by hand over the menu music; by the next frame the bank has stopped it
  // again.
  AudioManager::Instance()->Nmusic->play();
  frames(1);
  EXPECT_FALSE(AudioManager::Instance()->Nmusic->isPlaying());
  // This scene has no bank, so the one that stops the music is the persistent bank from the menu.
  open("LEVEL3");
  frames(1);  // the bank sees the level scene on its next frame
  EXPECT_FALSE(menuMusicPlaying());
}

TEST_F(SoundServices, PersistentPlayersNeverDoubleUp) {
  // Nine loads offer six banks and three music players, and all but one of each have to go. The
  // last scene is Rope, so the bank counted below came from an earlier scene.
  for (int i = 0; i < 3; ++i) {
    open("MainMenu");
    open("LEVEL_SELECT_new");
    open("Rope");
  }
  frames(2);
  EXPECT_EQ(count("AudioManager"), 1u);
  EXPECT_EQ(count("MusicManager"), 1u);
  EXPECT_EQ(count("SoundManager"), 1u);  // one per scene, not persistent
}

TEST_F(SoundServices, RopeSoundsByNameWithTheQuotedWarnings) {
  // No scene is open yet, so there is nobody to play the sound: the call must only warn, not fail.
  SoundManager::PlaySfx("bow_twang");
  EXPECT_EQ(logged_, std::vector<std::string>{"sound: No SoundManager found"});
  open("Rope");
  frames(1);
  // Drops what loading the scene may have logged, so the next comparison sees just the one
  // warning.
  logged_.clear();
  // The scene's manager knows only bow_twang and rope_snap, so this name is not found.
  SoundManager::PlaySfx("arrow_whoosh");
  EXPECT_EQ(logged_, std::vector<std::string>{"sound: No audio found, check the name correctly"});
  // The music volume before anything sets it is a half, not full.
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
  SoundManager::setSoundVolume(0);
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.0f);
}

TEST_F(SoundServices, RopeMusicFollowsTheMusicSwitchEveryFrame) {
  open("Rope");
  frames(1);
  MusicManager* music = MusicManager::instance.get();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(music->audioSource->volume, 1.0f);
  // Only the static changes; the player picks it up on the next frame and turns its source down to
  // 0.
  GlobalValue::isMusic = false;
  frames(1);
  EXPECT_FLOAT_EQ(music->audioSource->volume, 0.0f);
}

TEST_F(SoundServices, StoredSoundSwitchDrivesTheMasterVolume) {
  // Registered here because no other test needs this component, which has a scene to itself.
  engine_.scenes().registerScene("Settings", [] {
    return scene({json{{"name", "S"}, {"components", {{{"type", "soundsmanager"}}}}}});
  });
  open("Settings");
  frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);  // "sound" absent reads 0
  // The next frame carries the stored 1 over to the master volume.
  store_keys::sound.write(1);
  frames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

// The player's choices from the settings file sit over the games' own switches: the volume
// scales the device's master gain, and music off silences only music sources.
TEST_F(SoundServices, ThePlayersVolumeAndMusicSwitchSitOverTheGames) {
  // The cast holds because SetUp gave the audio system a SilentDevice.
  auto& device = static_cast<audio::SilentDevice&>(AudioSystem::current()->device());
  open("Rope");
  frames(1);
  SoundManager* sounds = SoundManager::instance.get();
  ASSERT_TRUE(sounds && sounds->musicAudio && sounds->soundFx);
  for (auto [source, clip] : {std::pair{sounds->musicAudio.get(), "music_rope"},
                              std::pair{sounds->soundFx.get(), "bow_twang"}}) {
    source->clip = AudioClipRef{clip};
    // Looping keeps both voices alive through the whole test, so the ids taken below stay valid.
    source->loop = true;
    source->play();
  }
  frames(1);
  // Taken after a frame, once the audio system has given both sources a voice.
  audio::VoiceId musicVoice = sounds->musicAudio->voiceId(), fxVoice = sounds->soundFx->voiceId();
  ASSERT_GT(device.voiceVolume(musicVoice), 0.0f);
  ASSERT_GT(device.voiceVolume(fxVoice), 0.0f);
  // Half volume with music off: the gain becomes 1 * 0.5 = 0.5, the music voice goes to 0 and the
  // effect keeps sounding.
  Preferences::load({.soundVolume = 0.5f, .music = false});
  frames(1);
  EXPECT_FLOAT_EQ(device.listenerGain(), 0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);  // the games still read their own switch
  EXPECT_EQ(device.voiceVolume(musicVoice), 0.0f);
  EXPECT_GT(device.voiceVolume(fxVoice), 0.0f);
  // The two volumes multiply: the game's 0 silences the device although the player's setting is
  // still 0.5.
  AudioListener::setVolume(0);
  frames(1);
  EXPECT_FLOAT_EQ(device.listenerGain(), 0.0f);
  // Removes the player's choices, and with the game's volume back at 1 the gain is 1 * 1 again.
  // The same music voice is heard once more, so it was muted and not stopped.
  Preferences::reset();
  AudioListener::setVolume(1);
  frames(1);
  EXPECT_FLOAT_EQ(device.listenerGain(), 1.0f);
  EXPECT_GT(device.voiceVolume(musicVoice), 0.0f);
}

}  // namespace
}  // namespace vt
