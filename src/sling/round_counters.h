#pragma once
// The slingshot HUD's two counters: the balls the player still has (the one on the slingshot
// included, and the extra ball once granted) and the bottles still needed to clear the level.
// Each text is written only when its number changes.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling {

class RoundCounters : public Component {
 public:
  ObjectRef ballsLeft;      // a text object
  ObjectRef bottlesNeeded;  // a text object

  static int ballsLeftNow();
  static int bottlesNeededNow();

  void Start() override;
  void Update() override;

 private:
  void show(bool always);
  int shownBalls_ = -1, shownBottles_ = -1;
};

}  // namespace vt::sling
