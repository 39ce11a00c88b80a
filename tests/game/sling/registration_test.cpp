// The driver reaches the round's classes, fields and statics under the game's names.

#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "src/sling/register_types.h"
#include "src/text/register_types.h"

namespace vt::sling {
namespace {

TEST(SlingRegistration, TypesFieldsAndOperationsUseTheGameNames) {
  registerSlingTypes();
  // Registering twice must leave a single set of entries; the count of gameState fields at the end
  // of the test checks this.
  registerSlingTypes();
  struct Case {
    const char* type;
    const char* field;
    // Null where a type is checked by its field alone; the operation lookup below is then skipped.
    const char* operation;
  };
  for (Case c :
       {Case{"GameManager", "currentBirdIndex", "checkResult"},
        Case{"SlingShot", "anyWhereDragEnabled", "ThrowBird"},
        Case{"Bird", "birdState", "destroyball"}, Case{"BirdAnimations", "anims", "PlayAnimations"},
        Case{"Pig", "bottleSoundCount", "explodebottle"}, Case{"Brick", "health", nullptr},
        Case{"BrickBreak", "_explodable", "explodebottle"},
        Case{"BreakBrick", "_explodable", "explodebottle"},
        Case{"IgnoreCollisions", "ignoreLayer", nullptr},
        Case{"CameraFollow", "maxCameraX", nullptr}, Case{"Reset", "slingShot", "DefaultZoom"},
        Case{"ZoomInOut", "birdState", nullptr}, Case{"NoZoomMove", "posOrg", nullptr},
        Case{"ParallaxScroll", "parallaxFactor", nullptr},
        Case{"CameraMove", "dragSpeed", nullptr}}) {
    const TypeInfo* t = TypeRegistry::instance().find(c.type);
    // Stops the test when a type is missing, because the lookups below go through t.
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_NE(t->findField(c.field), nullptr) << c.type << "." << c.field;
    if (c.operation) {
      EXPECT_NE(t->findOperation(c.operation), nullptr) << c.operation;
    }
  }
  ASSERT_NE(TypeRegistry::instance().find("Destroyer"), nullptr);
  struct Static {
    const char* cls;
    const char* field;
  };
  // Statics come from findStatics, a separate lookup from the find used for types. GameManager
  // answers to both: its currentBirdIndex is found on the type, its gameState among the statics.
  for (Static s : {Static{"GameManager", "gameState"}, Static{"GameManager", "txt2"},
                   Static{"Pig", "gameMngr"}, Static{"AdScript", "rewardLoaded"},
                   Static{"PopUpManager", "continueVideoPup"}}) {
    const StaticClassInfo* info = TypeRegistry::instance().findStatics(s.cls);
    ASSERT_NE(info, nullptr) << s.cls;
    EXPECT_NE(info->findField(s.field), nullptr) << s.cls << "." << s.field;
  }
  // The text operations registered by the text layer stay.
  const StaticClassInfo* gm = TypeRegistry::instance().findStatics("GameManager");
  EXPECT_FALSE(gm->operations.empty());
  int gameStateFields = 0;
  // Each match adds 1, so a second registration that appended the field again would give 2 here.
  for (const auto& f : gm->fields) gameStateFields += f.name == "gameState";
  EXPECT_EQ(gameStateFields, 1);
}

}  // namespace
}  // namespace vt::sling
