#pragma once
// A 64-bit FNV-1a hash built up piece by piece, for state fingerprints (the dump's stateHash,
// determinism checks). Fixed and portable: the same bytes give the same hash on every build.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vt {

class StateHasher {
 public:
  void addBytes(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  // Text with its length first, so "ab"+"c" and "a"+"bc" differ.
  void add(std::string_view text) {
    add(uint64_t(text.size()));
    addBytes(text.data(), text.size());
  }
  void add(uint64_t v) { addBytes(&v, sizeof v); }
  void add(int64_t v) { add(uint64_t(v)); }
  void add(int v) { add(uint64_t(int64_t(v))); }
  void add(bool v) { add(uint64_t(v ? 1 : 0)); }
  // Floats by their bits: -0 and 0 differ, as any change of state should show.
  void add(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(uint64_t(bits));
  }
  void add(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }

  uint64_t value() const { return hash_; }
  // Sixteen lowercase hex digits.
  std::string hex() const;

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

inline std::string StateHasher::hex() const {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 0; i < 16; ++i) out[size_t(i)] = digits[(hash_ >> (60 - 4 * i)) & 0xF];
  return out;
}

}  // namespace vt
