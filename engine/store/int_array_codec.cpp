/*
 * Turns an int array into bytes and back, using shifts on uint32 values so that the host's byte
 * order does not matter. Unpacking checks the version and the exact size before it reads an
 * element.
 */
#include "engine/store/int_array_codec.h"

#include <cstdint>

namespace vt {
namespace {

constexpr std::byte kFormatVersion{1};
constexpr std::size_t kHeaderSize = 5;

void appendUint32(std::vector<std::byte>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    // The low byte goes first: 258 (0x102) is written as 02 01 00 00.
    out.push_back(static_cast<std::byte>((value >> shift) & 0xFFu));
  }
}

std::uint32_t readUint32(std::span<const std::byte> bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value |= std::to_integer<std::uint32_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
  }
  return value;
}

}  // namespace

std::vector<std::byte> packIntArray(std::span<const int> values) {
  std::vector<std::byte> out;
  out.reserve(kHeaderSize + values.size() * 4);
  out.push_back(kFormatVersion);
  appendUint32(out, static_cast<std::uint32_t>(values.size()));
  for (int value : values) appendUint32(out, static_cast<std::uint32_t>(value));
  return out;
}

std::optional<std::vector<int>> unpackIntArray(std::span<const std::byte> blob) {
  if (blob.size() < kHeaderSize || blob[0] != kFormatVersion) return std::nullopt;
  // 64 bits keep count * 4 from wrapping: in 32 bits a count of 0x40000000 would give 0 and match
  // a blob with no elements.
  const std::uint64_t count = readUint32(blob.subspan(1, 4));
  if (blob.size() - kHeaderSize != count * 4) return std::nullopt;
  std::vector<int> values;
  values.reserve(static_cast<std::size_t>(count));
  for (std::size_t offset = kHeaderSize; offset < blob.size(); offset += 4) {
    values.push_back(static_cast<int>(readUint32(blob.subspan(offset, 4))));
  }
  return values;
}

}  // namespace vt
