#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/core/Geometry.h"

// What the anti-aliased shapes share: single-precision constants and the rounding and per-column squares
// their coverage rows are built from.
namespace ShapeMath {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;
// The smallest inner radius a ring is computed with (2^-10), which keeps its divisions finite.
constexpr float SmallestRadius = 1.0f / 1024.0f;

// Round half to even, as every shape rounds; beyond the integer range the limits, and 0 for NaN, so that
// wild coordinates give empty or clipped boxes instead of undefined conversions.
inline int32_t RoundToInt(float value) {
  const float rounded = std::nearbyint(value);
  if (std::isnan(rounded)) return 0;
  if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

// The column or row after the rounded one: where a span ending at `value` stops.
inline int32_t RoundToIntPlusOne(float value) { return Platform::SaturateToInt32(int64_t{RoundToInt(value)} + 1); }

// (x - cx)^2 for every column of the box, once per shape.
inline std::vector<float> ColumnSquares(const Platform::TRect& box, float cx) {
  std::vector<float> squares(static_cast<size_t>(box.Width()));
  for (int32_t x = box.Left; x < box.Right; ++x) {
    const float dx = static_cast<float>(x) - cx;
    squares[static_cast<size_t>(x - box.Left)] = dx * dx;
  }
  return squares;
}

}  // namespace ShapeMath
