/*
 * Runs each float row operation through a bound library function, falling back to FloatRows when
 * the pointer is null or the call returns a negative status. Initialization fills the Library
 * table in place, Active points at it or at the all-null None, and the public functions hand Run a
 * pointer, a fallback lambda and the arguments in the library's order. The choice is made per
 * call, so rows can also be processed before Initialization and after Finalization.
 */
#include "src/graphics/DspRows.h"

#include "hostlibs/dsp/DspPrimitives.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/support/DspLibrary.h"

namespace DspRows {
namespace {

using namespace DspPrimitives;

// One pointer per primitive, null until bound. In-place and two-row forms have separate entries
// because their signatures differ. A new field also needs a line in BindAll, or it stays null, and
// one in AllSet, or AllBound ignores it.
struct TBindings {
  TSlope* Slope = nullptr;
  TBinaryInPlace* Add = nullptr;
  TBinaryInPlace* Subtract = nullptr;
  TBinaryInPlace* MultiplyInPlace = nullptr;
  TBinary* Multiply = nullptr;
  TWithConstant* AddConstant = nullptr;
  TWithConstantInPlace* AddConstantInPlace = nullptr;
  TWithConstant* SubtractConstant = nullptr;
  TWithConstantInPlace* SubtractConstantInPlace = nullptr;
  TWithConstant* SubtractFromConstant = nullptr;
  TWithConstantInPlace* SubtractFromConstantInPlace = nullptr;
  TWithConstant* MultiplyConstant = nullptr;
  TWithConstantInPlace* MultiplyConstantInPlace = nullptr;
  TWithConstant* DivideConstant = nullptr;
  TWithConstantInPlace* DivideConstantInPlace = nullptr;
  TUnary* Square = nullptr;
  TUnaryInPlace* SquareInPlace = nullptr;
  TUnaryInPlace* Abs = nullptr;
  TThresholdInPlace* ThresholdBelow = nullptr;
  TThresholdInPlace* ThresholdAbove = nullptr;
  TBinaryInPlace* MinimumInto = nullptr;
  TUnary* Sqrt = nullptr;
  TUnary* SqrtAccurate = nullptr;
  TUnary* Exp = nullptr;
  TUnary* Atan = nullptr;
  TUnary* Frac = nullptr;
  TConvertTo32s* ToInt32 = nullptr;
};

// The template argument fixes the signature a name is called through, so it must match that
// function's parameter order. Results are stored without a check, as Run copes with null.
TBindings BindAll() {
  using DspLibrary::Bind;
  TBindings b;
  b.Slope = Bind<TSlope>("ippsVectorSlope_32f");
  b.Add = Bind<TBinaryInPlace>("ippsAdd_32f_I");
  b.Subtract = Bind<TBinaryInPlace>("ippsSub_32f_I");
  b.MultiplyInPlace = Bind<TBinaryInPlace>("ippsMul_32f_I");
  b.Multiply = Bind<TBinary>("ippsMul_32f");
  b.AddConstant = Bind<TWithConstant>("ippsAddC_32f");
  b.AddConstantInPlace = Bind<TWithConstantInPlace>("ippsAddC_32f_I");
  b.SubtractConstant = Bind<TWithConstant>("ippsSubC_32f");
  b.SubtractConstantInPlace = Bind<TWithConstantInPlace>("ippsSubC_32f_I");
  b.SubtractFromConstant = Bind<TWithConstant>("ippsSubCRev_32f");
  b.SubtractFromConstantInPlace = Bind<TWithConstantInPlace>("ippsSubCRev_32f_I");
  b.MultiplyConstant = Bind<TWithConstant>("ippsMulC_32f");
  b.MultiplyConstantInPlace = Bind<TWithConstantInPlace>("ippsMulC_32f_I");
  b.DivideConstant = Bind<TWithConstant>("ippsDivC_32f");
  b.DivideConstantInPlace = Bind<TWithConstantInPlace>("ippsDivC_32f_I");
  b.Square = Bind<TUnary>("ippsSqr_32f");
  b.SquareInPlace = Bind<TUnaryInPlace>("ippsSqr_32f_I");
  b.Abs = Bind<TUnaryInPlace>("ippsAbs_32f_I");
  b.ThresholdBelow = Bind<TThresholdInPlace>("ippsThreshold_LT_32f_I");
  b.ThresholdAbove = Bind<TThresholdInPlace>("ippsThreshold_GT_32f_I");
  b.MinimumInto = Bind<TBinaryInPlace>("ippsMinEvery_32f_I");
  // The suffix gives the number of accurate mantissa bits: A11 is the coarser root, A24 the one
  // behind SqrtAccurate.
  b.Sqrt = Bind<TUnary>("ippsSqrt_32f_A11");
  b.SqrtAccurate = Bind<TUnary>("ippsSqrt_32f_A24");
  b.Exp = Bind<TUnary>("ippsExp_32f_A21");
  b.Atan = Bind<TUnary>("ippsAtan_32f_A21");
  b.Frac = Bind<TUnary>("ippsFrac_32f");
  b.ToInt32 = Bind<TConvertTo32s>("ippsConvert_32f32s_Sfs");
  return b;
}

// Folds the pointers with &&, so one null makes the result false. Pointer arguments select this
// overload and a TBindings the one below, so the nested call does not recurse.
template <class... Functions>
bool AllSet(Functions*... functions) {
  return (functions && ...);
}

bool AllSet(const TBindings& b) {
  return AllSet(b.Slope, b.Add, b.Subtract, b.MultiplyInPlace, b.Multiply, b.AddConstant, b.AddConstantInPlace,
                b.SubtractConstant, b.SubtractConstantInPlace, b.SubtractFromConstant, b.SubtractFromConstantInPlace,
                b.MultiplyConstant, b.MultiplyConstantInPlace, b.DivideConstant, b.DivideConstantInPlace, b.Square,
                b.SquareInPlace, b.Abs, b.ThresholdBelow, b.ThresholdAbove, b.MinimumInto, b.Sqrt, b.SqrtAccurate,
                b.Exp, b.Atan, b.Frac, b.ToInt32);
}

TUnitLifetime Lifetime;
TBindings Library;
// What the calls use: the library's bindings, or none when the own arithmetic is forced.
const TBindings* Active = &Library;
const TBindings None;

// The library's entry point when there is one and it takes the row (a status of 0 or a warning);
// the module's own arithmetic otherwise. Empty rows do nothing either way.
template <class Function, class... Arguments, class Own>
void Run(Function* bound, int length, Own own, Arguments... arguments) {
  // A length of 0 or less ends here; the library would report it as a size error and control would
  // pass to own().
  if (length <= 0) return;
  // An in-place fallback starts from the row as this call leaves it, so it relies on a refused
  // call not having altered the row.
  if (bound && bound(arguments...) >= 0) return;
  own();
}

// Under these modes 2.5 becomes 2 for TowardZero, 3 for NearestAway and 2 for NearestEven, while
// 3.5 becomes 3, 4 and 4. NearestEven leaves the switch for the final return, which also catches
// values outside the enumeration.
int32_t RoundMode(FloatRows::TRounding rounding) {
  switch (rounding) {
    case FloatRows::TRounding::TowardZero:
      return RndZero;
    case FloatRows::TRounding::NearestAway:
      return RndFinancial;
    case FloatRows::TRounding::NearestEven:
      break;
  }
  return RndNear;
}

}  // namespace

void Initialization() {
  if (!Lifetime.Enter()) return;
  Library = BindAll();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // Every pointer goes back to null, so later row calls use FloatRows instead of addresses in a
  // library that may be unloaded.
  Library = TBindings{};
}

// Reads Active rather than Library, so it is also false while the own arithmetic is forced.
bool AllBound() { return AllSet(*Active); }

// Library keeps its bindings while None is active, so passing false restores them without binding
// again. Active is a plain pointer that row calls read, so switch it only while none is running.
void ForceOwnArithmetic(bool force) { Active = force ? &None : &Library; }

void Slope(float* dst, int length, float offset, float slope) {
  Run(
      Active->Slope, length, [&] { FloatRows::Slope(dst, length, offset, slope); }, dst, length, offset, slope);
}

void Add(const float* src, float* row, int length) {
  Run(
      Active->Add, length, [&] { FloatRows::Add(row, src, row, length); }, src, row, length);
}

// The library's in-place subtraction takes the subtrahend first, FloatRows the minuend; both give
// row - src, so 5 in row and 2 in src leave 3.
void Subtract(const float* src, float* row, int length) {
  Run(
      Active->Subtract, length, [&] { FloatRows::Subtract(row, src, row, length); }, src, row, length);
}

void Multiply(const float* src, float* row, int length) {
  Run(
      Active->MultiplyInPlace, length, [&] { FloatRows::Multiply(row, src, row, length); }, src, row, length);
}

void Multiply(const float* a, const float* b, float* dst, int length) {
  Run(
      Active->Multiply, length, [&] { FloatRows::Multiply(a, b, dst, length); }, a, b, dst, length);
}

void AddConstant(const float* src, float value, float* dst, int length) {
  Run(
      Active->AddConstant, length, [&] { FloatRows::AddConstant(src, value, dst, length); }, src, value, dst, length);
}

// The library's in-place forms take the constant before the row, the reverse of this function's
// own order.
void AddConstant(float* row, float value, int length) {
  Run(
      Active->AddConstantInPlace, length, [&] { FloatRows::AddConstant(row, value, row, length); }, value, row, length);
}

void SubtractConstant(const float* src, float value, float* dst, int length) {
  Run(
      Active->SubtractConstant, length, [&] { FloatRows::SubtractConstant(src, value, dst, length); }, src, value, dst,
      length);
}

void SubtractConstant(float* row, float value, int length) {
  Run(
      Active->SubtractConstantInPlace, length, [&] { FloatRows::SubtractConstant(row, value, row, length); }, value,
      row, length);
}

// The library's reversed subtraction still takes src before value. A value of 1 and a src element
// of 0.25 give 0.75.
void SubtractFromConstant(float value, const float* src, float* dst, int length) {
  Run(
      Active->SubtractFromConstant, length, [&] { FloatRows::SubtractFromConstant(value, src, dst, length); }, src,
      value, dst, length);
}

void SubtractFromConstant(float value, float* row, int length) {
  Run(
      Active->SubtractFromConstantInPlace, length, [&] { FloatRows::SubtractFromConstant(value, row, row, length); },
      value, row, length);
}

void MultiplyConstant(const float* src, float value, float* dst, int length) {
  Run(
      Active->MultiplyConstant, length, [&] { FloatRows::MultiplyConstant(src, value, dst, length); }, src, value, dst,
      length);
}

void MultiplyConstant(float* row, float value, int length) {
  Run(
      Active->MultiplyConstantInPlace, length, [&] { FloatRows::MultiplyConstant(row, value, row, length); }, value,
      row, length);
}

void DivideConstant(const float* src, float value, float* dst, int length) {
  Run(
      Active->DivideConstant, length, [&] { FloatRows::DivideConstant(src, value, dst, length); }, src, value, dst,
      length);
}

// Unlike a multiplication, this can be refused for its constant: a value of 0 yields a negative
// status, and FloatRows divides the row instead.
void DivideConstant(float* row, float value, int length) {
  Run(
      Active->DivideConstantInPlace, length, [&] { FloatRows::DivideConstant(row, value, row, length); }, value, row,
      length);
}

void Square(const float* src, float* dst, int length) {
  Run(
      Active->Square, length, [&] { FloatRows::Square(src, dst, length); }, src, dst, length);
}

void Square(float* row, int length) {
  Run(
      Active->SquareInPlace, length, [&] { FloatRows::Square(row, row, length); }, row, length);
}

void Abs(float* row, int length) {
  Run(
      Active->Abs, length, [&] { FloatRows::Abs(row, row, length); }, row, length);
}

// The length precedes the level in the library call; swapped, the int and float would convert
// implicitly and still compile. With level 0, -1 becomes 0 and 0.5 stays.
void ThresholdBelow(float* row, float level, int length) {
  Run(
      Active->ThresholdBelow, length, [&] { FloatRows::ThresholdBelow(row, level, row, length); }, row, length, level);
}

void ThresholdAbove(float* row, float level, int length) {
  Run(
      Active->ThresholdAbove, length, [&] { FloatRows::ThresholdAbove(row, level, row, length); }, row, length, level);
}

void MinimumInto(const float* src, float* row, int length) {
  Run(
      Active->MinimumInto, length, [&] { FloatRows::MinimumInto(src, row, length); }, src, row, length);
}

void Sqrt(const float* src, float* dst, int length) {
  Run(
      Active->Sqrt, length, [&] { FloatRows::Sqrt(src, dst, length); }, src, dst, length);
}

// Differs from Sqrt just in the library entry; the fallback is the same FloatRows::Sqrt.
void SqrtAccurate(const float* src, float* dst, int length) {
  Run(
      Active->SqrtAccurate, length, [&] { FloatRows::Sqrt(src, dst, length); }, src, dst, length);
}

void Exp(const float* src, float* dst, int length) {
  Run(
      Active->Exp, length, [&] { FloatRows::Exp(src, dst, length); }, src, dst, length);
}

void Atan(const float* src, float* dst, int length) {
  Run(
      Active->Atan, length, [&] { FloatRows::Atan(src, dst, length); }, src, dst, length);
}

void Frac(const float* src, float* dst, int length) {
  Run(
      Active->Frac, length, [&] { FloatRows::Frac(src, dst, length); }, src, dst, length);
}

// The library call's trailing 0 is its scale factor, a power-of-two exponent, so values are
// converted unscaled. The fallback gets the rounding enumeration itself, the library its RoundMode
// equivalent.
void ToInt32(const float* src, int32_t* dst, int length, FloatRows::TRounding rounding) {
  Run(
      Active->ToInt32, length, [&] { FloatRows::ToInt32(src, dst, length, rounding, 0); }, src, dst, length,
      RoundMode(rounding), 0);
}

}  // namespace DspRows
