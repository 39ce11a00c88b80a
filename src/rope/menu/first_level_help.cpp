/*
 * Drives the help texts and overlays, which choose what to show from the current level and the
 * player's input. HowToPlay leads into level 1 through the loading screen, Tutorial reacts to
 * presses until the round moves past level 1, and the level 50 parts check the static level number
 * once, on waking or starting.
 */
#include "src/rope/menu/first_level_help.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "src/core/scene_load.h"
#include "src/core/store_keys.h"
#include "src/rope/game_manager.h"
#include "src/rope/levels_handler.h"
#include "src/rope/text_bridge.h"
#include "src/rope/ui/set_shown.h"
#include "src/text/shared_texts.h"

namespace vt::rope {

namespace {
bool anyHeld() {
  return Input::anyKey() || Input::touchCount() > 0 || Input::getMouseButton(0);
}
// Destroys the whole object that carries the component, not the component alone.
void destroyOwn(Component& c) {
  if (World* world = World::current()) world->destroy(c.gameObject());
}
}  // namespace

void HowToPlay::Start() {
  setText(howToPlay.get(), std::string(text::HowToPlay::gettext()));
  startTime = Time::time();
}

void HowToPlay::Update() {
  if (okButton && !okButton->activeSelf() && Time::time() - startTime > 3)
    okButton->setActive(true);
}

void HowToPlay::LoadLevel() {
  LevelsHandler_Gibbet::level = 1;
  // The level scene opens on the stored choice; the how-to-play screen leads into level 1.
  store_keys::myChoosenLvl.write(1);
  loadScene("loadingscreen");
}

void Tutorial::Start() {
  setText(Text1.get(), std::string(text::Tutorial::getText1()));
  setText(Text2.get(), std::string(text::Tutorial::getText2()));
}

void Tutorial::Update() {
  gibbet::GameManager* round = gibbet::GameManager::instance.get();
  if (round && round->levelNumber != 1) {
    destroyOwn(*this);
    return;
  }
  if (anyHeld()) {
    setShown(Hand, false);
    setShown(RawImage, true);
    setShown(Text2, true);
  }
  // Checked after the held test so that on the frame of release hiding wins, even if another key
  // is still down. The hand stays hidden after the first press.
  if (Input::getMouseButtonUp(0)) {
    setShown(RawImage, false);
    setShown(Text2, false);
  }
}

void TutorialPopLocalz::Start() {
  setText(TextTut.get(), std::string(text::TutorialPopLocalz::getTextTut()));
}

void SpecialInstructions::Awake() {
  // Read on waking, so the level number must be set before this object is created.
  if (LevelsHandler_Gibbet::level != 50) gameObject().setActive(false);
}

void SpecialInstructions::Update() {
  if (anyHeld()) destroyOwn(*this);
}

void GameOverAssignments::Start() {
  if (LevelsHandler_Gibbet::level == 50) setText(gameOverText.get(), "All Levels Cleared");
}

}  // namespace vt::rope
