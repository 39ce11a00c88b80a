// The rope level scenes hang their victims still. (Each level's own checks are in
// tests/game/levels.)

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tools/rope_solver/level_runner.h"

namespace vt::rope::test {
namespace {

using solver::LevelRunner;

TEST(LevelScenes, VictimsHangStillUntilTheirRopeIsCut) {
  LevelRunner run(10);
  auto bodyPositions = [&] {
    std::vector<Vec3> out;
    for (GameObject* o : run.engine().world().findGameObjectsWithTag("Girl"))
      out.push_back(o->transform().position());
    return out;
  };
  std::vector<Vec3> before = bodyPositions();
  ASSERT_EQ(before.size(), 2u);  // level 10: a girl, a man and a dog
  run.finish(3.0f);
  std::vector<Vec3> after = bodyPositions();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(distance(before[i], after[i]), 0.05f) << i;
  EXPECT_FALSE(run.outcome().failed);
}

}  // namespace
}  // namespace vt::rope::test
