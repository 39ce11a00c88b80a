#pragma once
// The "PRO" button of a slingshot level: offered on the result panels while the paid edition
// may be promoted (`useIAP`) and the network is reachable; it opens the PRO popup.

#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"

namespace vt::sling {

class GameManager;

class ProPopUpMngr : public Component {
 public:
  PrefabRef proPopupObj, proBtnObj;
  static inline ObjectRef proBtn, proPopup;
  static inline Ref<GameManager> gm;

  void Start() override;
  void Update() override;
  void showProPopupPanel();
  void hideProPopupPanel();

 private:
  bool loggedOffline_ = false;
};

}  // namespace vt::sling
