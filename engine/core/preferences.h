#pragma once
// The player's own choices, kept in the settings file rather than in the game's save: the app
// loads them at start and writes them back when they change (its listener); the audio, tween
// and window layers read them every frame.

#include <functional>

namespace vt {

struct PlayerPreferences {
  float soundVolume = 1;      // 0..1 over every sound, on top of the games' own switches
  bool music = true;          // music sources play silent when off
  bool fullscreen = false;    // the window fills the screen
  bool reduceMotion = false;  // punch and shake tweens hold still
  bool operator==(const PlayerPreferences&) const = default;
};

class Preferences {
 public:
  static const PlayerPreferences& get();
  // Takes new choices (the volume clamped to 0..1) and tells the listener when they changed.
  static void set(PlayerPreferences preferences);
  // Loads choices without telling the listener (the app at start).
  static void load(PlayerPreferences preferences);
  using Listener = std::function<void(const PlayerPreferences&)>;
  static void setListener(Listener listener);
  // Defaults and no listener (tests).
  static void reset();
};

}  // namespace vt
