/*
 * Reads and writes typed entries of the persistent store. A key object holds just a name and
 * defaults; each call goes to store() again, so two objects with the same name see the same entry.
 */
#include "src/core/store_keys.h"

#include "engine/store/store_access.h"

namespace vt {

void store_keys::applyFirstLaunchSound() {
  if (once.read() != 0) return;
  sound.write(1);
  // Written after the sound value: if the run ends between the two writes, the next launch still
  // finds 0 and repeats both.
  once.write(1);
}

int IntKey::read() const {
  return store().getInt(name, defaultValue);
}
void IntKey::write(int value) const {
  store().setInt(name, value);
}
bool IntKey::exists() const {
  return store().hasKey(name);
}

std::string StringKey::readString() const {
  return store().getString(name, "");
}
void StringKey::write(std::string_view value) const {
  store().setString(name, value);
}
bool StringKey::exists() const {
  return store().hasKey(name);
}

std::vector<int> IntArrayKey::read() const {
  return store().getIntArray(name, defaultElement, defaultLength);
}
void IntArrayKey::write(std::span<const int> values) const {
  store().setIntArray(name, values);
}
bool IntArrayKey::exists() const {
  return store().hasKey(name);
}

namespace store_keys {
IntKey perfectLevel(int level) {
  return {"perfectLevel" + std::to_string(level), 0};
}
IntKey levelScore(int level) {
  // The space belongs to the key: level 7 gives "Lv 7".
  return {"Lv " + std::to_string(level), 0};
}
IntKey sceneBestScore(std::string_view sceneName) {
  return {std::string(sceneName), 0};
}
IntKey slingLevelStars(int level) {
  return {"level" + std::to_string(level), 0};
}
IntKey worldLock(int lock) {
  return {"worldlock" + std::to_string(lock), 0};
}
}  // namespace store_keys

}  // namespace vt
