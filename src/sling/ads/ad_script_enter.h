#pragma once
// The entry interstitial of the slingshot menus: once, 6 s after the scene opens, unless one
// was already shown.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling {

class AdScriptEnter : public Component {
 public:
  bool isLoaded = false;
  static inline bool hasShownAdOneTime = false;
  static inline bool rewardLoaded = false;
  static inline ObjectRef UIComponents;

  static constexpr float kDelaySeconds = 6;

  void Start() override;
  void showInterstitialAd();
};

}  // namespace vt::sling
