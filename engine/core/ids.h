#pragma once
// Index + generation identifiers: a freed slot bumps its generation, so every id that
// pointed at the old occupant stops resolving.

#include <cstdint>
#include <functional>

namespace vt {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

struct ComponentId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ComponentId&) const = default;
};

}  // namespace vt

template <>
struct std::hash<vt::ObjectId> {
  size_t operator()(const vt::ObjectId& id) const noexcept {
    return (size_t(id.generation) << 32) ^ id.index;
  }
};
template <>
struct std::hash<vt::ComponentId> {
  size_t operator()(const vt::ComponentId& id) const noexcept {
    return (size_t(id.generation) << 32) ^ id.index;
  }
};
