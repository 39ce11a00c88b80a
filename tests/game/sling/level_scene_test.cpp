// The level scenes built from the level files: the forest music. (Each level's own checks are
// in tests/game/levels.)

#include <gtest/gtest.h>

#include "src/core/store_keys.h"
#include "tests/game/sling/sling_fixture.h"

namespace vt::sling::testing {
namespace {

class LevelScene : public SlingTest {};

TEST_F(LevelScene, ForestLevelsPlayTheForestMusicWhileSoundIsOn) {
  ASSERT_TRUE(engine.scenes().loadScene("LEVEL3"));
  tick(2);
  EXPECT_TRUE(bank.isPlaying("Nmusic"));
  EXPECT_EQ(bank.count("Nmusic"), 1) << "started once, not every frame";
  store_keys::slingSound.write(0);
  tick();
  EXPECT_FALSE(bank.isPlaying("Nmusic"));
}

}  // namespace
}  // namespace vt::sling::testing
