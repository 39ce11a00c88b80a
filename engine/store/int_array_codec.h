#pragma once
// Packing of an int array into the single BLOB the store keeps for it.
//
// Layout (all little-endian, independent of the host):
//   byte 0       format version, currently 1
//   bytes 1..4   element count as uint32
//   then         count elements, each an int32
// A blob whose version is unknown or whose size does not match its count is corrupt; the
// count makes a truncated or padded blob detectable instead of silently shortening the array.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vt {

std::vector<std::byte> packIntArray(std::span<const int> values);

// std::nullopt when `blob` is not a well-formed packed array.
std::optional<std::vector<int>> unpackIntArray(std::span<const std::byte> blob);

}  // namespace vt
