/*
 * Small components: soundsmanager sets the listener's volume from the stored sound switch every
 * frame, while exithandle and setactive act only when called.
 */
#include "src/shell/small_components.h"

#include "engine/audio/components/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "src/core/store_keys.h"

namespace vt {

void soundsmanager::Update() {
  AudioListener::setVolume(store_keys::sound.read() != 0 ? 1.0f : 0.0f);
}

void exithandle::Exit() {
  Application::quit();
}

void setactive::EnableMenu(GameObject* menu) {
  if (menu) menu->setActive(true);
}

void setactive::DisableMenu(GameObject* menu) {
  if (menu) menu->setActive(false);
}

}  // namespace vt
