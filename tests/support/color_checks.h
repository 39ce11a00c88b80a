/*
 * Compares a drawn colour with an expected one and reports both values on a mismatch, with opaque
 * constants for common expectations.
 */
#pragma once
// Colour comparisons for tests that read drawn pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"

namespace vt::testing {

// Alpha is not compared. The default tolerance allows 7 steps of an 8-bit channel, since 0.03 *
// 255 = 7.65.
inline ::testing::AssertionResult colorNear(Color actual, Color expected, float tolerance = 0.03f) {
  bool ok = std::fabs(actual.r - expected.r) <= tolerance &&
            std::fabs(actual.g - expected.g) <= tolerance &&
            std::fabs(actual.b - expected.b) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};

}  // namespace vt::testing
