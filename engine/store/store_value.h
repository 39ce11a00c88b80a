#pragma once
// One value as the save store holds it: a 32-bit int, a string, or an array of ints.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vt {

// Only the member matching `kind` carries meaning; the others stay empty/zero.
struct StoreValue {
  enum class Kind { Int, String, IntArray };

  Kind kind = Kind::Int;
  int intValue = 0;
  std::string stringValue;
  std::vector<int> arrayValue;

  static StoreValue ofInt(int value) { return {Kind::Int, value, {}, {}}; }
  static StoreValue ofString(std::string value) { return {Kind::String, 0, std::move(value), {}}; }
  static StoreValue ofIntArray(std::vector<int> values) {
    return {Kind::IntArray, 0, {}, std::move(values)};
  }

  bool operator==(const StoreValue&) const = default;
};

// Values by key; std::less<> so lookups take string_view without a copy.
using StoreValueMap = std::map<std::string, StoreValue, std::less<>>;
using StoreKeySet = std::set<std::string, std::less<>>;

// Writes not yet committed: a value to store, or std::nullopt to delete the key.
using StoreChanges = std::map<std::string, std::optional<StoreValue>, std::less<>>;

}  // namespace vt
