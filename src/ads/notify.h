#pragma once
// The reminder: every time the app goes to the background or comes back, every pending
// notification is withdrawn; going to the background then schedules one reminder two hours
// later. So at most one is pending, and it only shows if the player stays away that long.

#include <string>

#include "engine/core/component.h"

namespace vt::ads {

class Notify : public Component {
 public:
  static constexpr double kReminderDelaySeconds = 120 * 60;

  std::string title = "\U0001F3F9 Let's Play! \U0001F3F9";
  std::string content = "Toppleby";

  void OnApplicationPause(bool paused) override;
};

}  // namespace vt::ads
