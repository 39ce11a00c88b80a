#pragma once
// Counter arithmetic that stops at the limits of its type instead of wrapping. Coins, level
// numbers and other counters a player can push (or a save can hold) go through these.

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

namespace vt {

template <std::integral T>
constexpr T saturatingAdd(T a, T b) {
  T out{};
  if (!__builtin_add_overflow(a, b, &out)) return out;
  if constexpr (std::is_signed_v<T>) {
    return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  } else {
    return std::numeric_limits<T>::max();
  }
}

template <std::integral T>
constexpr T saturatingSub(T a, T b) {
  T out{};
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  if constexpr (std::is_signed_v<T>) {
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  } else {
    return std::numeric_limits<T>::min();
  }
}

template <std::integral T>
constexpr T saturatingMul(T a, T b) {
  T out{};
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  if constexpr (std::is_signed_v<T>) {
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  } else {
    return std::numeric_limits<T>::max();
  }
}

// ++counter / --counter that stay at the limit.
template <std::integral T>
constexpr T& saturatingIncrement(T& counter) {
  counter = saturatingAdd(counter, T{1});
  return counter;
}
template <std::integral T>
constexpr T& saturatingDecrement(T& counter) {
  counter = saturatingSub(counter, T{1});
  return counter;
}

// Any integer or floating value converted to T, clamped to T's range; NaN gives 0.
template <std::integral T, class U>
requires std::is_arithmetic_v<U>
constexpr T saturatingCast(U value) {
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_floating_point_v<U>) {
    if (std::isnan(value)) return T{0};
    if (value <= static_cast<U>(Limits::min())) return Limits::min();
    if (value >= static_cast<U>(Limits::max())) return Limits::max();
    return static_cast<T>(value);
  } else {
    if (std::cmp_less(value, Limits::min())) return Limits::min();
    if (std::cmp_greater(value, Limits::max())) return Limits::max();
    return static_cast<T>(value);
  }
}

// A value read from outside (a save, a flag, a message) kept when inside [low, high], else
// `fallback`. For values where an out-of-range number means "not valid" rather than "too many".
template <std::integral T>
constexpr T inRangeOr(T value, T low, T high, T fallback) {
  return value < low || value > high ? fallback : value;
}

}  // namespace vt
