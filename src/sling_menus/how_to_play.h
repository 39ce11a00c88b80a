#pragma once
// The slingshot game's how-to-play scene ("Tutorial Scene"): a few picture pages turned with
// next and back, and the way back to the world menu.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling_menus {

class HowToPlayPages : public Component {
 public:
  std::vector<ObjectRef> pages;
  ObjectRef title, hint;  // labels filled in the device language
  int page = 0;

  void Start() override;
  void Update() override;  // the back key leaves for the world menu
  void nextPage();
  void previousPage();
  void GoToMenu();

 private:
  void show();
};

}  // namespace vt::sling_menus

namespace vt::sling_menus {

// An entry of the all-levels scene: when the level handler shows it, it opens its level's
// own scene.
class LevelHandOver : public Component {
 public:
  std::string sceneName;
  void Start() override;
};

}  // namespace vt::sling_menus
