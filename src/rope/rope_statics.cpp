/*
 * Puts the rope game's shared statics back to their starting values, so that the next engine in
 * the process does not see handles, flags or levels left by the previous one.
 */
#include "src/rope/rope_statics.h"

#include "src/core/global_value.h"
#include "src/rope/ads/reward_ads.h"
#include "src/rope/bow_manager.h"
#include "src/rope/gad_script.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/menu/level_choose.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/ui_manager.h"

namespace vt::rope {

void resetRopeStatics() {
  gibbet::GameManager::instance = nullptr;
  gibbet::GameManager::immediateNext = false;
  // Both handlers count levels from 1, so zeroing them would not restore the start.
  LevelsHandler_Gibbet::level = 1;
  LevelsHandler_Gibbet::Instance = nullptr;
  LevelsHandler::level = 1;
  BowManager::Angel = {};
  BowManager::Angle = 0;
  BowManager::Force = 0;
  GAdScript::RewardLoaded = false;
  GAdScript::GiveReward = false;
  GAdScript::gm = nullptr;
  GAdScript::UIMngr = nullptr;
  GAdScript::instance = nullptr;
  GRewardPopUp::RewardPopupObj = nullptr;
  AdScriptExit::ExitPanelStatic = nullptr;
  AdScriptExit::ExitButtonStatic = nullptr;
  AdScriptExit::isExitClick_G = false;
  // Leaves no entries, so an index by level number is out of range until the list is refilled.
  LevelChoose::starsData.clear();
  UIManager::instiance = nullptr;
  UIManager::GameSuccessStatic = nullptr;
  UIManager::GameFailStatic = nullptr;
  GibbetGameScript::isGameOver = false;
  GibbetGameScript::isReplay = false;
  GlobalValue::Gibbets_CurrentLevel = 0;
  SoundRecord::played.clear();
}

}  // namespace vt::rope
