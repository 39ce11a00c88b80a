#pragma once
// The states of the slingshot round, of one ball and of the slingshot. Scene files and the
// driver see them as integers.

namespace vt::sling {

enum class GameState {
  Start = 0,
  BirdMovingToSlingshot = 1,
  Playing = 2,
  Won = 3,
  Lost = 4,
  RewardedBall = 5,
  Rewared_Video_Started = 6,
  Rewared_Video_InCompleted = 7,
};

enum class BirdState { BeforeThrown = 0, Thrown = 1 };

enum class SlingshotState { Idle = 0, UserPulling = 1, BirdFlying = 2 };

}  // namespace vt::sling
