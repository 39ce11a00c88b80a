/*
 * Checks the names and defaults of the saved-value keys, and the copying of configuration values
 * into Global. The key tests share a fixture that swaps an empty in-memory store in before each
 * test and puts the previous one back afterwards, so they start with nothing saved. The
 * configuration test needs no store and works on Global's statics directly.
 */
#include "src/core/store_keys.h"

#include <gtest/gtest.h>

#include "engine/store/store_access.h"
#include "src/core/game_config.h"
#include "src/core/global.h"

namespace vt {
namespace {

class StoreKeys : public ::testing::Test {
 protected:
  // setStore hands back the store it replaces; it is held in previous_ until TearDown returns it.
  void SetUp() override { previous_ = setStore(KeyValueStore::inMemory()); }
  void TearDown() override { setStore(std::move(previous_)); }
  std::unique_ptr<KeyValueStore> previous_;
};

TEST_F(StoreKeys, NamesAndDefaultsOfEveryKey) {
  struct Row {
    IntKey key;
    const char* name;
    int defaultValue;
  };
  // The names are what values are saved under, so changing one would cut off what was saved
  // before. Numbered keys are spelled out: perfectLevel(7) gives "perfectLevel7", levelScore(12)
  // gives "Lv 12".
  const Row table[] = {
      {store_keys::sound, "sound", 0},
      {store_keys::once, "once", 0},
      {store_keys::coins, "coins", 0},
      {store_keys::adsAfter, "ads_after", 0},
      {store_keys::lvlNumber, "lvlnumber", 0},
      {store_keys::myChoosenLvl, "mychoosenlvl", 0},
      {store_keys::levelReached, "levelReached", 1},
      {store_keys::perfectLevel(7), "perfectLevel7", 0},
      {store_keys::levelScore(12), "Lv 12", 0},
      {store_keys::sceneBestScore("AllLevelsNew_Gibbet 2"), "AllLevelsNew_Gibbet 2", 0},
      {store_keys::slingSound, "SOUND", 0},
      {store_keys::slingLevelStars(113), "level113", 0},
      {store_keys::worldLock(1), "worldlock1", 0},
      {store_keys::worldLock(3), "worldlock3", 0},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.key.name, row.name);
    // The key is absent and still reads its default, so levelReached gives 1 with nothing saved.
    EXPECT_FALSE(row.key.exists());
    EXPECT_EQ(row.key.read(), row.defaultValue);
  }
  EXPECT_EQ(store_keys::rated.name, "RATED");
  EXPECT_FALSE(store_keys::rated.exists());
}

TEST_F(StoreKeys, RopeAndSlingshotSoundAreSeparateKeys) {
  // The two names differ in case as well, "sound" and "SOUND"; opposite values show that neither
  // write lands on the other.
  store_keys::sound.write(0);
  store_keys::slingSound.write(1);
  EXPECT_EQ(store_keys::sound.read(), 0);
  EXPECT_EQ(store_keys::slingSound.read(), 1);
}

TEST_F(StoreKeys, LevelStarsDefaultsToHundredZeros) {
  std::vector<int> stars = store_keys::levelStars.read();
  ASSERT_EQ(stars.size(), 100u);
  for (int s : stars) EXPECT_EQ(s, 0);
  stars[5] = 3;
  store_keys::levelStars.write(stars);
  EXPECT_EQ(store_keys::levelStars.read()[5], 3);
}

TEST(GameConfig, CopiesTunableValuesIntoGlobalOnly) {
  GameConfig config{.adGap1 = 10,
                    .adGap2 = 20,
                    .adGap3 = 30,
                    .adGap4 = 40,
                    .const1 = 12.5f,
                    .retryCount1 = 5,
                    .retryCount2 = 6,
                    .retryCount3 = 7,
                    .retryCount4 = 8,
                    .backFillAds = false,
                    .useAnalytics = true,
                    .useIAP = false,
                    .bannerLevel = 9,
                    .backFillAdGap = 70,
                    .backFillAdGapToContinue = 200};
  // Set by hand so the last check does not depend on what an earlier test left here.
  Global::AdInterval = 120;
  config.applyToGlobal();
  EXPECT_FLOAT_EQ(Global::AdGap1, 10);
  EXPECT_FLOAT_EQ(Global::AdGap4, 40);
  EXPECT_FLOAT_EQ(Global::const1, 12.5f);
  EXPECT_EQ(Global::retryCount3, 7);
  EXPECT_FALSE(Global::backFillAds);
  EXPECT_TRUE(Global::useAnalytics);
  EXPECT_FALSE(Global::useIAP);
  EXPECT_EQ(Global::bannerLevel, 9);
  EXPECT_FLOAT_EQ(Global::backFillAdGap, 70);
  EXPECT_FLOAT_EQ(Global::backFillAdGapToContinue, 200);
  EXPECT_TRUE(Global::loadedFromServer);
  EXPECT_FLOAT_EQ(Global::AdInterval, 120);  // not tunable
}

}  // namespace
}  // namespace vt
