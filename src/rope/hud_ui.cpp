/*
 * Keeps the level name, arrow count and shot readout in step with the game by polling. Each frame
 * Update takes a snapshot of the values and their text objects, compares it with the last one
 * shown, and rewrites only the texts whose inputs changed.
 */
#include "src/rope/hud_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <iterator>

#include "engine/core/world.h"
#include "src/rope/bow_manager.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"

namespace vt::rope {

UI* UI::current() {
  World* world = World::current();
  return world ? world->findObjectOfType<UI>() : nullptr;
}

void UI::ShowLevelName() {
  shownLevel_ = LevelsHandler_Gibbet::level;
  setText(levelName.get(), "Level " + std::to_string(shownLevel_));
}

void UI::Update() {
  // A level changed by any route (a skip, a delayed advance) is named within the frame.
  if (shownLevel_ != LevelsHandler_Gibbet::level) ShowLevelName();
  GameObject* arrowTarget = arrow.get();
  GameObject* scoreTarget = score.get();
  Shown now = shownNow(arrowTarget, scoreTarget);
  if (now == shown_) return;
  // The target is compared as well, so a replaced text object gets the count even if the number is
  // the same. An invalid snapshot forces the first write, even for 0 arrows.
  if (!shown_.valid || now.arrows != shown_.arrows || now.arrowTarget != shown_.arrowTarget)
    setText(arrowTarget, std::to_string(now.arrows));
  if (!shown_.valid || !std::equal(std::begin(now.bits), std::end(now.bits), shown_.bits) ||
      now.scoreTarget != shown_.scoreTarget)
    setText(scoreTarget, shotReadout());
  shown_ = now;
}

UI::Shown UI::shownNow(const GameObject* arrowTarget, const GameObject* scoreTarget) {
  Vec3 a = BowManager::Angel;
  return {arrowTarget ? arrowTarget->id() : ObjectId{},
          scoreTarget ? scoreTarget->id() : ObjectId{},
          gibbet::GameManager::arrowCurrent(),
          {std::bit_cast<uint32_t>(BowManager::Force), std::bit_cast<uint32_t>(a.x),
           std::bit_cast<uint32_t>(a.y), std::bit_cast<uint32_t>(a.z),
           std::bit_cast<uint32_t>(BowManager::Angle)},
          true};
}

std::string UI::shotReadout() {
  Vec3 a = BowManager::Angel;
  // Only the rotation is rounded, to one decimal: 35.26 shows as 35.3.
  return fmt::format("{}\n({:.1f}, {:.1f}, {:.1f})\n{}", BowManager::Force, a.x, a.y, a.z,
                     BowManager::Angle);
}

}  // namespace vt::rope
