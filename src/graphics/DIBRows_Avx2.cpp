#include <immintrin.h>

#include "src/graphics/DIBRows.h"

// This file alone is compiled for AVX2 (see CMakeLists.txt); nothing in it runs before Available() said yes,
// and it defines nothing that other files could share, so no wide instruction leaks into them.

// The two loops that carry most of the painting (a translucent fill, a layer composited onto its parent),
// eight pixels to a 256-bit register, for processors that have the wide integer instructions.
namespace DIBRows::Avx2 {
namespace {

constexpr size_t PixelsPerStep = 8;

template <typename TStep>
inline void ForEachStep(uint32_t* destination, const uint32_t* source, size_t count, TStep step) {
  const auto stepAt = [&](size_t i) {
    auto* d = reinterpret_cast<__m256i*>(destination + i);
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    _mm256_storeu_si256(d, step(s, _mm256_loadu_si256(d)));
  };
  size_t i = 0;
  // Two registers in flight hide the latency of the multiplies.
  for (; i + 2 * PixelsPerStep <= count; i += 2 * PixelsPerStep) {
    stepAt(i);
    stepAt(i + PixelsPerStep);
  }
  if (i + PixelsPerStep <= count) {
    stepAt(i);
    i += PixelsPerStep;
  }
  const size_t rest = count - i;
  if (rest == 0) return;
  // The last pixels through masked loads and stores, which leave the memory past the row alone.
  const __m256i mask =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(rest)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  auto* d = reinterpret_cast<int*>(destination + i);
  const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + i), mask);
  _mm256_maskstore_epi32(d, mask, step(s, _mm256_maskload_epi32(d, mask)));
}

// min(255, s + (((d + 1) * (255 - sA)) >> 8)) per byte. The product's high half against (255 - sA) << 8
// is exactly that shift of it.
inline __m256i Over(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,  //
                                              3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  const __m256i inverse = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphaBytes), _mm256_set1_epi8(-1));
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i low =
      _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_unpacklo_epi8(d, zero), one), _mm256_unpacklo_epi8(zero, inverse));
  const __m256i high =
      _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_unpackhi_epi8(d, zero), one), _mm256_unpackhi_epi8(zero, inverse));
  return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

// p = (c * alpha + p * (256 - alpha)) >> 8 per byte.
struct TMixStep {
  __m256i Weighted;
  __m256i Keep;
  __m256i operator()(__m256i, __m256i p) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), Keep), Weighted), 8);
    const __m256i high =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), Keep), Weighted), 8);
    return _mm256_packus_epi16(low, high);
  }
};

struct TOverStep {
  __m256i operator()(__m256i s, __m256i d) const { return Over(s, d); }
};

// The source first scaled to (s * alpha) >> 8, the high half of (s << 8) * alpha.
struct TScaledOverStep {
  __m256i Factor;
  __m256i operator()(__m256i s, __m256i d) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i scaled = _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), Factor),
                                               _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), Factor));
    return Over(scaled, d);
  }
};

}  // namespace

void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha) {
  const auto word = [&](int shift) { return static_cast<int16_t>(((colour >> shift) & 0xFF) * alpha); };
  const __m256i weighted =
      _mm256_setr_epi16(word(0), word(8), word(16), word(24), word(0), word(8), word(16), word(24), word(0), word(8),
                        word(16), word(24), word(0), word(8), word(16), word(24));
  ForEachStep(row, row, count, TMixStep{weighted, _mm256_set1_epi16(static_cast<int16_t>(256 - alpha))});
}

void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha) {
  if (alpha >= 256)
    ForEachStep(destination, source, count, TOverStep{});
  else
    ForEachStep(destination, source, count, TScaledOverStep{_mm256_set1_epi16(static_cast<int16_t>(alpha))});
}

}  // namespace DIBRows::Avx2
