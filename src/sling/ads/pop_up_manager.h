#pragma once
// The slingshot level's "skip level" button with its video popup, and the "continue" popup
// of the next-level button. The popups are made from templates under this object.

#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"

namespace vt::sling {

class PopUpManager : public Component {
 public:
  PrefabRef skipButton, watchVideoPopUp, continueVideoPopUp;
  bool skipActive = false;         // the skip offer is made
  bool continuePopActive = false;  // the continue popup is shown

  static inline ObjectRef skipbtn;
  static inline ObjectRef watchVideoPup;
  static inline ObjectRef continueVideoPup;

  void Start() override;
  void Update() override;

  void skipBtnClick();
  void closePopUp();
  void watchRewardVideo();
  void watchContinueRewardVideo();
  void closeContinuePopUp();

 private:
  ObjectRef make(const PrefabRef& prefab, bool shown);
};

// On a popup made from a template: its buttons call these, which go to the level's popup
// manager (a template cannot name an object outside itself).
class PopUpActions : public Component {
 public:
  void skipBtnClick();
  void closePopUp();
  void watchRewardVideo();
  void watchContinueRewardVideo();
  void closeContinuePopUp();
  void showProPopupPanel();
  void hideProPopupPanel();

 private:
  PopUpManager* manager() const;
};

}  // namespace vt::sling
