/*
 * Holds one process-wide set of choices and one listener; both ways in, set and load, sanitise the
 * volume, but only set reports a change.
 */
#include "engine/core/preferences.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
PlayerPreferences& current() {
  static PlayerPreferences p;
  return p;
}
Preferences::Listener& listener() {
  static Preferences::Listener l;
  return l;
}
PlayerPreferences sanitised(PlayerPreferences p) {
  // NaN would pass through std::clamp, so a non-finite volume becomes 1 instead; 1.7 is clamped to
  // 1 as well.
  p.soundVolume = std::isfinite(p.soundVolume) ? std::clamp(p.soundVolume, 0.0f, 1.0f) : 1.0f;
  return p;
}
}  // namespace

const PlayerPreferences& Preferences::get() {
  return current();
}

void Preferences::set(PlayerPreferences p) {
  p = sanitised(p);
  if (p == current()) return;
  current() = p;
  if (listener()) listener()(current());
}

void Preferences::load(PlayerPreferences p) {
  current() = sanitised(p);
}

void Preferences::setListener(Listener l) {
  listener() = std::move(l);
}

void Preferences::reset() {
  current() = {};
  listener() = {};
}

}  // namespace vt
