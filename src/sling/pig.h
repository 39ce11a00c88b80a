#pragma once
// A target bottle: counts once towards the level's goal on its first ground contact (the one
// that completes the goal opens the cleared panel and saves the stars), shatters 0.5 s later,
// clinks against other bottles after the first 2 s (at most four times) and fails the level
// when it falls into water.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/sling/panel_stars.h"

namespace vt {
class SpriteShatter;
}

namespace vt::sling {

class GameManager;

class Pig : public Component {
 public:
  static constexpr int kMaxClinks = 4;

  ObjectRef audioSource;  // the object with the bottle's own audio source (itself by default)
  ObjectRef gameOverPanel;
  ObjectRef pauseBtn, replayBtn;
  static inline Ref<GameManager> gameMngr;
  ObjectRef star0;
  std::string broke;  // landing clip name
  Ref<SpriteShatter> _explodable;
  int bottleSoundCount = 10;
  std::vector<ObjectRef> stars;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;

  void startSound();
  void explodebottle();
  std::string getLevelFailedText() const;
  std::string getLevelClearedText() const;
  std::string forestWorldCompletedText() const;
  std::string desertWorldCompletedText() const;
  std::string snowWorldCompletedText() const;
  void ShowStars(int count);
  void PlayStarSound();

 private:
  std::vector<StarPlacement> starPlacements_;
  void onGroundContact();
  void clearLevel(bool soundWasOn);
  void enterWater();
};

}  // namespace vt::sling
