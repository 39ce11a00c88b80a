/*
 * Describes the shell's components to the engine's type registry. Each type gets a name and, where
 * it has them, its fields, callable operations and base type through a TypeBuilder; static members
 * go through registerStatics under the same type name. registerShellTypes() is the entry point and
 * runs one helper for each group of components. The registered names are string literals separate
 * from the member pointers, so renaming a C++ member leaves its registered name as it was.
 */
#include "src/shell/register_types.h"

#include "engine/core/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "src/shell/audio_manager.h"
#include "src/shell/fades.h"
#include "src/shell/games_handler.h"
#include "src/shell/loading_manager.h"
#include "src/shell/main_menu_ui.h"
#include "src/shell/music_manager.h"
#include "src/shell/persistent_music.h"
#include "src/shell/scene_loader.h"
#include "src/shell/setting_handle.h"
#include "src/shell/settings_panel.h"
#include "src/shell/small_components.h"
#include "src/shell/sound_manager.h"
#include "src/shell/sounds_handler.h"
#include "src/shell/splash.h"
#include "src/shell/ui_base.h"

namespace vt {

namespace {

void registerAudioBank() {
  registerType<AudioManager>("AudioManager", [](TypeBuilder<AudioManager>& t) {
    t.field("audio", &AudioManager::audio)
        .field("BGMusic", &AudioManager::BGMusic)
        .field("Nmusic", &AudioManager::Nmusic)
        .field("Dmusic", &AudioManager::Dmusic)
        .field("Smusic", &AudioManager::Smusic)
        .field("LevClear", &AudioManager::LevClear)
        .field("LevFail", &AudioManager::LevFail)
        .field("ClickSound", &AudioManager::ClickSound)
        .field("SlingPull", &AudioManager::SlingPull)
        .field("GroundTap", &AudioManager::GroundTap)
        .field("WoodTap", &AudioManager::WoodTap)
        .field("bottleBottle", &AudioManager::bottleBottle)
        .field("ballToBottle", &AudioManager::ballToBottle);
  });
  // instance belongs to the class and not to one component, so it is described here and not in the
  // builder above, whose entries are pointers to members of an object.
  registerStatics("AudioManager",
                  [](StaticBuilder& s) { s.field("instance", &AudioManager::instance); });
}

// Covers SoundManager and three components that keep their objects across scene loads and publish
// a static instance: MusicManager, musicscript and BGSoundScript.
void registerRopeSound() {
  registerType<SoundManager>("SoundManager", [](TypeBuilder<SoundManager>& t) {
    t.field("musics", &SoundManager::musics)
        .field("sounds", &SoundManager::sounds)
        .field("musicAudio", &SoundManager::musicAudio)
        .field("soundFx", &SoundManager::soundFx);
  });
  registerStatics("SoundManager", [](StaticBuilder& s) {
    // The volumes are properties, so that writing one by name runs setMusicVolume() or
    // setSoundVolume(), the same functions MainMenuUI calls for its switches. The unary plus turns
    // each captureless lambda into a plain function pointer, which gives operation() a function
    // type with one std::string parameter.
    s.field("instance", &SoundManager::instance)
        .property<float>("MusicVolume", &SoundManager::MusicVolume,
                         [](const float& v) { SoundManager::setMusicVolume(v); })
        .property<float>("SoundVolume", &SoundManager::SoundVolume,
                         [](const float& v) { SoundManager::setSoundVolume(v); })
        .operation(
            "PlaySfx", +[](std::string name) { SoundManager::PlaySfx(name); })
        .operation(
            "PlayMusic", +[](std::string name) { SoundManager::PlayMusic(name); });
  });
  // Only gameMusic is an input. MusicManager::Start() creates the source itself and overwrites
  // audioSource with it.
  registerType<MusicManager>("MusicManager", [](TypeBuilder<MusicManager>& t) {
    t.field("gameMusic", &MusicManager::gameMusic).field("audioSource", &MusicManager::audioSource);
  });
  registerStatics("MusicManager",
                  [](StaticBuilder& s) { s.field("instance", &MusicManager::instance); });
  // Both name fields are rewritten by musicscript::Update(). A value put in scenenameget is lost
  // on the next update, but one put in scene_name is first moved into scenenameget and tested
  // there, so a name with the level prefix would remove the object on that update.
  registerType<musicscript>("musicscript", [](TypeBuilder<musicscript>& t) {
    t.field("ad", &musicscript::ad)
        .field("scene_name", &musicscript::scene_name)
        .field("scenenameget", &musicscript::scenenameget);
  });
  registerStatics("musicscript",
                  [](StaticBuilder& s) { s.field("instance", &musicscript::instance); });
  // Registered by name alone, since BGSoundScript has no fields per object; its one static
  // follows.
  registerType<BGSoundScript>("BGSoundScript");
  registerStatics("BGSoundScript",
                  [](StaticBuilder& s) { s.field("instance", &BGSoundScript::instance); });
}

void registerJinglePlayer() {
  registerType<SoundsHandler>("SoundsHandler", [](TypeBuilder<SoundsHandler>& t) {
    t.field("MusicSource", &SoundsHandler::MusicSource)
        .field("AudioSource1", &SoundsHandler::AudioSource1)
        .field("AudioSource2", &SoundsHandler::AudioSource2)
        .field("music_clips", &SoundsHandler::music_clips)
        .field("source1clips", &SoundsHandler::source1clips)
        .field("source2clips", &SoundsHandler::source2clips)
        .field("PlayMusicDefault", &SoundsHandler::PlayMusicDefault)
        .field("PlayMusicLoop", &SoundsHandler::PlayMusicLoop)
        .field("bgMusicDelay", &SoundsHandler::bgMusicDelay);
    t.operation("StopMusic", &SoundsHandler::StopMusic)
        .operation("EnableSounds", &SoundsHandler::EnableSounds)
        .operation("DisableSounds", &SoundsHandler::DisableSounds)
        .operation("EnableMusic", &SoundsHandler::EnableMusic)
        .operation("DisableMusic", &SoundsHandler::DisableMusic);
  });
  // The two mute flags are registered as statics beside Instance, so they are shared by the class,
  // while the sources, clips and delay above belong to each component.
  registerStatics("SoundsHandler", [](StaticBuilder& s) {
    s.field("Instance", &SoundsHandler::Instance)
        .field("ismutemusic", &SoundsHandler::ismutemusic)
        .field("ismutesound", &SoundsHandler::ismutesound);
  });
}

void registerSmallComponents() {
  // No builder is needed: soundsmanager has nothing to set or call and does its work in Update(),
  // from the stored sound switch.
  registerType<soundsmanager>("soundsmanager");
  registerType<exithandle>(
      "exithandle", [](TypeBuilder<exithandle>& t) { t.operation("Exit", &exithandle::Exit); });
  // Both operations take the menu as a GameObject pointer and do nothing when it is null.
  registerType<setactive>("setactive", [](TypeBuilder<setactive>& t) {
    t.operation("EnableMenu", &setactive::EnableMenu)
        .operation("DisableMenu", &setactive::DisableMenu);
  });
  registerType<losepopupscript>("losepopupscript");
  registerType<GamesHandler>("GamesHandler", [](TypeBuilder<GamesHandler>& t) {
    t.field("_gamesData", &GamesHandler::_gamesData)
        .operation("SelectGame", &GamesHandler::SelectGame);
  });
}

// Registers the start panel and the two kinds of settings controls. Object, image and control
// references may be left empty here, because these classes test a reference before they use it.
void registerMenus() {
  registerType<MainMenuUI>("MainMenuUI", [](TypeBuilder<MainMenuUI>& t) {
    t.field("levelPanel", &MainMenuUI::levelPanel)
        .field("Environment", &MainMenuUI::Environment)
        .field("ExitButton", &MainMenuUI::ExitButton)
        .field("exitPanel", &MainMenuUI::exitPanel)
        .field("SoundBut", &MainMenuUI::SoundBut)
        .field("SoundNewBut", &MainMenuUI::SoundNewBut)
        .field("MusicBut", &MainMenuUI::MusicBut)
        .field("SoundOn", &MainMenuUI::SoundOn)
        .field("SoundOff", &MainMenuUI::SoundOff)
        .field("SoundNewOn", &MainMenuUI::SoundNewOn)
        .field("SoundNewOff", &MainMenuUI::SoundNewOff)
        .field("MusicOn", &MainMenuUI::MusicOn)
        .field("MusicOff", &MainMenuUI::MusicOff);
    // The member functions are bound directly, so their C++ signatures decide what a caller by
    // name has to pass: OpenLink takes one string and the others take nothing. Changing a
    // signature therefore changes the registered operation too.
    t.operation("Play", &MainMenuUI::Play)
        .operation("save", &MainMenuUI::save)
        .operation("OpenLink", &MainMenuUI::OpenLink)
        .operation("Sound", &MainMenuUI::Sound)
        .operation("Music", &MainMenuUI::Music)
        .operation("MainMenu", &MainMenuUI::MainMenu);
  });
  // Only references to the panel and its controls are described. The choices themselves live in
  // Preferences and are copied into the controls by Open().
  registerType<SettingsPanel>("SettingsPanel", [](TypeBuilder<SettingsPanel>& t) {
    t.field("panel", &SettingsPanel::panel)
        .field("volume", &SettingsPanel::volume)
        .field("music", &SettingsPanel::music)
        .field("fullscreen", &SettingsPanel::fullscreen)
        .field("reduceMotion", &SettingsPanel::reduceMotion);
    // Open is the proper way in: it refreshes the controls before it shows the panel, which
    // activating the panel object alone would not do.
    t.operation("Open", &SettingsPanel::Open).operation("Close", &SettingsPanel::Close);
  });
  registerType<settinghandle>("settinghandle", [](TypeBuilder<settinghandle>& t) {
    t.field("music", &settinghandle::music).field("sound", &settinghandle::sound);
  });
  registerStatics("settinghandle",
                  [](StaticBuilder& s) { s.field("instance", &settinghandle::instance); });
}

void registerPanels() {
  registerType<CommonUIActions>("CommonUIActions", [](TypeBuilder<CommonUIActions>& t) {
    t.operation("Action1", &CommonUIActions::Action1);
  });
  // CommonUIActions is registered just above, before UIBase names it as its base. The base link
  // stands in for repeating Action1 in the list of operations here.
  registerType<UIBase>("UIBase", [](TypeBuilder<UIBase>& t) {
    t.base<CommonUIActions>()
        .field("topElements", &UIBase::topElements)
        .field("bottomElements", &UIBase::bottomElements)
        .field("leftElements", &UIBase::leftElements)
        .field("rightElements", &UIBase::rightElements)
        .field("onlyFadeElements", &UIBase::onlyFadeElements)
        .field("AnimElements", &UIBase::AnimElements)
        .field("scaleElements", &UIBase::scaleElements)
        .field("momentEaseIn", &UIBase::momentEaseIn)
        .field("momentEaseOut", &UIBase::momentEaseOut)
        .field("needBtnOpenSound", &UIBase::needBtnOpenSound)
        .field("outDelay", &UIBase::outDelay)
        .field("needFade", &UIBase::needFade)
        .field("IsScaleAnim", &UIBase::IsScaleAnim);
    t.operation("TweenInAllElements", &UIBase::TweenInAllElements)
        .operation("TweenOutAllElements", &UIBase::TweenOutAllElements)
        .operation("ScaleAllElements", &UIBase::ScaleAllElements)
        .operation("OnCompleteTween", &UIBase::OnCompleteTween)
        .operation("ScaleLoopObjects", &UIBase::ScaleLoopObjects)
        .operation("StopScaleLoopObjects", &UIBase::StopScaleLoopObjects);
  });
}

void registerTransitions() {
  // loaderImage, rectTransform and ballRect are inputs for the animation. The other three are
  // results: Awake() looks up thisCanvas on its own object, and OnEnable() fills pos and
  // viewportPoint from the waiting object, so values set for them can be overwritten.
  registerType<SceneLoader>("SceneLoader", [](TypeBuilder<SceneLoader>& t) {
    t.field("loaderImage", &SceneLoader::loaderImage)
        .field("thisCanvas", &SceneLoader::thisCanvas)
        .field("pos", &SceneLoader::pos)
        .field("viewportPoint", &SceneLoader::viewportPoint)
        .field("rectTransform", &SceneLoader::rectTransform)
        .field("ballRect", &SceneLoader::ballRect);
    t.operation("EnableCanvas", &SceneLoader::EnableCanvas)
        .operation("HideLoaderImage", &SceneLoader::HideLoaderImage);
  });
  // LoadAScene needs no component to be called on, since it finds the loader through Instance. The
  // wrapper receives its own string and moves it on, which saves a second copy.
  registerStatics("SceneLoader", [](StaticBuilder& s) {
    s.field("Instance", &SceneLoader::Instance)
        .operation(
            "LoadAScene", +[](std::string name) { SceneLoader::LoadAScene(std::move(name)); });
  });
  // This type must stay reachable from registerShellTypes(), because registerShellInLevelTypes()
  // calls that first and then names loadingmanager as the base of loadingmanager_replay.
  // loadingOperation is left out, as startLoading() creates it at run time.
  registerType<loadingmanager>("loadingmanager", [](TypeBuilder<loadingmanager>& t) {
    t.field("scenename", &loadingmanager::scenename)
        .field("percentLoaded", &loadingmanager::percentLoaded)
        .field("progressBar", &loadingmanager::progressBar)
        .field("minimumShowSeconds", &loadingmanager::minimumShowSeconds);
  });
  registerType<CountDownSplash>("CountDownSplash", [](TypeBuilder<CountDownSplash>& t) {
    t.field("timeLeft", &CountDownSplash::timeLeft)
        .field("countdown", &CountDownSplash::countdown)
        .field("fadeScript", &CountDownSplash::fadeScript);
  });
  registerType<Fadeoutsplash>("Fadeoutsplash", [](TypeBuilder<Fadeoutsplash>& t) {
    t.field("fadeTime", &Fadeoutsplash::fadeTime)
        .field("isFading", &Fadeoutsplash::isFading)
        .field("startTime", &Fadeoutsplash::startTime)
        .field("timeLeft", &Fadeoutsplash::timeLeft);
    t.operation("startFading", &Fadeoutsplash::startFading);
  });
  // The entries carry the same names as those of Fadeoutsplash but point at Fadeout's own members,
  // so a field added to one class has to be registered for it separately.
  registerType<Fadeout>("Fadeout", [](TypeBuilder<Fadeout>& t) {
    t.field("fadeTime", &Fadeout::fadeTime)
        .field("isFading", &Fadeout::isFading)
        .field("startTime", &Fadeout::startTime)
        .field("timeLeft", &Fadeout::timeLeft);
    t.operation("startFading", &Fadeout::startFading);
  });
  registerType<Fadein>("Fadein", [](TypeBuilder<Fadein>& t) {
    t.field("rend", &Fadein::rend);
    t.operation("startFadin", &Fadein::startFadin);
  });
  registerType<TextFadeIn>("TextFadeIn", [](TypeBuilder<TextFadeIn>& t) {
    t.field("fadeOutTime", &TextFadeIn::fadeOutTime);
  });
  registerType<TextFadeout>("TextFadeout", [](TypeBuilder<TextFadeout>& t) {
    t.field("fadeOutTime", &TextFadeout::fadeOutTime);
    t.operation("FadeOut", &TextFadeout::FadeOut);
  });
}

}  // namespace

// The one base link among these types, from UIBase to CommonUIActions, lies inside
// registerPanels(), so no helper relies on a base that another one registers. A new component goes
// into the helper of its group; if it derives from another shell type, place it after that type.
void registerShellTypes() {
  registerPanels();
  registerTransitions();
  registerMenus();
  registerAudioBank();
  registerRopeSound();
  registerJinglePlayer();
  registerSmallComponents();
}

}  // namespace vt
