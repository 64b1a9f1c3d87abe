// The float row primitives of the DSP library, each the checked entry to its FloatRows function.

#include "hostlibs/dsp/DspPrimitives.h"
#include "src/support/FloatRows.h"

// Gives the entry points unmangled names that stay visible outside the library, as callers look
// them up by name.
#define DSP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace DspPrimitives;

// Null rows are refused before the length, a length below 1 before any work.
template <class... Pointers>
int32_t Check(int32_t length, const Pointers*... rows) {
  // The fold is true as soon as one pointer is null, so a null row with length 0 gives
  // StsNullPtrErr and not StsSizeErr.
  if ((!rows || ...)) return StsNullPtrErr;
  return length <= 0 ? StsSizeErr : StsNoErr;
}

// Runs `work` once if the rows and length pass, and otherwise returns the error with nothing
// written. Only the pointers listed after `work` are tested, so a caller has to list every row its
// lambda touches. The lambdas capture by reference, which holds because `work` is finished before
// Run returns.
template <class Work, class... Pointers>
int32_t Run(int32_t length, Work work, const Pointers*... rows) {
  const int32_t status = Check(length, rows...);
  if (status == StsNoErr) work();
  return status;
}

// Serves the separate and the in-place forms, the latter passing one row as both source and
// destination. Sqrt itself reports whether the whole input was in its domain.
int32_t SqrtRow(const float* src, float* dst, int32_t length) {
  bool inDomain = true;
  const int32_t status = Run(
      length, [&] { inDomain = FloatRows::Sqrt(src, dst, length); }, src, dst);
  // The flag starts true, so a refused call keeps its own error. StsSqrtNegArg is a positive
  // status, a warning: the row has been written by then, and a caller that takes every non-zero
  // status for a failure would discard a finished result.
  return status == StsNoErr && !inDomain ? StsSqrtNegArg : status;
}

// As with the square root, the in-place entry passes the same row twice, so Exp has to accept a
// destination equal to its source.
int32_t ExpRow(const float* src, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Exp(src, dst, length); }, src, dst);
}

// Shared by the Arctan and the Atan names, in place as well.
int32_t AtanRow(const float* src, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Atan(src, dst, length); }, src, dst);
}

// Does not use Run because the divisor has to be tested between the row checks and the work. A
// null row with a zero divisor therefore gives StsNullPtrErr, and valid rows with a zero divisor
// give StsDivByZeroErr with the destination untouched.
int32_t DivideRow(const float* src, float value, float* dst, int32_t length) {
  const int32_t status = Check(length, src, dst);
  if (status != StsNoErr) return status;
  // The comparison also catches -0.0f, which equals 0.0f; a NaN divisor compares unequal and goes
  // on to the division.
  if (value == 0.0f) return StsDivByZeroErr;
  FloatRows::DivideConstant(src, value, dst, length);
  return StsNoErr;
}

// Translates the caller's rounding number; for one that is not listed it returns false and leaves
// `rounding` as it was.
bool Rounding(int32_t mode, FloatRows::TRounding& rounding) {
  switch (mode) {
    case RndZero:
      rounding = FloatRows::TRounding::TowardZero;
      return true;
    case RndNear:
      rounding = FloatRows::TRounding::NearestEven;
      return true;
    case RndFinancial:
      rounding = FloatRows::TRounding::NearestAway;
      return true;
  }
  return false;
}

// The common body of the float to integer conversions, with `Integer` taken from the destination's
// type. Rows and length are checked before the mode, so length 0 with an unknown mode gives
// StsSizeErr. `convert` is called only with a translated mode, and an error leaves the destination
// unwritten.
template <class Integer, class Convert>
int32_t ConvertRow(const float* src, Integer* dst, int32_t length, int32_t roundMode, Convert convert) {
  const int32_t status = Check(length, src, dst);
  if (status != StsNoErr) return status;
  FloatRows::TRounding rounding{};
  if (!Rounding(roundMode, rounding)) return StsRoundModeNotSupportedErr;
  convert(rounding);
  return StsNoErr;
}

}  // namespace

// The pattern of most entries below: the lambda holds the work, and the pointers after it are the
// ones Run checks.
DSP_EXPORT int32_t ippsAdd_32f(const float* src1, const float* src2, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Add(src1, src2, dst, length); }, src1, src2, dst);
}

// The in-place forms pass the destination as the first operand and again as the output.
DSP_EXPORT int32_t ippsAdd_32f_I(const float* src, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Add(srcDst, src, srcDst, length); }, src, srcDst);
}

// The subtrahend comes first: dst = src1 - src2 from (src2, src1, dst).
DSP_EXPORT int32_t ippsSub_32f(const float* src2, const float* src1, float* dst, int32_t length) {
  // The operands are swapped back for Subtract: a first argument holding 1 and a second holding 5
  // give 4.
  return Run(
      length, [&] { FloatRows::Subtract(src1, src2, dst, length); }, src2, src1, dst);
}

// The destination is the minuend here: `srcDst` 5 and `src` 1 leave 4 in `srcDst`.
DSP_EXPORT int32_t ippsSub_32f_I(const float* src, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Subtract(srcDst, src, srcDst, length); }, src, srcDst);
}

DSP_EXPORT int32_t ippsMul_32f(const float* src1, const float* src2, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Multiply(src1, src2, dst, length); }, src1, src2, dst);
}

DSP_EXPORT int32_t ippsMul_32f_I(const float* src, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Multiply(srcDst, src, srcDst, length); }, src, srcDst);
}

DSP_EXPORT int32_t ippsAddC_32f(const float* src, float value, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::AddConstant(src, value, dst, length); }, src, dst);
}

// The constant comes first in the in-place forms but after the source in the others, so the two
// argument lists are not interchangeable.
DSP_EXPORT int32_t ippsAddC_32f_I(float value, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::AddConstant(srcDst, value, srcDst, length); }, srcDst);
}

DSP_EXPORT int32_t ippsSubC_32f(const float* src, float value, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::SubtractConstant(src, value, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsSubC_32f_I(float value, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::SubtractConstant(srcDst, value, srcDst, length); }, srcDst);
}

// The reversed subtraction: the constant is the minuend and goes first to SubtractFromConstant,
// where SubtractConstant takes it after the row.
DSP_EXPORT int32_t ippsSubCRev_32f(const float* src, float value, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::SubtractFromConstant(value, src, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsSubCRev_32f_I(float value, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::SubtractFromConstant(value, srcDst, srcDst, length); }, srcDst);
}

DSP_EXPORT int32_t ippsMulC_32f(const float* src, float value, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::MultiplyConstant(src, value, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsMulC_32f_I(float value, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::MultiplyConstant(srcDst, value, srcDst, length); }, srcDst);
}

// Goes through DivideRow and not Run, for the sake of the zero test on the divisor.
DSP_EXPORT int32_t ippsDivC_32f(const float* src, float value, float* dst, int32_t length) {
  return DivideRow(src, value, dst, length);
}

DSP_EXPORT int32_t ippsDivC_32f_I(float value, float* srcDst, int32_t length) {
  return DivideRow(srcDst, value, srcDst, length);
}

DSP_EXPORT int32_t ippsSqr_32f(const float* src, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Square(src, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsSqr_32f_I(float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Square(srcDst, srcDst, length); }, srcDst);
}

DSP_EXPORT int32_t ippsAbs_32f(const float* src, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Abs(src, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsAbs_32f_I(float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Abs(srcDst, srcDst, length); }, srcDst);
}

// The caller gives the level last, FloatRows takes it right after the source; both are plain
// numbers, so the compiler would convert a mistaken order silently.
DSP_EXPORT int32_t ippsThreshold_LT_32f(const float* src, float* dst, int32_t length, float level) {
  return Run(
      length, [&] { FloatRows::ThresholdBelow(src, level, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsThreshold_LT_32f_I(float* srcDst, int32_t length, float level) {
  return Run(
      length, [&] { FloatRows::ThresholdBelow(srcDst, level, srcDst, length); }, srcDst);
}

DSP_EXPORT int32_t ippsThreshold_GT_32f(const float* src, float* dst, int32_t length, float level) {
  return Run(
      length, [&] { FloatRows::ThresholdAbove(src, level, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsThreshold_GT_32f_I(float* srcDst, int32_t length, float level) {
  return Run(
      length, [&] { FloatRows::ThresholdAbove(srcDst, level, srcDst, length); }, srcDst);
}

// Exists only in place: `srcDst` is both the second operand and the result.
DSP_EXPORT int32_t ippsMinEvery_32f_I(const float* src, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::MinimumInto(src, srcDst, length); }, src, srcDst);
}

DSP_EXPORT int32_t ippsMaxEvery_32f_I(const float* src, float* srcDst, int32_t length) {
  return Run(
      length, [&] { FloatRows::MaximumInto(src, srcDst, length); }, src, srcDst);
}

// There is no source row, so the destination is the only pointer to check.
DSP_EXPORT int32_t ippsVectorSlope_32f(float* dst, int32_t length, float offset, float slope) {
  return Run(
      length, [&] { FloatRows::Slope(dst, length, offset, slope); }, dst);
}

// One square root serves every accuracy: it is correctly rounded.
DSP_EXPORT int32_t ippsSqrt_32f(const float* src, float* dst, int32_t length) { return SqrtRow(src, dst, length); }
// Both arguments are the same row, so SqrtRow's null test covers it twice at no harm.
DSP_EXPORT int32_t ippsSqrt_32f_I(float* srcDst, int32_t length) { return SqrtRow(srcDst, srcDst, length); }
DSP_EXPORT int32_t ippsSqrt_32f_A11(const float* src, float* dst, int32_t length) { return SqrtRow(src, dst, length); }
DSP_EXPORT int32_t ippsSqrt_32f_A21(const float* src, float* dst, int32_t length) { return SqrtRow(src, dst, length); }
DSP_EXPORT int32_t ippsSqrt_32f_A24(const float* src, float* dst, int32_t length) { return SqrtRow(src, dst, length); }

// Likewise the exponential (within 1 ulp) and the arctangent (within 3 ulp) for every accuracy asked.
DSP_EXPORT int32_t ippsExp_32f(const float* src, float* dst, int32_t length) { return ExpRow(src, dst, length); }
DSP_EXPORT int32_t ippsExp_32f_I(float* srcDst, int32_t length) { return ExpRow(srcDst, srcDst, length); }
DSP_EXPORT int32_t ippsExp_32f_A11(const float* src, float* dst, int32_t length) { return ExpRow(src, dst, length); }
DSP_EXPORT int32_t ippsExp_32f_A21(const float* src, float* dst, int32_t length) { return ExpRow(src, dst, length); }
DSP_EXPORT int32_t ippsExp_32f_A24(const float* src, float* dst, int32_t length) { return ExpRow(src, dst, length); }

// The plain and in-place forms are exported as Arctan, the accuracy variants as Atan; callers look
// them up by these exact names.
DSP_EXPORT int32_t ippsArctan_32f(const float* src, float* dst, int32_t length) { return AtanRow(src, dst, length); }
DSP_EXPORT int32_t ippsArctan_32f_I(float* srcDst, int32_t length) { return AtanRow(srcDst, srcDst, length); }
DSP_EXPORT int32_t ippsAtan_32f_A11(const float* src, float* dst, int32_t length) { return AtanRow(src, dst, length); }
DSP_EXPORT int32_t ippsAtan_32f_A21(const float* src, float* dst, int32_t length) { return AtanRow(src, dst, length); }
DSP_EXPORT int32_t ippsAtan_32f_A24(const float* src, float* dst, int32_t length) { return AtanRow(src, dst, length); }

DSP_EXPORT int32_t ippsTrunc_32f(const float* src, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Trunc(src, dst, length); }, src, dst);
}

DSP_EXPORT int32_t ippsFrac_32f(const float* src, float* dst, int32_t length) {
  return Run(
      length, [&] { FloatRows::Frac(src, dst, length); }, src, dst);
}

// ConvertRow checks the rows, length and rounding mode; `scaleFactor` goes to ToInt32 as given.
// The lambda receives the mode already translated, so the raw `roundMode` never reaches FloatRows.
DSP_EXPORT int32_t ippsConvert_32f32s_Sfs(const float* src, int32_t* dst, int32_t length, int32_t roundMode,
                                          int32_t scaleFactor) {
  return ConvertRow(src, dst, length, roundMode, [&](FloatRows::TRounding rounding) {
    FloatRows::ToInt32(src, dst, length, rounding, scaleFactor);
  });
}

// The same path with 16-bit results: `Integer` becomes int16_t from `dst`, and ToInt16 does the
// work.
DSP_EXPORT int32_t ippsConvert_32f16s_Sfs(const float* src, int16_t* dst, int32_t length, int32_t roundMode,
                                          int32_t scaleFactor) {
  return ConvertRow(src, dst, length, roundMode, [&](FloatRows::TRounding rounding) {
    FloatRows::ToInt16(src, dst, length, rounding, scaleFactor);
  });
}
