#pragma once
// The share, rate and "PRO" buttons of the two games. `VeltraneShareAndRate` (rope game) and
// `ShareAndRate` (slingshot game) differ only in their texts and links, set on construction
// from the outreach settings; scenes may override subject and body.

#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace vt::ads {

class ShareAndRateButtons : public Component {
 public:
  std::string subject;
  std::string body;

  void OnAndroidTextSharingClick();
  // Waits for the end of the frame, then shares subject and body as plain text.
  Co ShareAndroidText();
  void OniOSTextSharingClick() {}
  void RateUs();
  // Sends " PRO " {"PRO": "PLAYSTORE"} whatever useAnalytics says, then opens the store page.
  void ProLink();

 protected:
  virtual std::string ratePackage() const = 0;
  virtual std::string proPackage() const = 0;
};

class VeltraneShareAndRate : public ShareAndRateButtons {
 public:
  VeltraneShareAndRate();

 protected:
  std::string ratePackage() const override;
  std::string proPackage() const override;
};

class ShareAndRate : public ShareAndRateButtons {
 public:
  ShareAndRate();

 protected:
  std::string ratePackage() const override;
  std::string proPackage() const override;
};

}  // namespace vt::ads
