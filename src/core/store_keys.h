#pragma once
// Every key either game keeps in the persistent store, with the default a read yields when the
// key is absent. Keys are case-sensitive: "sound" (rope game and hub) and "SOUND" (slingshot
// game) are two keys.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct IntKey {
  std::string name;
  int defaultValue = 0;
  int read() const;
  void write(int value) const;
  bool exists() const;
};

struct StringKey {
  std::string name;
  std::string readString() const;  // "" when absent
  void write(std::string_view value) const;
  bool exists() const;
};

struct IntArrayKey {
  std::string name;
  int defaultElement = 0;
  int defaultLength = 100;
  std::vector<int> read() const;
  void write(std::span<const int> values) const;
  bool exists() const;
};

namespace store_keys {

inline const IntKey sound{"sound", 0};
inline const IntKey once{"once", 0};
inline const IntKey coins{"coins", 0};
inline const IntKey adsAfter{"ads_after", 0};
inline const IntKey lvlNumber{"lvlnumber", 0};
inline const IntKey myChoosenLvl{"mychoosenlvl", 0};
inline const IntKey levelReached{"levelReached", 1};
inline const IntArrayKey levelStars{"levelStars", 0, 100};
inline const IntKey slingSound{"SOUND", 0};
inline const StringKey rated{"RATED"};

// The first launch ("once" 0) switches sound on: "sound" 1, "once" 1. Later launches keep the
// player's "sound". Run at app start and by the rope level's screen layer.
void applyFirstLaunchSound();

// "perfectLevel"+N: 1 when rope level N was finished with a perfect score.
IntKey perfectLevel(int level);
// "Lv "+N: per-level score of the rope level selection (nothing writes it).
IntKey levelScore(int level);
// The active scene's name: best round score in that rope level scene.
IntKey sceneBestScore(std::string_view sceneName);
// "level"+N: best stars of slingshot level N; present once the level was cleared.
IntKey slingLevelStars(int level);
// "worldlock1".."worldlock3": above 0 once that lock is removed.
IntKey worldLock(int lock);

}  // namespace store_keys
}  // namespace vt
