/*
 * Keeps a list of the live streams and the run seed in one function-local static, so seedAll can
 * restart them and later streams start from the same seed.
 */
#include "engine/core/random_stream.h"

#include <algorithm>
#include <vector>

namespace vt {

namespace {
struct Streams {
  uint64_t seed = 0;
  std::vector<RandomStream*> all;
};
Streams& streams() {
  static Streams s;
  return s;
}
// minstd needs a seed in 1 .. 2^31-2.
uint32_t mix(uint64_t seed, uint32_t salt) {
  if (seed == 0) return salt ? salt : 1;
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * (uint64_t(salt) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The remainder is 0..2147483645, so adding 1 gives the needed range.
  return uint32_t(z % 2147483646u) + 1;
}
}  // namespace

RandomStream::RandomStream(uint32_t salt) : salt_(salt) {
  // Using streams() during construction makes it outlive a static stream, whose destructor still
  // needs the list.
  reseed();
  streams().all.push_back(this);
}

RandomStream::~RandomStream() {
  std::erase(streams().all, this);
}

void RandomStream::reseed() {
  engine_.seed(mix(streams().seed, salt_));
}

void RandomStream::seedAll(uint64_t seed) {
  streams().seed = seed;
  for (RandomStream* s : streams().all) s->reseed();
}

uint64_t RandomStream::runSeed() {
  return streams().seed;
}

}  // namespace vt
