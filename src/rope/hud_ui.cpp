#include "src/rope/hud_ui.h"

#include <fmt/format.h>

#include "src/rope/bow_manager.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"

namespace vt::rope {

void UI::ShowLevelName() {
  setText(levelName.get(), "Level " + std::to_string(LevelsHandler_Gibbet::level));
}

void UI::Update() {
  setText(arrow.get(), std::to_string(gibbet::GameManager::arrowCurrent()));
  setText(score.get(), shotReadout());
}

std::string UI::shotReadout() {
  Vec3 a = BowManager::Angel;
  return fmt::format("{}\n({:.1f}, {:.1f}, {:.1f})\n{}", BowManager::Force, a.x, a.y, a.z,
                     BowManager::Angle);
}

}  // namespace vt::rope
