// The rope game's start panel and the settings slider, in small fixture scenes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/components/audio_system.h"
#include "engine/audio/register_types.h"
#include "engine/audio/silent_device.h"
#include "engine/core/engine.h"
#include "engine/render/register_types.h"
#include "engine/services/url_opener.h"
#include "engine/store/store_access.h"
#include "engine/ui/register_types.h"
#include "engine/ui/slider.h"
#include "src/core/global_value.h"
#include "src/core/store_keys.h"
#include "src/shell/main_menu_ui.h"
#include "src/shell/register_types.h"
#include "src/shell/sound_manager.h"

namespace vt {
namespace {

using nlohmann::json;

// Drives the start panel and the settings slider in a scene built from inline JSON, calling the
// panel's methods directly instead of sending clicks. The sound and music switches are statics in
// GlobalValue, while the slider works on a switch in the store. A test therefore sets statics or
// store first and opens the scene next, then acts and compares switches, volumes, icons and
// visible panels. The fixture swaps in an empty in-memory store and puts the old one back.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts with nothing stored and leaves the real store untouched.
    previousStore_ = setStore(KeyValueStore::inMemory());
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerShellTypes();
    engine_.addSystem(std::make_unique<AudioSystem>(std::make_unique<audio::SilentDevice>()));
    engine_.scenes().registerScene("Menu", [] {
      // Values such as "#levels" point to the object with that id. Panel names buttons that come
      // later in the list, and the slider's handler names its own object. Levels starts hidden
      // while Env and Exit are shown, so Play has a visible change to make on all of them.
      return json::parse(R"({"objects": [
        {"name": "Sound", "components": [{"type": "SoundManager"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Env", "id": "env"},
          {"name": "Levels", "id": "levels", "active": false},
          {"name": "Exit", "id": "exit"},
          {"name": "Panel", "components": [{"type": "MainMenuUI", "levelPanel": "#levels",
            "Environment": "#env", "ExitButton": "#exit", "SoundNewBut": "#sb", "MusicBut": "#mb",
            "SoundNewOn": "ui/icon_sound_on", "SoundNewOff": "ui/icon_sound_off",
            "MusicOn": "ui/icon_music_on", "MusicOff": "ui/icon_music_off"}]},
          {"name": "SoundButton", "id": "sb", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "MusicButton", "id": "mb", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Slider", "id": "slider", "components": [{"type": "RectTransform"},
            {"type": "Slider", "wholeNumbers": true}, {"type": "settinghandle", "sound": "#slider"}]}
        ]}]})");
    });
    // These switches are statics and keep their values between tests, hence the reset both here
    // and in TearDown.
    GlobalValue::isSound = GlobalValue::isMusic = true;
  }
  void TearDown() override {
    setStore(std::move(previousStore_));
    GlobalValue::isSound = GlobalValue::isMusic = true;
  }
  void open() {
    ASSERT_TRUE(engine_.scenes().loadScene("Menu"));
    // Lets the components start before a test reads icons or calls the panel.
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.tick(1.0 / 60);
  }
  // Dereferences without a check, so the scene must be open and contain Canvas/Panel.
  MainMenuUI& menu() { return *find("Canvas/Panel")->getComponent<MainMenuUI>(); }
  Image& image(const char* path) { return *find(path)->getComponent<Image>(); }
  // Includes inactive objects; after Play the panel itself is hidden and still has to be found.
  GameObject* find(const char* path) { return engine_.world().findPath(path, true); }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  std::unique_ptr<KeyValueStore> previousStore_;
};

TEST_F(Menus, SoundFlipsEachSwitchOnItsOwn) {
  struct Case {
    bool sound, music;
  };
  // The mixed case is the telling one: sound on and music off must become sound off and music on.
  // Setting both switches to one common value would fail there.
  for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
    GlobalValue::isSound = c.sound;
    GlobalValue::isMusic = c.music;
    // Opened after the switches are set, because the icons are chosen from them as the scene
    // starts.
    open();
    menu().Sound();
    EXPECT_EQ(GlobalValue::isSound, !c.sound);
    EXPECT_EQ(GlobalValue::isMusic, !c.music);
    // The volume follows the flipped switch at once: a switch that was on now gives 0, one that
    // was off gives 1.
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), c.sound ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), c.music ? 0.0f : 1.0f);
    EXPECT_EQ(image("Canvas/SoundButton").sprite.name,
              c.sound ? "ui/icon_sound_off" : "ui/icon_sound_on");
    EXPECT_EQ(image("Canvas/MusicButton").sprite.name,
              c.music ? "ui/icon_music_off" : "ui/icon_music_on");
  }
}

TEST_F(Menus, MusicFlipsOnlyTheMusic) {
  open();
  // Unlike Sound, which flips both switches, this one leaves the sound switch as it was.
  menu().Music();
  EXPECT_TRUE(GlobalValue::isSound);
  EXPECT_FALSE(GlobalValue::isMusic);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
}

TEST_F(Menus, StartShowsTheSwitchesAndPlayOpensTheLevelPanel) {
  GlobalValue::isMusic = false;
  open();
  // The icon shows the state found at the start, before any button is used.
  EXPECT_EQ(image("Canvas/MusicButton").sprite.name, "ui/icon_music_off");
  EXPECT_EQ(image("Canvas/SoundButton").sprite.name, "ui/icon_sound_on");
  // Play hides the panel it is called on too, leaving the level panel in its place.
  menu().Play();
  EXPECT_TRUE(find("Canvas/Levels")->activeSelf());
  EXPECT_FALSE(find("Canvas/Env")->activeSelf());
  EXPECT_FALSE(find("Canvas/Exit")->activeSelf());
  EXPECT_FALSE(find("Canvas/Panel")->activeSelf());
}

TEST_F(Menus, SliderFollowsAndWritesTheStoredSoundSwitch) {
  // Written before the scene opens, so the slider has a stored value to pick up; an empty store
  // would not tell the two states apart.
  store_keys::sound.write(1);
  open();
  Slider& slider = *find("Canvas/Slider")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  // Moving the slider is enough: the handler carries the new value into the store on the next
  // frame, without a save step.
  slider.setValue(0);
  frames(1);
  EXPECT_EQ(store_keys::sound.read(), 0);
}

TEST_F(Menus, OpenLinkOpensOnlyWebAndStoreAddresses) {
  std::vector<std::string> opened;
  // Records addresses instead of opening them and answers true as a successful opener would. It
  // refers to the local list, so it has to be replaced before the test ends.
  UrlOpener previous = setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  open();
  // The first two must pass: a web address with a host and a store address. The others are turned
  // away: a file path, a script, a plain command, a scheme with no host, and an address containing
  // a line break.
  for (const char* url :
       {"https://example.org/privacy", "market://details?id=org.example", "file:///etc/passwd",
        "javascript:alert(1)", "rm -rf /", "https://", "http://example.org/\nX"})
    menu().OpenLink(url);
  setUrlOpener(std::move(previous));
  // Comparing the whole list also proves that the accepted addresses arrive unchanged, once each
  // and in order.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy",
                                              "market://details?id=org.example"}));
}

}  // namespace
}  // namespace vt
