/*
 * Counts a promotional card down in unscaled time and ends it by timeout, by its close button or
 * by destruction from outside. All three go through end(), where ended_ lets only the first one
 * pass, so that one decides what onEnd is told.
 */
#include "engine/services/house_ad_card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/store_links.h"
#include "engine/services/url_opener.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vt {

float HouseAdCard::remaining() const {
  return std::max(0.0f, seconds - elapsed_);
}

void HouseAdCard::Close() {
  end(false);
}

void HouseAdCard::Act() {
  if (actionLink.empty()) return;
  if (StoreLinks::packageOf(actionLink))
    StoreLinks::open(actionLink);
  else
    openUrl(actionLink);
}

void HouseAdCard::Update() {
  if (ended_) return;
  elapsed_ += Time::unscaledDeltaTime();
  refresh();
  if (elapsed_ >= seconds) end(true);
}

void HouseAdCard::refresh() {
  // Rounded up, so 4.2 s left reads "5" and "0" appears only when the time is over.
  if (Text* t = countdown.get()) t->text = std::to_string(int(std::ceil(remaining())));
  if (Image* p = progress.get()) p->fillAmount = seconds > 0 ? remaining() / seconds : 0;
}

void HouseAdCard::end(bool watchedToEnd) {
  if (ended_) return;
  ended_ = true;
  auto done = std::move(onEnd);
  onEnd = nullptr;
  // ended_ is already set, so an OnDestroy that follows from this call does nothing more.
  if (!gameObject().isDestroyed()) gameObject().world().destroy(gameObject());
  if (done) done(watchedToEnd);
}

void HouseAdCard::OnDestroy() {
  end(false);
}

}  // namespace vt
