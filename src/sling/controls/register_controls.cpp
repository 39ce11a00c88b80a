/*
 * Binds string names to the fields, operations and static members of the level's control and ad
 * components. Per-object members go through registerType and a TypeBuilder, shared static members
 * through registerStatics and a StaticBuilder under the same class name. The compiler checks the
 * member pointers but not the strings, so renaming a member in C++ leaves its registered name as
 * it was. The two functions do not call each other, so a caller that needs both sets must call
 * both.
 */
#include "src/sling/controls/register_controls.h"

#include "engine/core/type_builder.h"
#include "src/rope/register_types.h"
#include "src/sling/ads/ad_script.h"
#include "src/sling/ads/ad_script_enter.h"
#include "src/sling/ads/pop_up_manager.h"
#include "src/sling/ads/pro_pop_up_mngr.h"
#include "src/sling/controls/game_play_controller.h"
#include "src/sling/controls/game_play_controller_tut.h"
#include "src/sling/controls/level_buildup.h"
#include "src/sling/controls/menuctrl.h"
#include "src/sling/game_manager.h"

namespace vt::sling {

void registerControlTypes() {
  // The level's requests to the ad pacing (`GameScript`) are the rope game's twin.
  rope::registerRopeTypes();
  // Awake and Start are left out of the operations: they are overrides of Component, not button
  // actions.
  registerType<GamePlayController>("GamePlayController", [](TypeBuilder<GamePlayController>& t) {
    using C = GamePlayController;
    // The names differ by case alone in places: the fields `sound` and `mute` are objects, while
    // `Sound` and `Mute` below are operations.
    t.field("score", &C::score)
        .field("gamePausePanel", &C::gamePausePanel)
        .field("pauseBtn", &C::pauseBtn)
        .field("replayBtn", &C::replayBtn)
        .field("sound", &C::sound)
        .field("mute", &C::mute);
    // Load takes an int that its body ignores; the level replayed comes from Global::currentLevel.
    t.operation("Load", &C::Load)
        .operation("GoBack", &C::GoBack)
        .operation("GoToMain", &C::GoToMain)
        .operation("UpdateScore", &C::UpdateScore)
        .operation("pause", &C::pause)
        .operation("resume", &C::resume)
        .operation("Sound", &C::Sound)
        .operation("Mute", &C::Mute);
  });
  registerType<GamePlayControllerTut>("GamePlayControllerTut",
                                      [](TypeBuilder<GamePlayControllerTut>& t) {
                                        using C = GamePlayControllerTut;
                                        // `score` here is separate from the one in
                                        // GamePlayController; each component counts its own. `gm`
                                        // is also filled by Start(), which overwrites whatever it
                                        // held before.
                                        t.field("done2", &C::done2)
                                            .field("score", &C::score)
                                            .field("pauseBtn", &C::pauseBtn)
                                            .field("replayBtn", &C::replayBtn)
                                            .field("doneBtn", &C::doneBtn)
                                            .field("rewardBG", &C::rewardBG)
                                            .field("TutorialPanel", &C::TutorialPanel)
                                            .field("PinchPanel", &C::PinchPanel)
                                            .field("gm", &C::gm);
                                        // doneSelected is one operation for both pages, so the
                                        // button needs no second binding when the page turns.
                                        t.operation("GoBack", &C::GoBack)
                                            .operation("UpdateScore", &C::UpdateScore)
                                            .operation("doneSelected", &C::doneSelected);
                                      });
  registerType<LevelBuildup>("LevelBuildup", [](TypeBuilder<LevelBuildup>& t) {
    // Start() clears and refills `objs` and resets `built`, so values set on these two before it
    // runs do not last; `effect` is the one it leaves alone.
    t.field("objs", &LevelBuildup::objs)
        .field("effect", &LevelBuildup::effect)
        .field("built", &LevelBuildup::built);
    // BuildIt is a coroutine: Start() and the tutorial both pass its result to startCoroutine, and
    // the build-up advances across its waits.
    t.operation("BuildIt", &LevelBuildup::BuildIt);
  });
  // `Instance` is a static member, so its address is a plain pointer and not a pointer to member;
  // that is why it is registered apart from the fields above.
  registerStatics("LevelBuildup",
                  [](StaticBuilder& s) { s.field("Instance", &LevelBuildup::Instance); });
  registerType<menuctrl>("menuctrl", [](TypeBuilder<menuctrl>& t) {
    t.field("currentAdDisplayTime", &menuctrl::currentAdDisplayTime);
    // The static helper nextLevelScene is not registered; NextLevel uses it from C++, and so does
    // the round when a level is skipped.
    t.operation("Load", &menuctrl::Load)
        .operation("NextLevel", &menuctrl::NextLevel)
        .operation("WorldComplete", &menuctrl::WorldComplete)
        .operation("GoBack", &menuctrl::GoBack);
  });
  registerType<GoToMainMenu>("GoToMainMenu", [](TypeBuilder<GoToMainMenu>& t) {
    t.operation("GoToMenu", &GoToMainMenu::GoToMenu);
  });
}

// Registers the ad components. Several names occur both per object and as statics, so check which
// builder a member belongs to before moving it.
void registerAdTypes() {
  registerType<AdScript>("AdScript", [](TypeBuilder<AdScript>& t) {
    using A = AdScript;
    // hasShownAdOneTime is kept per object here, while AdScriptEnter has a static of the same
    // name; the two are separate values.
    t.field("isLoaded", &A::isLoaded)
        .field("hasShownAdOneTime", &A::hasShownAdOneTime)
        .field("hasShownReplayAd", &A::hasShownReplayAd)
        .field("bannerPlacement", &A::bannerPlacement)
        .field("currentAdDisplayTime", &A::currentAdDisplayTime);
    t.operation("showInterstitialAd", &A::showInterstitialAd)
        .operation("showGoogleInterstetial", &A::showGoogleInterstetial)
        .operation("LoadInterstitial", &A::LoadInterstitial)
        .operation("Interstitial_OnAdClosed", &A::Interstitial_OnAdClosed)
        .operation("watchRewardVideo", &A::watchRewardVideo)
        .operation("watchSkipLevelRewardVideo", &A::watchSkipLevelRewardVideo)
        .operation("watchContinueRewardedVideo", &A::watchContinueRewardedVideo)
        .operation("HandleRewardBasedVideoClosed", &A::HandleRewardBasedVideoClosed)
        .operation("RewardedTest", &A::RewardedTest);
  });
  // The round's state machine reads hideSkipRewardBtn and continueReward to choose what a finished
  // reward does, and rewardLoaded to decide whether to offer one.
  registerStatics("AdScript", [](StaticBuilder& s) {
    s.field("rewardLoaded", &AdScript::rewardLoaded)
        .field("isAdloaded", &AdScript::isAdloaded)
        .field("hideSkipRewardBtn", &AdScript::hideSkipRewardBtn)
        .field("continueReward", &AdScript::continueReward)
        .field("gm", &AdScript::gm)
        .field("stroreId", &AdScript::stroreId)
        .field("video_ad", &AdScript::video_ad)
        .field("rewarded_Video", &AdScript::rewarded_Video);
  });
  registerType<PopUpManager>("PopUpManager", [](TypeBuilder<PopUpManager>& t) {
    using P = PopUpManager;
    // These are the per-object members. The round itself works with the similarly named statics
    // registered at the end of this function, such as `skipbtn` beside `skipButton`.
    t.field("skipButton", &P::skipButton)
        .field("watchVideoPopUp", &P::watchVideoPopUp)
        .field("continueVideoPopUp", &P::continueVideoPopUp)
        .field("skipActive", &P::skipActive)
        .field("continuePopActive", &P::continuePopActive);
    t.operation("skipBtnClick", &P::skipBtnClick)
        .operation("closePopUp", &P::closePopUp)
        .operation("watchRewardVideo", &P::watchRewardVideo)
        .operation("watchContinueRewardVideo", &P::watchContinueRewardVideo)
        .operation("closeContinuePopUp", &P::closeContinuePopUp);
  });
  registerType<AdScriptEnter>("AdScriptEnter", [](TypeBuilder<AdScriptEnter>& t) {
    t.field("isLoaded", &AdScriptEnter::isLoaded);
    t.operation("showInterstitialAd", &AdScriptEnter::showInterstitialAd);
  });
  // Shared by all AdScriptEnter objects, unlike `isLoaded` above, which each object holds for
  // itself.
  registerStatics("AdScriptEnter", [](StaticBuilder& s) {
    s.field("hasShownAdOneTime", &AdScriptEnter::hasShownAdOneTime)
        .field("rewardLoaded", &AdScriptEnter::rewardLoaded)
        .field("UIComponents", &AdScriptEnter::UIComponents);
  });
  registerType<PopUpActions>("PopUpActions", [](TypeBuilder<PopUpActions>& t) {
    using P = PopUpActions;
    // Operations only, no fields: the first five carry the same names as those of PopUpManager and
    // the last two the same as those of ProPopUpMngr, so the class name tells them apart.
    t.operation("skipBtnClick", &P::skipBtnClick)
        .operation("closePopUp", &P::closePopUp)
        .operation("watchRewardVideo", &P::watchRewardVideo)
        .operation("watchContinueRewardVideo", &P::watchContinueRewardVideo)
        .operation("closeContinuePopUp", &P::closeContinuePopUp)
        .operation("showProPopupPanel", &P::showProPopupPanel)
        .operation("hideProPopupPanel", &P::hideProPopupPanel);
  });
  registerType<ProPopUpMngr>("ProPopUpMngr", [](TypeBuilder<ProPopUpMngr>& t) {
    t.field("proPopupObj", &ProPopUpMngr::proPopupObj).field("proBtnObj", &ProPopUpMngr::proBtnObj);
    t.operation("showProPopupPanel", &ProPopUpMngr::showProPopupPanel)
        .operation("hideProPopupPanel", &ProPopUpMngr::hideProPopupPanel);
  });
  // `proBtn` and `proPopup` are statics with names of their own beside the per-object `proBtnObj`
  // and `proPopupObj`.
  registerStatics("ProPopUpMngr", [](StaticBuilder& s) {
    s.field("proBtn", &ProPopUpMngr::proBtn)
        .field("proPopup", &ProPopUpMngr::proPopup)
        .field("gm", &ProPopUpMngr::gm);
  });
  // GameManager shows and hides the popups through these three handles, without looking up a
  // PopUpManager object.
  registerStatics("PopUpManager", [](StaticBuilder& s) {
    s.field("skipbtn", &PopUpManager::skipbtn)
        .field("watchVideoPup", &PopUpManager::watchVideoPup)
        .field("continueVideoPup", &PopUpManager::continueVideoPup);
  });
}

}  // namespace vt::sling
