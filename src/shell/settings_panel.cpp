/*
 * Carries the player's choices between Preferences and the panel's controls. showChoices() fills
 * the controls, takeChoices() reads them all back when one reports a change, and Update() works
 * only while the panel is visible.
 */
#include "src/shell/settings_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/input/input.h"

namespace vt {

void SettingsPanel::Start() {
  if (panel) panel->setActive(false);
  // The listeners hold a Ref, so a control that outlives this component calls nothing.
  Ref<SettingsPanel> self = this;
  auto changed = [self](auto) {
    if (self) self->takeChoices();
  };
  if (Slider* s = volume.get()) s->onValueChanged.addListener(changed);
  for (const Ref<Toggle>& t : {music, fullscreen, reduceMotion})
    if (Toggle* toggle = t.get()) toggle->onValueChanged.addListener(changed);
}

void SettingsPanel::Update() {
  if (!panel || !panel->activeInHierarchy()) return;
  // F11 may change fullscreen while the panel is open.
  if (Toggle* t = fullscreen.get(); t && t->isOn() != Preferences::get().fullscreen)
    t->setIsOnWithoutNotify(Preferences::get().fullscreen);
  if (Input::takeBackKey()) Close();
}

void SettingsPanel::Open() {
  showChoices();
  if (panel) panel->setActive(true);
}

void SettingsPanel::Close() {
  if (panel) panel->setActive(false);
}

void SettingsPanel::showChoices() {
  const PlayerPreferences& p = Preferences::get();
  // Set without notifying: a notification from the first control would run takeChoices() and save
  // the old values of the controls not yet filled.
  if (Slider* s = volume.get()) s->setValueWithoutNotify(p.soundVolume);
  if (Toggle* t = music.get()) t->setIsOnWithoutNotify(p.music);
  if (Toggle* t = fullscreen.get()) t->setIsOnWithoutNotify(p.fullscreen);
  if (Toggle* t = reduceMotion.get()) t->setIsOnWithoutNotify(p.reduceMotion);
}

void SettingsPanel::takeChoices() {
  // Starts from the current choices, so a setting whose control is missing keeps its value.
  PlayerPreferences p = Preferences::get();
  if (Slider* s = volume.get()) p.soundVolume = s->value();
  if (Toggle* t = music.get()) p.music = t->isOn();
  if (Toggle* t = fullscreen.get()) p.fullscreen = t->isOn();
  if (Toggle* t = reduceMotion.get()) p.reduceMotion = t->isOn();
  Preferences::set(p);
}

}  // namespace vt
