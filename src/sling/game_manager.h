#pragma once
// The slingshot round of one level scene: collects the balls, bottles and bricks, brings
// each ball to the slingshot, ends each throw, decides cleared / failed / next ball, saves the
// stars, opens the panels and the extra-ball offer, keeps the world's music running and sends
// the level's analytics. One per level scene; the round's state is process-wide.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/sling/game_states.h"
#include "src/sling/panel_stars.h"

namespace vt::sling {

class CameraFollow;
class SlingShot;

class GameManager : public Component {
 public:
  // Scene references and values, in the order the scenes list them.
  Ref<CameraFollow> cameraFollow;
  bool isReward = false;
  int currentBirdIndex = 0;
  ObjectRef gameOverPanel, gameFailed, rewardCanvas, blackBg;
  static inline ObjectRef blackBg2;
  ObjectRef levelup, menu, retry, failRetry, failMenu;
  Ref<SlingShot> slingShot;
  int target = 0;
  int currentLevel = 0;
  static inline GameState gameState = GameState::Start;
  std::vector<ObjectRef> bricks, birds, pigs;
  ObjectRef star1, star2, star3, star0;
  ObjectRef pauseBtn, replayBtn;
  ObjectRef tutorAnim, tutorOkBtn, blurBG;
  ObjectRef rewardBall;
  ObjectRef txt, levelNo, levelNoFail, skipLevelText, gameFailedMsg;
  static inline ObjectRef levelup2, menu2, retry2, txt2, gameFailedMsg2, gameFailed2;
  std::vector<ObjectRef> stars;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  std::string getSkipLevelText() const;
  std::vector<GameObject*> FindObsWithTag(const std::string& tag) const;
  static bool CompareObNames(const GameObject& x, const GameObject& y);
  void AnimateBirdToSlingshot();
  void enableSling();
  bool BricksBirdsPigsStoppedMoving() const;
  bool AllPigsAreDestroyed() const;
  void AnimateCameraToStartPosition();
  void checkBottleCollision();
  void SlingShotBirdThrown();
  void checkResult();
  std::string getLevelClearedText() const;
  std::string forestWorldCompletedText() const;
  std::string desertWorldCompletedText() const;
  std::string snowWorldCompletedText() const;
  std::string getLevelFailedText() const;
  std::string getRewardText() const;
  void skipRewardVideo();
  void ShowStars(int count);

  // The scene's round (the newest one); null between levels.
  static GameManager* current();

 private:
  std::vector<StarPlacement> starPlacements_;
  void frameStep();
  void stepState();
  void updateMusic();
  void setBandsVisible(bool visible);
  void disableSlingshot();
  GameObject* ballInPlay() const;
  void cameraReturned();
  bool offerConditionsHold() const;
  void makeOffer();
  void showFailure();
  float cameraTweenSeconds() const;
  bool subscribed_ = false;
};

}  // namespace vt::sling
