#pragma once
// The random numbers of game logic. Every stream is seeded from one run seed and its own salt,
// so a run started from the same seed (a replay's) draws the same numbers, however many
// engines the process made before. With the default run seed 0 a stream starts from its salt.

#include <cstdint>
#include <random>

namespace vt {

class RandomStream {
 public:
  using Engine = std::minstd_rand;
  // Game code keeps one per purpose as a function-local static: RandomStream s{17};
  explicit RandomStream(uint32_t salt);
  ~RandomStream();
  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  Engine& engine() { return engine_; }

  // Starts every stream (those made later too) afresh from `seed`.
  static void seedAll(uint64_t seed);
  static uint64_t runSeed();

 private:
  void reseed();
  uint32_t salt_;
  Engine engine_;
};

}  // namespace vt
