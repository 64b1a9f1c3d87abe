#pragma once

#include <cstdint>

// Arithmetic over rows of 32-bit floats, the shapes' coverage pipelines are built from. Four values go
// through one vector step and the row's tail through the same steps one value at a time, so a value's
// result never depends on its place in the row, its alignment or the row's length. Results are the same
// on every run; each function may work in place (destination equal to a source), but not on rows that
// overlap otherwise. Lengths of 0 or less do nothing.
//
// The transcendental functions are single precision: square root is correctly rounded, the exponential is
// within 1 ulp and the arctangent within 3 ulp of the exact value.
namespace FloatRows {

// Element-wise arithmetic: Add dst = a + b, Subtract dst = a - b, Multiply dst = a * b.
void Add(const float* a, const float* b, float* dst, int length);
void Subtract(const float* a, const float* b, float* dst, int length);
void Multiply(const float* a, const float* b, float* dst, int length);

// With a constant: dst = src + value, src - value, value - src, src * value, src / value.
void AddConstant(const float* src, float value, float* dst, int length);
void SubtractConstant(const float* src, float value, float* dst, int length);
void SubtractFromConstant(float value, const float* src, float* dst, int length);
void MultiplyConstant(const float* src, float value, float* dst, int length);
void DivideConstant(const float* src, float value, float* dst, int length);

void Square(const float* src, float* dst, int length);
void Abs(const float* src, float* dst, int length);

// Values below (above) `level` become `level`; NaN passes unchanged.
void ThresholdBelow(const float* src, float level, float* dst, int length);
void ThresholdAbove(const float* src, float level, float* dst, int length);

// dst = the smaller (larger) of src and dst; where either is NaN, dst keeps its value.
void MinimumInto(const float* src, float* dst, int length);
void MaximumInto(const float* src, float* dst, int length);

// dst[i] = offset + slope * i.
void Slope(float* dst, int length, float offset, float slope);

// The square root of every value; a negative value (not -0) gives NaN. Returns false when the row held
// such a value.
bool Sqrt(const float* src, float* dst, int length);
void Exp(const float* src, float* dst, int length);
void Atan(const float* src, float* dst, int length);
// Towards zero, keeping the sign (trunc(-0.5) = -0); Frac is src - trunc(src).
void Trunc(const float* src, float* dst, int length);
void Frac(const float* src, float* dst, int length);

// Conversion to integers of value * 2^-scale: towards zero, to nearest with ties to even, or to nearest
// with ties away from zero. Out of range values saturate; NaN gives 0.
enum class TRounding { TowardZero, NearestEven, NearestAway };
void ToInt32(const float* src, int32_t* dst, int length, TRounding rounding, int scale);
void ToInt16(const float* src, int16_t* dst, int length, TRounding rounding, int scale);

}  // namespace FloatRows
