/*
 * Binds the rope game's C++ components and their static members to string names, through which
 * scenes and the automation driver reach them. registerRopeTypes() is the one entry point: it
 * registers the engine, shell and text types first, then runs the group functions, and ends with
 * the level objects. Instance members go through registerType as member pointers, static ones
 * through registerStatics under the same class name. The strings are a contract with scenes and
 * driver scripts, so a C++ member can be renamed while its string has to stay.
 */
#include "src/rope/register_types.h"

#include "engine/audio/register_types.h"
#include "engine/core/type_builder.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/register_types.h"
#include "engine/ui/register_types.h"
#include "src/rope/ads/ad_page.h"
#include "src/rope/ads/reward_ads.h"
#include "src/rope/arrow.h"
#include "src/rope/bird.h"
#include "src/rope/bow_keys.h"
#include "src/rope/bow_manager.h"
#include "src/rope/bow_string.h"
#include "src/rope/face_animator.h"
#include "src/rope/gad_script.h"
#include "src/rope/game_manager.h"
#include "src/rope/hud_ui.h"
#include "src/rope/level_objects/register_types.h"
#include "src/rope/levels_handler.h"
#include "src/rope/menu/first_level_help.h"
#include "src/rope/menu/level_choose.h"
#include "src/rope/sprite_bridge.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui/pause_panels.h"
#include "src/rope/ui/round_end_panels.h"
#include "src/rope/ui_manager.h"
#include "src/rope/victim.h"
#include "src/rope/victim_bottle.h"
#include "src/shell/register_types.h"
#include "src/text/register_types.h"

namespace vt::rope {

namespace {
using gibbet::GameManager;

// GameManager comes from the gibbet namespace through the using-declaration above, and its
// registered name starts with "GIBBET.", as Bird's does. The C++ qualifier and the string are not
// derived from each other, so a change of namespace leaves the registered name alone.
void registerRound() {
  registerType<GameManager>("GIBBET.GameManager", [](TypeBuilder<GameManager>& t) {
    // The field state is the member that UIGamePause::Pause() switches between Playing and Pause.
    // Setting it here changes the round alone: the pause panel and its isPause flag stay as they
    // were, so a driver that wants the full pause calls the panel's Pause operation instead.
    t.field("levelNumber", &GameManager::levelNumber)
        .field("girlMustSave", &GameManager::girlMustSave)
        .field("arrowAvailable", &GameManager::arrowAvailable)
        .field("perfectScore", &GameManager::perfectScore)
        .field("score", &GameManager::score)
        .field("levelName", &GameManager::levelName)
        .field("state", &GameManager::state)
        .operation("OutofArrow", &GameManager::OutofArrow)
        .operation("CheckHighScore", &GameManager::CheckHighScore)
        .operation("CheckLevelPassed", &GameManager::CheckLevelPassed);
  });
  // Static members need a builder of their own: &GameManager::levelNumber is a pointer to member
  // and means nothing without an object, while &GameManager::instance is a plain address. A member
  // that changes between static and instance has to move to the other builder as well.
  registerStatics("GIBBET.GameManager", [](StaticBuilder& s) {
    // The properties run getter and setter functions instead of touching a variable, with the
    // value type int spelled out. CurrentState gets a getter only, so it can't be set here. Its
    // lambda turns the enum into its number, which means that reordering GameState changes the
    // values a driver sees. Score and the instance field score differ only in the capital and are
    // separate entries.
    s.field("instance", &GameManager::instance)
        .field("immediateNext", &GameManager::immediateNext)
        .property<int>("girlCurrent", &GameManager::girlCurrent, &GameManager::setGirlCurrent)
        .property<int>("arrowCurrent", &GameManager::arrowCurrent, &GameManager::setArrowCurrent)
        .property<int>("CurrentState", [] { return int(GameManager::CurrentState()); })
        .property<int>("Score", &GameManager::Score, &GameManager::setScore)
        .property<int>("HighScore", &GameManager::HighScore, &GameManager::setHighScore)
        // An operation, not a property: it records the perfect level, and a dump only reads.
        .operation("isPerfect", &GameManager::isPerfect)
        .operation("ArrowFinish", &GameManager::ArrowFinish)
        .operation("Rescued", &GameManager::Rescued)
        .operation("Fail", &GameManager::Fail);
  });
  // GibbetGameScript and GameScript offer the same GameOver, isGameOver and isReplay under two
  // class names, so a driver has to name the class whose flag it means.
  registerType<GibbetGameScript>("GibbetGameScript", [](TypeBuilder<GibbetGameScript>& t) {
    t.operation("GameOver", &GibbetGameScript::GameOver);
  });
  registerStatics("GibbetGameScript", [](StaticBuilder& s) {
    s.field("isGameOver", &GibbetGameScript::isGameOver)
        .field("isReplay", &GibbetGameScript::isReplay);
  });
  registerType<GameScript>("GameScript", [](TypeBuilder<GameScript>& t) {
    t.operation("GameOver", &GameScript::GameOver);
  });
  registerStatics("GameScript", [](StaticBuilder& s) {
    s.field("isGameOver", &GameScript::isGameOver)
        .field("isReplay", &GameScript::isReplay)
        .field("sceneName", &GameScript::sceneName);
  });
}

void registerBow() {
  registerType<BowManager>("BowManager", [](TypeBuilder<BowManager>& t) {
    // Arrow and arrow are two different members, so the capitals in the strings matter. The
    // compiler checks the member pointer but not the string beside it: a key typed in the wrong
    // case still compiles and would name the other field.
    t.field("Arrow", &BowManager::Arrow)
        .field("arrowForce", &BowManager::arrowForce)
        .field("ArrowPoint", &BowManager::ArrowPoint)
        .field("ArrowSpawnPoint", &BowManager::ArrowSpawnPoint)
        .field("ArrowDirection", &BowManager::ArrowDirection)
        .field("pos1", &BowManager::pos1)
        .field("pos2", &BowManager::pos2)
        .field("isDragging", &BowManager::isDragging)
        .field("distance", &BowManager::distance)
        .field("arrow", &BowManager::arrow)
        .field("TrajectoryPointPrefeb", &BowManager::TrajectoryPointPrefeb)
        .field("numOfTrajectoryPoints", &BowManager::numOfTrajectoryPoints)
        .field("trajectoryPoints", &BowManager::trajectoryPoints)
        .field("trajParent", &BowManager::trajParent)
        .field("trajgenerated", &BowManager::trajgenerated)
        .field("hintperimeter", &BowManager::hintperimeter)
        .field("pos", &BowManager::pos)
        .field("velocityarrow", &BowManager::velocityarrow)
        .field("forceRange", &BowManager::forceRange)
        .field("ArrowAngle", &BowManager::ArrowAngle)
        .operation("SpawnArrow", &BowManager::SpawnArrow)
        .operation("Fire", &BowManager::Fire)
        .operation("trajGen", &BowManager::trajGen)
        .operation("CreateNextArrow", &BowManager::CreateNextArrow)
        .operation("bowStringEfx", &BowManager::bowStringEfx);
  });
  registerStatics("BowManager", [](StaticBuilder& s) {
    // Angel and Angle are both real members with different kinds of value: resetRopeStatics()
    // clears the first with {} and the second with 0. Being static, these three hold one value for
    // the whole process, however many bows a scene has, whereas ArrowAngle above belongs to one
    // bow.
    s.field("Angel", &BowManager::Angel)
        .field("Angle", &BowManager::Angle)
        .field("Force", &BowManager::Force);
  });
  registerType<BowKeys>("BowKeys", [](TypeBuilder<BowKeys>& t) {
    // No operation is bound, so a driver can adjust these four values but can't start a turn or a
    // pull by name through BowKeys.
    t.field("turnDegreesPerSecond", &BowKeys::turnDegreesPerSecond)
        .field("maxPull", &BowKeys::maxPull)
        .field("pullPerSecond", &BowKeys::pullPerSecond)
        .field("startPull", &BowKeys::startPull);
  });
  registerType<BowString>("BowString", [](TypeBuilder<BowString>& t) {
    // The keys pos1 and pos2 also occur in BowManager and Bird. That is no clash, because a key
    // belongs to the type being built; it has to be unique only within that type.
    t.field("pos1", &BowString::pos1)
        .field("pos2", &BowString::pos2)
        .field("pos3", &BowString::pos3)
        .field("line1", &BowString::line1)
        .field("line2", &BowString::line2)
        .field("go1", &BowString::go1)
        .field("go2", &BowString::go2);
  });
  registerType<Arrow>("Arrow", [](TypeBuilder<Arrow>& t) {
    // Fire runs on one particular arrow and is a different operation from BowManager's Fire; the
    // class name it is registered under tells them apart.
    t.field("fireSound", &Arrow::fireSound)
        .field("ropeSound", &Arrow::ropeSound)
        .field("staticSound", &Arrow::staticSound)
        .field("isFiring", &Arrow::isFiring)
        .field("rig", &Arrow::rig)
        .field("GirlID", &Arrow::GirlID)
        .field("aimedBottle", &Arrow::aimedBottle)
        .operation("bootlesToNormal", &Arrow::bootlesToNormal)
        .operation("Fire", &Arrow::Fire)
        .operation("DestroyArrow", &Arrow::DestroyArrow)
        .operation("ArrowFinishCall", &Arrow::ArrowFinishCall);
  });
}

void registerVictims() {
  registerType<FaceAnimator>("FaceAnimator", [](TypeBuilder<FaceAnimator>& t) {
    t.field("scary", &FaceAnimator::scary).field("angry", &FaceAnimator::angry);
  });
  registerType<Victim>("Victim", [](TypeBuilder<Victim>& t) {
    // Rescued here acts on one victim. GameManager has a static operation of the same name that
    // needs no object, so a caller must pick both the right class and the right kind of call.
    t.field("timeToDie", &Victim::timeToDie)
        .field("TimerBar", &Victim::TimerBar)
        .field("DeadPrefab", &Victim::DeadPrefab)
        .field("score", &Victim::score)
        .field("soundGirl", &Victim::soundGirl)
        .field("health", &Victim::health)
        .field("reducePerSecond", &Victim::reducePerSecond)
        .field("isDead", &Victim::isDead)
        .field("isRescued", &Victim::isRescued)
        .field("_animator", &Victim::_animator)
        .field("dyingSeconds", &Victim::dyingSeconds)
        .operation("Hurt", &Victim::Hurt)
        .operation("Rescued", &Victim::Rescued)
        .operation("Damage", &Victim::Damage)
        .operation("Dead", &Victim::Dead)
        .operation("CheckStatus", &Victim::CheckStatus);
  });
  registerType<VictimBottle>("VictimBottle", [](TypeBuilder<VictimBottle>& t) {
    // closeTutorialPopup belongs to the bottle. UIManager registers a similar operation as
    // CloseTurorialPopup, with another capital and another spelling, and neither string reaches
    // the other method.
    t.field("TutorialPopUp", &VictimBottle::TutorialPopUp)
        .field("bottleBreakSound", &VictimBottle::bottleBreakSound)
        .field("shattered", &VictimBottle::shattered)
        .operation("closeTutorialPopup", &VictimBottle::closeTutorialPopup);
  });
  // Bird is written with its namespace because the using-declaration at the top covers GameManager
  // alone.
  registerType<gibbet::Bird>("GIBBET.Bird", [](TypeBuilder<gibbet::Bird>& t) {
    t.field("pos1", &gibbet::Bird::pos1)
        .field("pos2", &gibbet::Bird::pos2)
        .field("speed", &gibbet::Bird::speed)
        .field("deadSound", &gibbet::Bird::deadSound)
        .field("MoveRight", &gibbet::Bird::MoveRight)
        .field("isDead", &gibbet::Bird::isDead)
        .operation("Damage", &gibbet::Bird::Damage)
        .operation("Wait", &gibbet::Bird::Wait);
  });
}

// The static level is registered under both handler names, and resetRopeStatics() sets both to 1,
// not 0. A driver that compares or writes them therefore counts levels from one.
void registerSequencing() {
  registerType<LevelsHandler_Gibbet>(
      "LevelsHandler_Gibbet", [](TypeBuilder<LevelsHandler_Gibbet>& t) {
        t.field("levels", &LevelsHandler_Gibbet::levels)
            .field("lvlnumber", &LevelsHandler_Gibbet::lvlnumber)
            .field("levelNamewin", &LevelsHandler_Gibbet::levelNamewin)
            .field("scenenamefor", &LevelsHandler_Gibbet::scenenamefor)
            .operation("showNextWithDelay", &LevelsHandler_Gibbet::showNextWithDelay)
            .operation("ShowNextLevel", &LevelsHandler_Gibbet::ShowNextLevel)
            .operation("ShowLevel", &LevelsHandler_Gibbet::ShowLevel);
      });
  registerStatics("LevelsHandler_Gibbet", [](StaticBuilder& s) {
    // NextLevel is static and can be called with no handler at hand, while ShowNextLevel and
    // ShowLevel above need an instance. Instance is null after resetRopeStatics(), so a reader has
    // to allow for that.
    s.field("level", &LevelsHandler_Gibbet::level)
        .field("Instance", &LevelsHandler_Gibbet::Instance)
        .operation("NextLevel", &LevelsHandler_Gibbet::NextLevel);
  });
  registerType<LevelsHandler>("LevelsHandler", [](TypeBuilder<LevelsHandler>& t) {
    t.field("levels", &LevelsHandler::levels);
  });
  registerStatics("LevelsHandler",
                  [](StaticBuilder& s) { s.field("level", &LevelsHandler::level); });
}

void registerScreens() {
  // The registered name differs from the class name: look for RopeText, not TextValue, in scenes
  // and dumps. Such a component need not come from a scene, since setText() adds one at run time
  // to an object that has neither a TextMesh nor a Text.
  registerType<TextValue>("RopeText", [](TypeBuilder<TextValue>& t) {
    // The lambda returns a filled optional even when the string is empty, so a label set to ""
    // reads as an empty text and not as a component without text.
    t.field("text", &TextValue::text).displayText([](const TextValue& v) {
      return std::optional<std::string>(v.text);
    });
  });
  registerType<SpriteLook>("RopeSpriteLook", [](TypeBuilder<SpriteLook>& t) {
    // lookOf() adds this record on the first write to an object without a SpriteRenderer, and it
    // starts as shown and white. After setSpriteColor() alone, shown therefore reads true although
    // nothing has set it.
    t.field("shown", &SpriteLook::shown).field("color", &SpriteLook::color);
  });
  registerType<UIManager>("UIManager", [](TypeBuilder<UIManager>& t) {
    // Case separates fields from operations here: soundon and soundoff are fields, Soundon and
    // Soundoff are the operations. ShowOutOfArrow and ShowOutOfArrowDelay are likewise two
    // operations, not one with an option.
    t.field("GameSuccess", &UIManager::GameSuccess)
        .field("GameFail", &UIManager::GameFail)
        .field("TutorialPopup", &UIManager::TutorialPopup)
        .field("OutOfArrow", &UIManager::OutOfArrow)
        .field("LevelNoText_success", &UIManager::LevelNoText_success)
        .field("GameOverText_success", &UIManager::GameOverText_success)
        .field("LevelNoText_fail", &UIManager::LevelNoText_fail)
        .field("GameOverText_fail", &UIManager::GameOverText_fail)
        .field("soundSuccess", &UIManager::soundSuccess)
        .field("soundFail", &UIManager::soundFail)
        .field("soundon", &UIManager::soundon)
        .field("soundoff", &UIManager::soundoff)
        .field("cointxt", &UIManager::cointxt)
        .field("cointextagainforwin", &UIManager::cointextagainforwin)
        .field("coinbool", &UIManager::coinbool)
        .field("timercoin", &UIManager::timercoin)
        .field("timercontrollercoin", &UIManager::timercontrollercoin)
        .field("total_coins", &UIManager::total_coins)
        .field("star1", &UIManager::star1)
        .field("star2", &UIManager::star2)
        .field("star3", &UIManager::star3)
        .field("starimg1", &UIManager::starimg1)
        .field("starimg2", &UIManager::starimg2)
        .field("starimg3", &UIManager::starimg3)
        .field("starcolor1", &UIManager::starcolor1)
        .field("overaudio", &UIManager::overaudio)
        .field("bottlePieces", &UIManager::bottlePieces)
        .field("guifor", &UIManager::guifor)
        .operation("forfacebookads", &UIManager::forfacebookads)
        .operation("CloseTurorialPopup", &UIManager::CloseTurorialPopup)
        .operation("ShowGameSuccess", &UIManager::ShowGameSuccess)
        .operation("Soundon", &UIManager::Soundon)
        .operation("Soundoff", &UIManager::Soundoff)
        .operation("ShowGameFail", &UIManager::ShowGameFail)
        .operation("ShowOutOfArrow", &UIManager::ShowOutOfArrow)
        .operation("ShowOutOfArrowDelay", &UIManager::ShowOutOfArrowDelay)
        .operation("ShowRewardPop", &UIManager::ShowRewardPop)
        .operation("RestartGame", &UIManager::RestartGame)
        .operation("RestartFirstLevel", &UIManager::RestartFirstLevel)
        .operation("WatchReward", &UIManager::WatchReward)
        .operation("DontWatchVideo", &UIManager::DontWatchVideo)
        .operation("Home", &UIManager::Home)
        .operation("NextLevel", &UIManager::NextLevel)
        .operation("NextScene", &UIManager::NextScene);
  });
  registerStatics("UIManager", [](StaticBuilder& s) {
    // These are class-wide handles, separate from the instance fields GameSuccess and GameFail
    // above. resetRopeStatics() sets all three to null, so code that reads them by name must
    // accept an empty handle.
    s.field("instiance", &UIManager::instiance)
        .field("GameSuccessStatic", &UIManager::GameSuccessStatic)
        .field("GameFailStatic", &UIManager::GameFailStatic);
  });
  registerType<UI>("UI", [](TypeBuilder<UI>& t) {
    // UI is a component type here; the field called UI in LevelChoose is an object reference and
    // has no link to this entry.
    t.field("levelName", &UI::levelName)
        .field("arrow", &UI::arrow)
        .field("score", &UI::score)
        .operation("ShowLevelName", &UI::ShowLevelName);
  });
  registerType<UIGameSuccess>("UIGameSuccess", [](TypeBuilder<UIGameSuccess>& t) {
    t.field("soundShowUp", &UIGameSuccess::soundShowUp)
        .field("scoreLabel", &UIGameSuccess::scoreLabel)
        .field("bestLabel", &UIGameSuccess::bestLabel)
        .field("perfectStar", &UIGameSuccess::perfectStar)
        .field("stars", &UIGameSuccess::stars)
        .operation("ShowPerfectStarDelay", &UIGameSuccess::ShowPerfectStarDelay)
        .operation("CheckLevelSucessRate", &UIGameSuccess::CheckLevelSucessRate);
  });
  registerType<UIGameFail>("UIGameFail", [](TypeBuilder<UIGameFail>& t) {
    t.field("soundFail", &UIGameFail::soundFail);
  });
  registerType<UIOutOfArrow>("UIOutOfArrow", [](TypeBuilder<UIOutOfArrow>& t) {
    t.operation("DisActive", &UIOutOfArrow::DisActive);
  });
  registerType<UIGamePause>("UIGamePause", [](TypeBuilder<UIGamePause>& t) {
    // Pause, Music and Sound are toggles: two calls bring back the first state, so a driver should
    // read isPause before it calls Pause. Music and Sound flip settings in GlobalValue, not fields
    // of this panel, which is why the table has no field for them; only their buttons and sprites
    // are listed.
    t.field("Dark", &UIGamePause::Dark)
        .field("PauseButtonUp", &UIGamePause::PauseButtonUp)
        .field("PauseButtonDown", &UIGamePause::PauseButtonDown)
        .field("buttonPause", &UIGamePause::buttonPause)
        .field("pauseButton", &UIGamePause::pauseButton)
        .field("replayButton", &UIGamePause::replayButton)
        .field("pausePanel", &UIGamePause::pausePanel)
        .field("SoundBut", &UIGamePause::SoundBut)
        .field("MusicBut", &UIGamePause::MusicBut)
        .field("SoundOn", &UIGamePause::SoundOn)
        .field("SoundOff", &UIGamePause::SoundOff)
        .field("MusicOn", &UIGamePause::MusicOn)
        .field("MusicOff", &UIGamePause::MusicOff)
        .field("isPause", &UIGamePause::isPause)
        .operation("Pause", &UIGamePause::Pause)
        .operation("Music", &UIGamePause::Music)
        .operation("Sound", &UIGamePause::Sound);
  });
  registerType<NewPause>("NewPause", [](TypeBuilder<NewPause>& t) {
    // Unlike the toggles of UIGamePause, these operations set a fixed result, so a repeated call
    // changes nothing more: time scale 0 with the panel shown, or 1 with it hidden. They leave the
    // round's state alone.
    t.field("pausePanel", &NewPause::pausePanel)
        .operation("PauseGame", &NewPause::PauseGame)
        .operation("ContinueGame", &NewPause::ContinueGame);
  });
}

void registerMenus() {
  registerType<LevelChoose>("LevelChoose", [](TypeBuilder<LevelChoose>& t) {
    // slideBy is private, so its address can't be taken here and a driver moves the strip through
    // Next and Previous. With the header's defaults the limits lie three steps apart (3 * 12.8 =
    // 38.4), which leaves room for four page positions: 0, -12.8, -25.6 and -38.4.
    t.field("UI", &LevelChoose::UI)
        .field("Environment", &LevelChoose::Environment)
        .field("ExitButton", &LevelChoose::ExitButton)
        .field("Level", &LevelChoose::Level)
        .field("limitedLeft", &LevelChoose::limitedLeft)
        .field("limitedRight", &LevelChoose::limitedRight)
        .field("totalScoreText", &LevelChoose::totalScoreText)
        .field("totalStarText", &LevelChoose::totalStarText)
        .field("step", &LevelChoose::step)
        .field("moving", &LevelChoose::moving)
        .field("desX", &LevelChoose::desX)
        .field("COINS", &LevelChoose::COINS)
        .operation("Next", &LevelChoose::Next)
        .operation("Previous", &LevelChoose::Previous)
        .operation("Back", &LevelChoose::Back)
        .operation("LoadTutorial", &LevelChoose::LoadTutorial);
  });
  // The position in the list is the level number itself, not the number minus one: the stars of
  // level 3 are at index 3. The list is empty after resetRopeStatics(), so check its size before
  // indexing.
  registerStatics("LevelChoose",
                  [](StaticBuilder& s) { s.field("starsData", &LevelChoose::starsData); });
  registerType<LevelPick>("LevelPick", [](TypeBuilder<LevelPick>& t) {
    // loadingOperation has no entry, so neither scenes nor the driver can reach it by name. A
    // button for which a scene sets nothing starts with levelNumber 1, available false and
    // AssignDynamic true.
    t.field("levelText", &LevelPick::levelText)
        .field("levelLocked", &LevelPick::levelLocked)
        .field("levelStar", &LevelPick::levelStar)
        .field("available", &LevelPick::available)
        .field("levelNumber", &LevelPick::levelNumber)
        .field("AssignDynamic", &LevelPick::AssignDynamic)
        .operation("LoadLevel", &LevelPick::LoadLevel);
  });
  // This LoadLevel is HowToPlay's own method; LevelPick registers another one under the same key.
  registerType<HowToPlay>("HowToPlay", [](TypeBuilder<HowToPlay>& t) {
    t.field("howToPlay", &HowToPlay::howToPlay)
        .field("startTime", &HowToPlay::startTime)
        .field("okButton", &HowToPlay::okButton)
        .operation("LoadLevel", &HowToPlay::LoadLevel);
  });
  registerType<Tutorial>("Tutorial", [](TypeBuilder<Tutorial>& t) {
    t.field("Hand", &Tutorial::Hand)
        .field("Text1", &Tutorial::Text1)
        .field("Text2", &Tutorial::Text2)
        .field("RawImage", &Tutorial::RawImage);
  });
  registerType<TutorialPopLocalz>("TutorialPopLocalz", [](TypeBuilder<TutorialPopLocalz>& t) {
    t.field("TextTut", &TutorialPopLocalz::TextTut);
  });
  // An empty builder still registers the type under its name, so it can be looked up although it
  // offers no fields or operations. The parameter is unnamed because nothing uses it.
  registerType<SpecialInstructions>("SpecialInstructions",
                                    [](TypeBuilder<SpecialInstructions>&) {});
  registerType<GameOverAssignments>("GameOverAssignments", [](TypeBuilder<GameOverAssignments>& t) {
    t.field("gameOverText", &GameOverAssignments::gameOverText);
  });
}

void registerAds() {
  registerType<GAdScript>("GAdScript", [](TypeBuilder<GAdScript>& t) {
    // The key isLoaded is also used by rewardad and AdScriptExit, and hasShownAdOneTime by
    // AdScriptExit. They are instance fields, so a value read from one component says nothing
    // about the others.
    t.field("isLoaded", &GAdScript::isLoaded)
        .field("hasShownAdOneTime", &GAdScript::hasShownAdOneTime)
        .field("hasShownReplayAd", &GAdScript::hasShownReplayAd)
        .field("USELESS", &GAdScript::USELESS)
        .operation("ShowInterstitialAd", &GAdScript::ShowInterstitialAd)
        .operation("Interstitial1_OnAdClosed", &GAdScript::Interstitial1_OnAdClosed)
        .operation("WatchRewardVideo", &GAdScript::WatchRewardVideo)
        .operation("HandleRewardBasedVideoClosed", &GAdScript::HandleRewardBasedVideoClosed);
  });
  registerStatics("GAdScript", [](StaticBuilder& s) {
    // RewardLoaded has a capital R here, while AdScriptExit registers its static as rewardLoaded.
    // The handles gm and UIMngr are set to null by resetRopeStatics() and can be empty when read.
    s.field("RewardLoaded", &GAdScript::RewardLoaded)
        .field("GiveReward", &GAdScript::GiveReward)
        .field("gm", &GAdScript::gm)
        .field("UIMngr", &GAdScript::UIMngr)
        .field("stroreId", &GAdScript::stroreId)
        .field("video_ad", &GAdScript::video_ad)
        .field("rewarded_Video", &GAdScript::rewarded_Video);
  });
  registerType<rewardad>("rewardad", [](TypeBuilder<rewardad>& t) {
    t.field("uimanagerscript", &rewardad::uimanagerscript)
        .field("isLoaded", &rewardad::isLoaded)
        .field("didClose", &rewardad::didClose)
        .operation("Rewarded", &rewardad::Rewarded)
        .operation("CompleteMethod", &rewardad::CompleteMethod)
        .operation("NextScene", &rewardad::NextScene);
  });
  registerType<AdPage>("AdPage", [](TypeBuilder<AdPage>& t) {
    t.field("statusText", &AdPage::statusText)
        .field("returnButton", &AdPage::returnButton)
        .operation("ReturnToGame", &AdPage::ReturnToGame);
  });
  registerType<GRewardPopUp>("GRewardPopUp", [](TypeBuilder<GRewardPopUp>& t) {
    t.field("RewardPopup", &GRewardPopUp::RewardPopup);
  });
  // RewardPopupObj can be read without a GRewardPopUp object at hand; the instance field
  // RewardPopup above can't.
  registerStatics("GRewardPopUp", [](StaticBuilder& s) {
    s.field("RewardPopupObj", &GRewardPopUp::RewardPopupObj);
  });
  registerType<AdScriptExit>("AdScriptExit", [](TypeBuilder<AdScriptExit>& t) {
    t.field("ExitPanel", &AdScriptExit::ExitPanel)
        .field("ExitButton", &AdScriptExit::ExitButton)
        .field("isLoaded", &AdScriptExit::isLoaded)
        .field("hasShownAdOneTime", &AdScriptExit::hasShownAdOneTime)
        .operation("showExitPanel", &AdScriptExit::showExitPanel)
        .operation("hideExitPanel", &AdScriptExit::hideExitPanel)
        .operation("quit", &AdScriptExit::quit)
        .operation("InterstitialExit_OnAdClosed", &AdScriptExit::InterstitialExit_OnAdClosed);
  });
  registerStatics("AdScriptExit", [](StaticBuilder& s) {
    s.field("rewardLoaded", &AdScriptExit::rewardLoaded)
        .field("ExitPanelStatic", &AdScriptExit::ExitPanelStatic)
        .field("ExitButtonStatic", &AdScriptExit::ExitButtonStatic)
        .field("isExitClick_G", &AdScriptExit::isExitClick_G);
  });
}
}  // namespace

// No flag stops a second run, so the idempotence the header promises rests on the calls below
// accepting repeats. A new group function in this file takes effect only once it is called here,
// and it has to keep that rule: fixed names, no counters and no one-time side effects.
void registerRopeTypes() {
  // The level scenes and menus are built of UI, sound and label components too.
  registerRenderTypes();
  registerUiTypes();
  registerAudioTypes();
  registerShellTypes();
  text::registerTextTypes();
  registerRound();
  registerBow();
  registerVictims();
  registerSequencing();
  registerScreens();
  registerMenus();
  registerAds();
  // Level objects are registered in their own folder, so a new one is added there and needs no
  // line here.
  registerLevelObjectTypes();
}

}  // namespace vt::rope
