/*
 * Reduces the slider to a switch: a value of 0.3 is stored as 1, and only 0 as 0.
 */
#include "src/shell/setting_handle.h"

#include "src/core/store_keys.h"

namespace vt {

void settinghandle::Awake() {
  if (sound) sound->setValue(store_keys::sound.read() != 0 ? 1.0f : 0.0f);
}

void settinghandle::Update() {
  if (sound) store_keys::sound.write(sound->value() != 0 ? 1 : 0);
}

}  // namespace vt
