// The level-object prefabs and the demo scenes built from them: every prefab builds, every
// demo scene opens, and a shot at a helper bow or a crate plays out as in a level.

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/physics/rigidbody2d.h"
#include "src/rope/arrow.h"
#include "src/rope/level_objects/contraptions.h"
#include "src/rope/level_objects/explosives.h"
#include "src/rope/level_objects/helper_bows.h"
#include "tests/game/rope/level_objects_fixture.h"

namespace vt::rope::test {
namespace {

// Runs the shipped rope prefabs and demo scenes instead of the small test templates. A test opens
// a scene by name, looks objects up by their path under the level object, then shoots or just lets
// time pass and checks what became of them. The paths and names are those stored in the scene and
// prefab data, so renaming an object there breaks the lookups here.
class LevelObjectScenes : public LevelObjectsTest {
 protected:
  void open(const std::string& scene) {
    // A failed load ends open() alone; the test that called it goes on and may then dereference a
    // null lookup.
    ASSERT_TRUE(engine.scenes().loadScene(scene)) << engine.scenes().lastError();
    frames(2);
  }
  GameObject* at(const std::string& path) { return world().findPath(path, true); }
};

TEST_F(LevelObjectScenes, EveryPrefabBuildsAndEveryDemoSceneOpens) {
  std::filesystem::path dir = std::filesystem::path(VT_TEST_ASSET_DIR) / "prefabs" / "rope";
  int built = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = "rope/" + entry.path().stem().string();
    EXPECT_NE(instantiate(PrefabRef{name}), nullptr) << name;
    ++built;
  }
  // A lower bound, so that new prefabs need no change here while an almost empty directory cannot
  // pass unnoticed.
  EXPECT_GE(built, 18);
  frames();
  for (const char* scene : {"Demo Helper Bows", "Demo Contraptions", "Demo Reactive Objects"}) {
    SCOPED_TRACE(scene);
    open(scene);
    EXPECT_EQ(engine.scenes().activeSceneName(), scene);
  }
}

TEST_F(LevelObjectScenes, AStraightShotIsTakenOverByTheSpinningHelper) {
  open("Demo Helper Bows");
  Ref<GameObject> helperObject = at("Lvl1/Spinning helper");
  ASSERT_TRUE(helperObject);
  auto* bowManager = at("Lvl1/Bow")->getComponent<BowManager>();
  Ref<GameObject> shot = bowManager->arrow;
  ASSERT_TRUE(shot);
  dragAndRelease({0.7f, 0.5f}, {0.5f, 0.5f});
  seconds(0.4);
  EXPECT_FALSE(helperObject);
  EXPECT_FALSE(shot->activeSelf());
  int helperArrows = 0;
  // The name tells the helper's arrow from the player's, which is an Arrow too.
  for (Arrow* a : world().findObjectsOfType<Arrow>())
    if (a->isFiring && a->gameObject().name() == "HelperArrow(Clone)") ++helperArrows;
  EXPECT_EQ(helperArrows, 1);
  // The spawner placed its helper by the row every other level uses.
  GameObject* spawned = nullptr;
  for (GameObject* o : world().allObjects(false))
    if (o->name() == "ArrowHelper(Clone)") spawned = o;
  ASSERT_NE(spawned, nullptr);
  // The same row that level 7 gets in the spawner tests, reached here through a scene at level 1.
  EXPECT_NEAR(distance(spawned->transform().position(), Vec3(-0.09f, 0.94f, 0.1601f)), 0, 1e-4);
  EXPECT_EQ(spawned->transform().parent()->gameObject().name(), "Lvl1");
}

TEST_F(LevelObjectScenes, AShotAtTheCrateBlowsItUpAndThrowsTheBoxesAside) {
  open("Demo Reactive Objects");
  Ref<GameObject> crate = at("Lvl1/Crate");
  ASSERT_TRUE(crate);
  GameObject* box = at("Lvl1/Box 1");
  Vec3 boxWas = box->transform().position();
  // The release point is 0.035 off in y, which tilts the shot slightly instead of sending it out
  // level.
  dragAndRelease({0.7f, 0.5f}, {0.5f, 0.535f});
  seconds(0.5);
  EXPECT_FALSE(crate);
  // Measured in any direction, as the blast may push the box either way. The box is held by a
  // plain pointer and so has to survive the explosion, unlike the crate.
  EXPECT_GT(distance(box->transform().position(), boxWas), 0.3f);
}

TEST_F(LevelObjectScenes, ContraptionsRunOnTheirTimetables) {
  open("Demo Contraptions");
  auto* drop = at("Lvl28/Box drop")->getComponent<boxFall>();
  auto* wheel = at("Lvl28/Wheel")->getComponent<RotateWheel>();
  bool forward = false, back = false;
  // Samples the direction every frame, since a look at the end would show one direction and miss
  // the reversal.
  for (int i = 0; i < 600; ++i) {  // 10 s
    frames();
    (wheel->reverse ? back : forward) = true;
  }
  EXPECT_TRUE(forward && back) << "the wheel turns back at level 28's limits";
  // Gravity scale 1 marks a box that has been let go and 0 one still held, so two boxes are
  // released within the ten seconds and the third is not.
  EXPECT_EQ(drop->box1->getComponent<Rigidbody2D>()->gravityScale(), 1);
  EXPECT_EQ(drop->box2->getComponent<Rigidbody2D>()->gravityScale(), 1);
  EXPECT_EQ(drop->box3->getComponent<Rigidbody2D>()->gravityScale(), 0);
}

}  // namespace
}  // namespace vt::rope::test
