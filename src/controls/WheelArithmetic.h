#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The integer and floating-point steps the wheels count with, safe at the ends of their ranges.
namespace WheelArithmetic {

constexpr int64_t Sign(int64_t x) { return (x > 0) - (x < 0); }

// |x| as an unsigned number, also for the most negative value.
constexpr uint32_t Magnitude(int32_t x) { return x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x); }

constexpr int32_t LimitedToInt32(int64_t x) {
  if (x < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (x > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(x);
}

// Round half to even, limited to what a 64-bit integer holds well beyond any 32-bit value (0 for NaN).
inline int64_t RoundedToInt64(double x) {
  constexpr double Limit = 4611686018427387904.0;  // 2^62
  if (!(x == x)) return 0;
  return static_cast<int64_t>(std::nearbyint(x < -Limit ? -Limit : x > Limit ? Limit : x));
}

// x - Trunc(x).
inline double Frac(double x) { return x - std::trunc(x); }

// x brought into [0, length) by whole lengths; unchanged for a length that is not positive.
inline double WrappedInto(double x, double length) {
  if (!(length > 0)) return x;
  x = std::fmod(x, length);
  if (x < 0) x += length;
  return x >= length ? x - length : x;
}

}  // namespace WheelArithmetic
