// The shared records start with fixed values; this program must not change them before the
// table is checked.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"
#include "src/core/register_types.h"

namespace vt {
namespace {

// Writes an object reference as null, so a field can be turned into JSON without a scene that
// gives objects ids.
class NoRefs final : public WriteContext {
 public:
  nlohmann::json objectRef(const GameObject*) override { return nullptr; }
};

// One expected value. It is held as JSON so that a single table can mix booleans, numbers, strings
// and empty lists.
struct Initial {
  const char* cls;
  const char* field;
  nlohmann::json value;
};

TEST(SharedRecords, StartWithTheirInitialValues) {
  // Must come before the lookups below: they find classes by name in the registry, and an
  // unregistered class comes back null.
  registerCoreGameTypes();
  const Initial table[] = {
      {"GlobalValue", "isSound", true},
      {"GlobalValue", "isMusic", true},
      {"GlobalValue", "Gibbets_CurrentLevel", 0},
      {"GlobalValue", "levelReached", "levelReached"},
      {"GlobalValue", "perfectLevel", "perfectLevel"},
      {"GlobalValue", "totalStarGot", 0},
      {"GlobalValue", "totalScoreGot", 0},
      {"Global", "count", 0},
      {"Global", "birdCount", 0},
      {"Global", "TotalbirdCount", 0},
      {"Global", "target", 0},
      {"Global", "currentLevel", 0},
      {"Global", "isSkipActive", false},
      {"Global", "isContinuePopActive", false},
      {"Global", "isRewardVidAvail", false},
      {"Global", "botList", nlohmann::json::array()},
      {"Global", "brokenBotList", nlohmann::json::array()},
      {"Global", "world", "N"},
      {"Global", "fromLevelSelection", false},
      {"Global", "lastAdDisplayTime", 0.0},
      {"Global", "rewardUsed", false},
      {"Global", "tutorialDisplaye", false},
      {"Global", "exitLevel", 1},
      {"Global", "retryCount", 0},
      {"Global", "isBottleCollission", false},
      {"Global", "retryCount1", 3},
      {"Global", "retryCount2", 3},
      {"Global", "retryCount3", 2},
      {"Global", "retryCount4", 2},
      {"Global", "noOfTries", 0},
      {"Global", "bannerLevel", 3},
      {"Global", "AdInterval", 120.0},
      {"Global", "AdGap1", 60.0},
      {"Global", "AdGap2", 55.0},
      {"Global", "AdGap3", 50.0},
      {"Global", "AdGap4", 50.0},
      {"Global", "backFillAdGap", 60.0},
      {"Global", "backFillAdGapToContinue", 180.0},
      {"Global", "const1", 30.0},
      {"Global", "backFillAds", true},
      {"Global", "useAnalytics", false},
      {"Global", "useIAP", true},
      {"Global", "loadedFromServer", false},
      {"Global", "isLaunchAdDisplayed", false},
      {"GameVariables", "MinVelocity", 0.09},
      {"GameVariables", "BirdColliderRadiusNormal", 0.86},
      {"GameVariables", "BirdColliderRadiusBig", 4.5},
      {"GameVariables", "BirdColliderRadiusZero", 0.0},
  };
  NoRefs writer;
  for (const Initial& row : table) {
    // The checks below are shared by all rows, so the trace adds the row's name, such as
    // "Global.AdGap1", to a failure.
    SCOPED_TRACE(std::string(row.cls) + "." + row.field);
    const StaticClassInfo* info = TypeRegistry::instance().findStatics(row.cls);
    // A null here or for the field ends the test before it is dereferenced, while a wrong value is
    // reported and the loop goes on to the next row.
    ASSERT_NE(info, nullptr);
    const StaticFieldInfo* field = info->findField(row.field);
    ASSERT_NE(field, nullptr);
    // JSON equality has no tolerance: a row such as 0.09 must equal exactly the number the field
    // writes.
    EXPECT_EQ(field->write(writer), row.value);
  }
  // Every registered field is in the table, so a new field cannot go unchecked.
  size_t registered = 0;
  // Each class named here has rows above that passed the null check, so the result can be
  // dereferenced. A class added to the table must be added here too, or the totals differ.
  for (const char* cls : {"GlobalValue", "Global", "GameVariables"})
    registered += TypeRegistry::instance().findStatics(cls)->fields.size();
  // The sum must equal the row count, 7 + 37 + 4 = 48. List each field once, because a repeated
  // row would make up for a missing one.
  EXPECT_EQ(registered, std::size(table));
}

}  // namespace
}  // namespace vt
