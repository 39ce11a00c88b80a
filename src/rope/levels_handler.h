#pragma once
// Level sequencing. The rope game's levels are objects side by side in three level scenes
// with one shown at a time; LevelsHandler_Gibbet knows the global level number, shows its
// object, moves on within the scene and hands over to the next scene at 31, 61 and 91.
// LevelsHandler is the slingshot game's simpler twin.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace vt::rope {

class LevelsHandler_Gibbet : public Component {
 public:
  static inline int level = 1;            // global across the three scenes, 1-based
  static constexpr int kLevelCount = 90;  // levels 1-90, thirty per scene
  static inline Ref<LevelsHandler_Gibbet> Instance;

  std::vector<ObjectRef> levels;  // entry i holds level i + 1
  ObjectRef lvlnumber;
  ObjectRef levelNamewin;
  std::string scenenamefor;

  // The opening step. It runs at Start rather than when the object is created, because the
  // engine names the new scene active only after its objects have woken.
  void Start() override;
  void Update() override;

  static void NextLevel();
  Co showNextWithDelay();
  void ShowNextLevel();
  void ShowLevel();

  // The loading screen that opens the scene holding `level` (31, 61 or 91 on a hand-over),
  // and the level scene it leads to.
  static std::string loadingScreenFor(int level);
  static std::string levelSceneFor(int level);

 private:
  void activateOnly(int index);
  void setEntryActive(int index, bool active);
};

class LevelsHandler : public Component {
 public:
  static inline int level = 1;
  std::vector<ObjectRef> levels;
  void Awake() override;
};

}  // namespace vt::rope
