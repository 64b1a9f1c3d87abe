#include "src/support/FloatRows.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

namespace FloatRows {
namespace {

// Every operation is one kernel on four lanes. The body of a row feeds it four values; the tail feeds it
// one value in all four lanes and keeps lane 0, so both give the same bits for the same value.
template <class Kernel>
void MapUnary(const float* src, float* dst, int length, Kernel kernel) {
  int i = 0;
  for (; i + 4 <= length; i += 4) _mm_storeu_ps(dst + i, kernel(_mm_loadu_ps(src + i)));
  for (; i < length; ++i) dst[i] = _mm_cvtss_f32(kernel(_mm_set1_ps(src[i])));
}

template <class Kernel>
void MapBinary(const float* a, const float* b, float* dst, int length, Kernel kernel) {
  int i = 0;
  for (; i + 4 <= length; i += 4) _mm_storeu_ps(dst + i, kernel(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
  for (; i < length; ++i) dst[i] = _mm_cvtss_f32(kernel(_mm_set1_ps(a[i]), _mm_set1_ps(b[i])));
}

__m128 SignBit() { return _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN)); }

__m128 Select(__m128 mask, __m128 whenSet, __m128 otherwise) {
  return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
}

__m128i Select(__m128i mask, __m128i whenSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
}

__m128 AbsKernel(__m128 x) { return _mm_andnot_ps(SignBit(), x); }

// Above 2^23 every float is a whole number already; NaN is kept as it is.
__m128 TruncKernel(__m128 x) {
  const __m128 small = _mm_cmplt_ps(AbsKernel(x), _mm_set1_ps(8388608.0f));
  const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
  return Select(small, _mm_or_ps(whole, _mm_and_ps(x, SignBit())), x);
}

// e^x = 2^n * e^r with n = round(x / ln 2) and |r| <= ln 2 / 2, the reduction in two parts of ln 2 whose
// first part times n is exact. 2^n is applied as two factors, so results near the overflow threshold and
// in the subnormal range are rounded once. Arguments beyond the clamps give infinity or 0 anyway; the
// clamps keep n within the factors' range and let NaN pass (the constant is the first operand). The long
// kernels are forced inline: a call per four values would cost as much as their work.
[[gnu::always_inline]] inline __m128 ExpKernel(__m128 x) {
  x = _mm_max_ps(_mm_set1_ps(-104.0f), _mm_min_ps(_mm_set1_ps(89.0f), x));
  const __m128i n = _mm_cvtps_epi32(_mm_mul_ps(x, _mm_set1_ps(1.44269504088896341f)));
  const __m128 fn = _mm_cvtepi32_ps(n);
  const __m128 r = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(fn, _mm_set1_ps(0.693359375f))),
                              _mm_mul_ps(fn, _mm_set1_ps(-2.12194440e-4f)));
  __m128 p = _mm_set1_ps(1.9875691500e-4f);
  p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.3981999507e-3f));
  p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(8.3334519073e-3f));
  p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(4.1665795894e-2f));
  p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.6666665459e-1f));
  p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(5.0000001201e-1f));
  const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p, _mm_mul_ps(r, r)), r), _mm_set1_ps(1.0f));
  const __m128i low = _mm_srai_epi32(n, 1);
  const __m128i high = _mm_sub_epi32(n, low);
  const __m128i bias = _mm_set1_epi32(127);
  const __m128 lowFactor = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(low, bias), 23));
  const __m128 highFactor = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(high, bias), 23));
  return _mm_mul_ps(_mm_mul_ps(y, lowFactor), highFactor);
}

// atan |x| from one of three intervals: beyond tan(3π/8) as π/2 + atan(-1/|x|), beyond tan(π/8) as
// π/4 + atan((|x| - 1) / (|x| + 1)), else directly; then an odd polynomial and the sign of x.
[[gnu::always_inline]] inline __m128 AtanKernel(__m128 x) {
  const __m128 sign = _mm_and_ps(x, SignBit());
  const __m128 ax = AbsKernel(x);
  const __m128 big = _mm_cmpgt_ps(ax, _mm_set1_ps(2.414213562373095f));
  const __m128 middle = _mm_andnot_ps(big, _mm_cmpgt_ps(ax, _mm_set1_ps(0.4142135623730950f)));
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 inverted = _mm_div_ps(_mm_set1_ps(-1.0f), ax);
  const __m128 shifted = _mm_div_ps(_mm_sub_ps(ax, one), _mm_add_ps(ax, one));
  const __m128 t = Select(big, inverted, Select(middle, shifted, ax));
  const __m128 base =
      Select(big, _mm_set1_ps(1.57079632679489662f), _mm_and_ps(middle, _mm_set1_ps(0.785398163397448310f)));
  const __m128 z = _mm_mul_ps(t, t);
  __m128 p = _mm_set1_ps(8.05374449538e-2f);
  p = _mm_sub_ps(_mm_mul_ps(p, z), _mm_set1_ps(1.38776856032e-1f));
  p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(1.99777106478e-1f));
  p = _mm_sub_ps(_mm_mul_ps(p, z), _mm_set1_ps(3.33329491539e-1f));
  const __m128 y = _mm_add_ps(base, _mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, z), t), t));
  return _mm_xor_ps(y, sign);
}

// value * 2^-scale as two factors of at most 2^100 each. Past ±200 the result no longer changes: every
// nonzero float then scales to 0 or saturates.
struct TScale {
  __m128 First, Second;
  explicit TScale(int scale) {
    const int exponent = -(scale < -200 ? -200 : scale > 200 ? 200 : scale);
    First = _mm_set1_ps(std::ldexp(1.0f, exponent / 2));
    Second = _mm_set1_ps(std::ldexp(1.0f, exponent - exponent / 2));
  }
  __m128 Apply(__m128 x) const { return _mm_mul_ps(_mm_mul_ps(x, First), Second); }
};

__m128i RoundedInt32(__m128 x, TRounding rounding) {
  switch (rounding) {
    case TRounding::TowardZero:
      return _mm_cvttps_epi32(x);
    case TRounding::NearestAway: {
      const __m128 whole = TruncKernel(x);
      const __m128 away = _mm_cmpge_ps(AbsKernel(_mm_sub_ps(x, whole)), _mm_set1_ps(0.5f));
      const __m128 step = _mm_and_ps(away, _mm_or_ps(_mm_set1_ps(1.0f), _mm_and_ps(x, SignBit())));
      return _mm_cvttps_epi32(_mm_add_ps(whole, step));
    }
    case TRounding::NearestEven:
      break;
  }
  return _mm_cvtps_epi32(x);
}

// The conversions give INT32_MIN for everything they cannot represent: the positive side and NaN are fixed.
__m128i RoundToInt32(__m128 x, TRounding rounding) {
  const __m128i result = Select(_mm_castps_si128(_mm_cmpge_ps(x, _mm_set1_ps(2147483648.0f))),
                                _mm_set1_epi32(INT32_MAX), RoundedInt32(x, rounding));
  return _mm_and_si128(_mm_castps_si128(_mm_cmpord_ps(x, x)), result);
}

// The rounding is a template argument, so that its choice is made once per row.
template <TRounding Rounding, class Integer, class Store>
void ConvertRow(const float* src, Integer* dst, int length, int scale, Store store) {
  const TScale factor(scale);
  auto convert = [&factor](__m128 x) { return RoundToInt32(factor.Apply(x), Rounding); };
  int i = 0;
  for (; i + 4 <= length; i += 4) store(dst + i, convert(_mm_loadu_ps(src + i)));
  for (; i < length; ++i) {
    Integer lanes[4];
    store(lanes, convert(_mm_set1_ps(src[i])));
    dst[i] = lanes[0];
  }
}

template <class Integer, class Store>
void Convert(const float* src, Integer* dst, int length, TRounding rounding, int scale, Store store) {
  switch (rounding) {
    case TRounding::TowardZero:
      return ConvertRow<TRounding::TowardZero>(src, dst, length, scale, store);
    case TRounding::NearestEven:
      return ConvertRow<TRounding::NearestEven>(src, dst, length, scale, store);
    case TRounding::NearestAway:
      return ConvertRow<TRounding::NearestAway>(src, dst, length, scale, store);
  }
}

}  // namespace

void Add(const float* a, const float* b, float* dst, int length) {
  MapBinary(a, b, dst, length, [](__m128 x, __m128 y) { return _mm_add_ps(x, y); });
}

void Subtract(const float* a, const float* b, float* dst, int length) {
  MapBinary(a, b, dst, length, [](__m128 x, __m128 y) { return _mm_sub_ps(x, y); });
}

void Multiply(const float* a, const float* b, float* dst, int length) {
  MapBinary(a, b, dst, length, [](__m128 x, __m128 y) { return _mm_mul_ps(x, y); });
}

void AddConstant(const float* src, float value, float* dst, int length) {
  const __m128 c = _mm_set1_ps(value);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_add_ps(x, c); });
}

void SubtractConstant(const float* src, float value, float* dst, int length) {
  const __m128 c = _mm_set1_ps(value);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_sub_ps(x, c); });
}

void SubtractFromConstant(float value, const float* src, float* dst, int length) {
  const __m128 c = _mm_set1_ps(value);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_sub_ps(c, x); });
}

void MultiplyConstant(const float* src, float value, float* dst, int length) {
  const __m128 c = _mm_set1_ps(value);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_mul_ps(x, c); });
}

void DivideConstant(const float* src, float value, float* dst, int length) {
  const __m128 c = _mm_set1_ps(value);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_div_ps(x, c); });
}

void Square(const float* src, float* dst, int length) {
  MapUnary(src, dst, length, [](__m128 x) { return _mm_mul_ps(x, x); });
}

void Abs(const float* src, float* dst, int length) {
  MapUnary(src, dst, length, [](__m128 x) { return AbsKernel(x); });
}

// max/min return their second operand when either is NaN: the value goes second so NaN passes.
void ThresholdBelow(const float* src, float level, float* dst, int length) {
  const __m128 c = _mm_set1_ps(level);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_max_ps(c, x); });
}

void ThresholdAbove(const float* src, float level, float* dst, int length) {
  const __m128 c = _mm_set1_ps(level);
  MapUnary(src, dst, length, [c](__m128 x) { return _mm_min_ps(c, x); });
}

void MinimumInto(const float* src, float* dst, int length) {
  MapBinary(src, dst, dst, length, [](__m128 x, __m128 y) { return _mm_min_ps(x, y); });
}

void MaximumInto(const float* src, float* dst, int length) {
  MapBinary(src, dst, dst, length, [](__m128 x, __m128 y) { return _mm_max_ps(x, y); });
}

void Slope(float* dst, int length, float offset, float slope) {
  const __m128 base = _mm_set1_ps(offset), step = _mm_set1_ps(slope);
  auto at = [base, step](__m128i index) { return _mm_add_ps(base, _mm_mul_ps(step, _mm_cvtepi32_ps(index))); };
  int i = 0;
  for (; i + 4 <= length; i += 4)
    _mm_storeu_ps(dst + i, at(_mm_add_epi32(_mm_set1_epi32(i), _mm_set_epi32(3, 2, 1, 0))));
  for (; i < length; ++i) dst[i] = _mm_cvtss_f32(at(_mm_set1_epi32(i)));
}

bool Sqrt(const float* src, float* dst, int length) {
  __m128 negative = _mm_setzero_ps();
  MapUnary(src, dst, length, [&negative](__m128 x) {
    negative = _mm_or_ps(negative, _mm_cmplt_ps(x, _mm_setzero_ps()));
    return _mm_sqrt_ps(x);
  });
  return _mm_movemask_ps(negative) == 0;
}

void Exp(const float* src, float* dst, int length) {
  MapUnary(src, dst, length, [](__m128 x) { return ExpKernel(x); });
}

void Atan(const float* src, float* dst, int length) {
  MapUnary(src, dst, length, [](__m128 x) { return AtanKernel(x); });
}

void Trunc(const float* src, float* dst, int length) {
  MapUnary(src, dst, length, [](__m128 x) { return TruncKernel(x); });
}

void Frac(const float* src, float* dst, int length) {
  MapUnary(src, dst, length, [](__m128 x) { return _mm_sub_ps(x, TruncKernel(x)); });
}

void ToInt32(const float* src, int32_t* dst, int length, TRounding rounding, int scale) {
  Convert(src, dst, length, rounding, scale,
          [](int32_t* to, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v); });
}

void ToInt16(const float* src, int16_t* dst, int length, TRounding rounding, int scale) {
  Convert(src, dst, length, rounding, scale,
          [](int16_t* to, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packs_epi32(v, v)); });
}

}  // namespace FloatRows
