#pragma once
// Our own rate popup. show() returns at once and opens the popup only when its conditions
// hold: at least 3 levels won, not in the last 3 days of play since it was last shown (a day
// of play is a calendar day on which show() was asked for), and never again once the player
// rated or refused twice. "Rate" opens the app's store page through the store links; "Later"
// counts as a refusal. Its memory lives in the save store.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace vt {

struct RatePopupTexts {
  std::string title;
  std::string message;
  std::string rate;
  std::string later;
};

class RatePopup {
 public:
  static constexpr int kMinWonLevels = 3;
  static constexpr int kDaysBetween = 3;
  static constexpr int kMaxRefusals = 2;

  // What the game gives: won levels so far, its texts in the current language, the store link.
  static void setWonLevels(std::function<int()> count);
  static void setTexts(std::function<RatePopupTexts()> texts);
  static void setStoreLink(std::string link);

  // Counts today as a day of play and shows the popup when the conditions allow it.
  static void show();
  // Whether show() would open it now (today counted).
  static bool wouldShow();
  static bool isOpen();
  static nlohmann::json dump();

  // The panel's buttons.
  static void rated();
  static void refused();

  // Store keys of its memory.
  static constexpr const char* kPlayDaysKey = "RatePopupPlayDays";
  static constexpr const char* kLastPlayDateKey = "RatePopupLastPlayDate";
  static constexpr const char* kShownOnPlayDayKey = "RatePopupShownOnPlayDay";
  static constexpr const char* kRefusalsKey = "RatePopupRefusals";
  static constexpr const char* kRatedKey = "RatePopupRated";
};

// The popup's panel (prefab "services/RatePopup"), bound to its buttons.
class RatePopupPanel : public Component {
 public:
  Ref<Text> title;
  Ref<Text> message;
  Ref<Text> rateLabel;
  Ref<Text> laterLabel;

  void Rate();
  void Later();

 private:
  friend class RatePopup;
  void close();
  bool answered_ = false;
};

}  // namespace vt
