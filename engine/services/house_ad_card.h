#pragma once
// The card of a house interstitial or rewarded video: a full-screen dim with a panel, the
// promoted picture and title, an action button and a close button that works at once. It runs
// on real time (game time is stopped while it shows). An interstitial ends by itself after
// `seconds`; a rewarded card counts down from `seconds` and, when the count reaches 0, ends
// as watched to the end. Closing early ends it as not watched. However it ends (also when
// destroyed from outside) `onEnd` runs exactly once.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vt {

class HouseAdCard : public Component {
 public:
  float seconds = 5;
  bool rewarded = false;
  Ref<Text> countdown;  // whole seconds left (rewarded cards)
  Ref<Image> progress;  // a fill that empties as the time runs out
  Ref<Image> art;
  Ref<Text> title;

  void Close();  // the close button
  void Act();    // the action button: opens the promoted link; the card stays

  // Set by the backend when it opens the card.
  std::function<void(bool watchedToEnd)> onEnd;
  std::string actionLink;

  float elapsed() const { return elapsed_; }
  float remaining() const;
  void Update() override;
  void OnDestroy() override;

 private:
  void end(bool watchedToEnd);
  void refresh();
  float elapsed_ = 0;
  bool ended_ = false;
};

}  // namespace vt
