#pragma once

#include <cstdint>

#include "src/support/FloatRows.h"

// The float row primitives the shapes compute their coverage with. Each is the DSP library's entry point
// of that job when the library has it, bound once at start-up, and the module's own FloatRows arithmetic
// otherwise; both give the same values. A row call that the library refuses (a zero divisor, say) is done
// by the module's own code, so the results never depend on which one ran.
//
// Forms with a destination row may not overlap their sources unless the form says so; the forms without
// one work on `row` in place.
namespace DspRows {

// Counted; binds from the DSP library, which is initialised before.
void Initialization();
void Finalization();

// Whether every primitive is taken from the library.
bool AllBound();
// For tests: true makes every primitive use the module's own arithmetic, bound or not.
void ForceOwnArithmetic(bool force);

// dst[i] = offset + slope * i.
void Slope(float* dst, int length, float offset, float slope);

// row = row + src, row - src, row * src.
void Add(const float* src, float* row, int length);
void Subtract(const float* src, float* row, int length);
void Multiply(const float* src, float* row, int length);
// dst = a * b.
void Multiply(const float* a, const float* b, float* dst, int length);

// With a constant: src + value, src - value, value - src, src * value, src / value.
void AddConstant(const float* src, float value, float* dst, int length);
void AddConstant(float* row, float value, int length);
void SubtractConstant(const float* src, float value, float* dst, int length);
void SubtractConstant(float* row, float value, int length);
void SubtractFromConstant(float value, const float* src, float* dst, int length);
void SubtractFromConstant(float value, float* row, int length);
void MultiplyConstant(const float* src, float value, float* dst, int length);
void MultiplyConstant(float* row, float value, int length);
void DivideConstant(const float* src, float value, float* dst, int length);
void DivideConstant(float* row, float value, int length);

void Square(const float* src, float* dst, int length);
void Square(float* row, int length);
void Abs(float* row, int length);

// Values below (above) `level` become `level`.
void ThresholdBelow(float* row, float level, int length);
void ThresholdAbove(float* row, float level, int length);
// row = the smaller of src and row.
void MinimumInto(const float* src, float* row, int length);

// The square root (the more accurate variant for large values), the exponential, the arctangent and
// the fraction (src - trunc(src)), into another row.
void Sqrt(const float* src, float* dst, int length);
void SqrtAccurate(const float* src, float* dst, int length);
void Exp(const float* src, float* dst, int length);
void Atan(const float* src, float* dst, int length);
void Frac(const float* src, float* dst, int length);

void ToInt32(const float* src, int32_t* dst, int length, FloatRows::TRounding rounding);

}  // namespace DspRows
