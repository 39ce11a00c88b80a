#pragma once
// Process-wide state of the rope game. Initialised once, never reset by scene loads, never
// saved (only the store persists).

#include <string>

namespace vt {

struct GlobalValue {
  static inline bool isSound = true;
  static inline bool isMusic = true;
  static inline int Gibbets_CurrentLevel = 0;
  static inline std::string levelReached = "levelReached";  // store key of the highest level
  static inline std::string perfectLevel = "perfectLevel";  // prefix of the perfect-mark keys
  static inline int totalStarGot = 0;
  static inline int totalScoreGot = 0;
};

}  // namespace vt
