/*
 * Derives two HUD numbers from the round's Global counters and pushes them to text objects. Start
 * writes both unconditionally; Update then rewrites only a number that differs from the last one
 * shown.
 */
#include "src/sling/round_counters.h"

#include <string>

#include "engine/core/saturating.h"
#include "src/core/global.h"
#include "src/sling/presentation.h"

namespace vt::sling {

int RoundCounters::ballsLeftNow() {
  // The extra ball joins the count once the round takes it for the slingshot.
  int total =
      Global::rewardUsed ? saturatingAdd(Global::TotalbirdCount, 1) : Global::TotalbirdCount;
  // Held at 0: a total of 3 with 4 already thrown shows 0, not -1.
  return std::max(0, saturatingSub(total, Global::birdCount));
}

int RoundCounters::bottlesNeededNow() {
  return std::max(0, saturatingSub(Global::target, Global::count));
}

void RoundCounters::Start() {
  show(true);
}

void RoundCounters::Update() {
  show(false);
}

void RoundCounters::show(bool always) {
  int balls = ballsLeftNow(), bottles = bottlesNeededNow();
  // Both counts are at least 0, so the initial -1 never matches a real number.
  if (always || balls != shownBalls_) look::setText(ballsLeft.get(), std::to_string(balls));
  if (always || bottles != shownBottles_)
    look::setText(bottlesNeeded.get(), std::to_string(bottles));
  shownBalls_ = balls;
  shownBottles_ = bottles;
}

}  // namespace vt::sling
