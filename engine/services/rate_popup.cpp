/*
 * Decides when to ask the player for a rating and opens the panel that asks, remembering days,
 * refusals and the rating in the save store. show() counts the day of play, checks the conditions,
 * instantiates the prefab, fills in its texts and notes the day of showing. The panel's buttons
 * report back through rated() or refused(), whose stored values decide whether a later show()
 * opens anything.
 */
#include "engine/services/rate_popup.h"

#include <algorithm>
#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/services/service_clock.h"
#include "engine/services/store_links.h"
#include "engine/store/store_access.h"
#include "engine/ui/text.h"

namespace vt {

namespace {

struct RatePopupState {
  std::function<int()> wonLevels;
  std::function<RatePopupTexts()> texts;
  std::string storeLink;
  Ref<RatePopupPanel> panel;
};

RatePopupState& ratePopupState() {
  static RatePopupState s;
  return s;
}

// Stored counters are checked where they enter: a negative or absurd value counts as 0.
int storedCount(const char* key) {
  return std::max(0, store().getInt(key, 0));
}

// The date is in local time, so a new day of play starts at local midnight. The text serves only
// to be compared with the stored one.
std::string today() {
  std::time_t t = std::time_t(ServiceClock::now());
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

// The number of the current day of play, counting today in.
int countPlayDay() {
  KeyValueStore& s = store();
  int days = storedCount(RatePopup::kPlayDaysKey);
  std::string date = today();
  // Only a difference matters: more calls on the same date add nothing, while a clock set back to
  // an earlier date counts as a new day.
  if (s.getString(RatePopup::kLastPlayDateKey) != date) {
    days = saturatingAdd(days, 1);
    s.setInt(RatePopup::kPlayDaysKey, days);
    s.setString(RatePopup::kLastPlayDateKey, date);
  }
  return days;
}

bool conditionsHold(int playDay) {
  // Read without storedCount(), so any value other than 0 counts as rated, a negative one too.
  if (store().getInt(RatePopup::kRatedKey, 0) != 0) return false;
  if (storedCount(RatePopup::kRefusalsKey) >= RatePopup::kMaxRefusals) return false;
  int won = 0;
  // Without a callback the count stays 0, below kMinWonLevels, so the popup does not open.
  if (ratePopupState().wonLevels) {
    try {
      won = ratePopupState().wonLevels();
    } catch (const std::exception& e) {
      logError("rate", "counting won levels failed: {}", e.what());
      return false;
    }
  }
  if (won < RatePopup::kMinWonLevels) return false;
  int shownOn = storedCount(RatePopup::kShownOnPlayDayKey);
  // 0 means not shown yet, as the first day of play is number 1. Shown on day 4, it stays away on
  // days 5 and 6 (differences 1 and 2) and may return on day 7.
  return shownOn == 0 || playDay - shownOn >= RatePopup::kDaysBetween;
}

}  // namespace

void RatePopup::setWonLevels(std::function<int()> count) {
  ratePopupState().wonLevels = std::move(count);
}

void RatePopup::setTexts(std::function<RatePopupTexts()> texts) {
  ratePopupState().texts = std::move(texts);
}

void RatePopup::setStoreLink(std::string link) {
  ratePopupState().storeLink = std::move(link);
}

bool RatePopup::isOpen() {
  return ratePopupState().panel.get() != nullptr;
}

// This is more than a query: unless the popup is open, it records today in the store just as
// show() does.
bool RatePopup::wouldShow() {
  return !isOpen() && conditionsHold(countPlayDay());
}

void RatePopup::show() {
  // Counted before the early returns, so the day counts even when no popup opens.
  int playDay = countPlayDay();
  if (isOpen() || !conditionsHold(playDay) || !World::current()) return;
  GameObject* o = instantiate(PrefabRef{"services/RatePopup"});
  if (!o) return;
  auto* panel = o->getComponent<RatePopupPanel>();
  if (!panel) {
    logError("rate", "prefab 'services/RatePopup' has no RatePopupPanel on its root");
    // The instance already exists in the world, so it must be removed or an unusable popup would
    // stay there.
    o->world().destroy(*o);
    return;
  }
  dontDestroyOnLoad(o);
  RatePopupTexts texts;
  if (ratePopupState().texts) texts = ratePopupState().texts();
  // An empty text or an unbound label leaves what the prefab shows, so a game may supply only some
  // of the texts.
  auto put = [](Ref<Text>& ref, const std::string& s) {
    if (Text* t = ref.get(); t && !s.empty()) t->text = s;
  };
  put(panel->title, texts.title);
  put(panel->message, texts.message);
  put(panel->rateLabel, texts.rate);
  put(panel->laterLabel, texts.later);
  ratePopupState().panel = panel;
  // Written only once the panel is open, so a missing prefab does not start the waiting days.
  store().setInt(kShownOnPlayDayKey, playDay);
}

void RatePopup::rated() {
  // Stored before the link is opened, so the player is not asked again even if the store page is
  // refused.
  store().setInt(kRatedKey, 1);
  if (!ratePopupState().storeLink.empty()) StoreLinks::open(ratePopupState().storeLink);
}

void RatePopup::refused() {
  store().setInt(kRefusalsKey, saturatingAdd(storedCount(kRefusalsKey), 1));
}

nlohmann::json RatePopup::dump() {
  return {{"open", isOpen()},
          {"playDays", storedCount(kPlayDaysKey)},
          {"shownOnPlayDay", storedCount(kShownOnPlayDayKey)},
          {"refusals", storedCount(kRefusalsKey)},
          {"rated", store().getInt(kRatedKey, 0) != 0}};
}

void RatePopupPanel::Rate() {
  if (answered_) return;
  answered_ = true;
  RatePopup::rated();
  close();
}

void RatePopupPanel::Later() {
  // One panel gives one answer. Without this check a double press could store two refusals, reach
  // kMaxRefusals and end the popup for good.
  if (answered_) return;
  answered_ = true;
  RatePopup::refused();
  close();
}

void RatePopupPanel::close() {
  if (!gameObject().isDestroyed()) gameObject().world().destroy(gameObject());
}

}  // namespace vt
