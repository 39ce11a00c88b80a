#include "src/rope/hud_ui.h"

#include <fmt/format.h>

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
  setText(arrow.get(), std::to_string(gibbet::GameManager::arrowCurrent()));
  setText(score.get(), shotReadout());
}

std::string UI::shotReadout() {
  Vec3 a = BowManager::Angel;
  return fmt::format("{}\n({:.1f}, {:.1f}, {:.1f})\n{}", BowManager::Force, a.x, a.y, a.z,
                     BowManager::Angle);
}

}  // namespace vt::rope
