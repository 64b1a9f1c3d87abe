/*
 * Fills and blends pixel rows with SSE2 blocks and hands the bytes left over to the plain loops in
 * Reference. Pattern operations go through ForEachBlock, the 32-bit blends through ForEightPixels,
 * and each passes the arithmetic in as a callback. MixColour32 and AlphaDraw32 first choose
 * between the AVX2 and SSE2 versions. Block and tail meet inside one row, so both must compute
 * identical bytes or a seam would show.
 */
#include "src/graphics/DIBRows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace DIBRows {
namespace {

// 32-bit rows step eight pixels (two registers) at a time; 24-bit rows sixteen pixels (three registers),
// the smallest run that starts every block at the same phase of a 3-byte pixel.
size_t BlockBytes(int32_t bytesPerPixel) { return bytesPerPixel == 4 ? 32 : 48; }

// The 48 pattern bytes as three registers; Part[i] holds entries 16 * i to 16 * i + 15.
struct TPatternRegisters {
  __m128i Part[3];
};

TPatternRegisters LoadPattern(const TBytePattern& pattern) {
  TPatternRegisters registers;
  for (int i = 0; i < 3; ++i)
    registers.Part[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.data() + 16 * i));
  return registers;
}

// Runs `step` on every 16-byte piece of the whole blocks of the row (with the pattern register of its phase)
// and returns how many bytes that covered.
template <typename TStep>
size_t ForEachBlock(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t bytesPerPixel, TStep step) {
  // With 4 bytes per pixel only the first two registers are used, so byte 32 of the row gets entry
  // 0, not 32. That is the same value only if the pattern repeats within 32 bytes, as 4-byte
  // pixels and 16-byte dither rows do.
  const size_t block = BlockBytes(bytesPerPixel);
  // A 100-byte row of 3-byte pixels has 96 bytes in blocks and 4 left over. The tail again starts
  // at pattern entry 0, which is why callers can pass the pattern on unshifted.
  const size_t whole = bytes - bytes % block;
  const TPatternRegisters registers = LoadPattern(pattern);
  const size_t parts = block / 16;
  for (size_t offset = 0; offset < whole; offset += block) {
    for (size_t part = 0; part < parts; ++part) {
      auto* address = reinterpret_cast<__m128i*>(row + offset + 16 * part);
      _mm_storeu_si128(address, step(_mm_loadu_si128(address), registers.Part[part]));
    }
  }
  return whole;
}

// (p * factor) >> 8 for each byte, factor in 0..256.
__m128i ScaleBytes(__m128i pixels, __m128i factor) {
  // Bytes are widened to 16-bit lanes, where the largest product, 255 * 256 = 65280, still fits
  // unsigned. The shift must be logical, since products above 32767 would count as negative in an
  // arithmetic one. For example 200 * 128 >> 8 = 100.
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), factor), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), factor), 8);
  return _mm_packus_epi16(low, high);
}

// min(255, s + (((d + 1) * (255 - sA)) >> 8)) per byte of four pixels. The shift is the high half of the
// product with (255 - sA) << 8, and the sum a saturating byte add.
__m128i Over(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  // Moves each pixel's alpha to the low 16-bit lane and copies it to the upper one; the xor then
  // turns it into 255 - sA. The 32-bit unpacks below double this, giving each of the pixel's four
  // bytes its own factor.
  __m128i inverse = _mm_srli_epi32(s, 24);
  inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
  inverse = _mm_slli_epi16(_mm_xor_si128(inverse, _mm_set1_epi16(0xFF)), 8);
  // Adding 1 makes a source alpha of 0 leave the destination exact: 256 * 255 >> 8 is 255, where
  // 255 * 255 >> 8 would give 254. With s = 64, sA = 64 and d = 99 the result is 64 + (100 * 191
  // >> 8) = 138.
  const __m128i one = _mm_set1_epi16(1);
  const __m128i low =
      _mm_mulhi_epu16(_mm_add_epi16(_mm_unpacklo_epi8(d, zero), one), _mm_unpacklo_epi32(inverse, inverse));
  const __m128i high =
      _mm_mulhi_epu16(_mm_add_epi16(_mm_unpackhi_epi8(d, zero), one), _mm_unpackhi_epi32(inverse, inverse));
  return _mm_adds_epu8(s, _mm_packus_epi16(low, high));
}

// Calls four(source, destination) on four pixels at a time, but covers only multiples of eight and
// returns that count. Both operands are loaded before the store, so source and destination may be
// the same row.
template <typename TFourPixels>
size_t ForEightPixels(uint32_t* destination, const uint32_t* source, size_t count, TFourPixels four) {
  const size_t whole = count - count % 8;
  for (size_t i = 0; i < whole; i += 4) {
    auto* d = reinterpret_cast<__m128i*>(destination + i);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    _mm_storeu_si128(d, four(s, _mm_loadu_si128(d)));
  }
  return whole;
}

int32_t Byte(uint32_t pixel, int shift) { return static_cast<int32_t>((pixel >> shift) & 0xFF); }

// Clamps before shifting, because a value above 255 would spill into the neighbouring byte.
uint32_t PackByte(int32_t value, int shift) { return static_cast<uint32_t>(std::clamp(value, 0, 255)) << shift; }

}  // namespace

TBytePattern RepeatPixel(uint32_t pixel, int32_t bytesPerPixel) {
  TBytePattern pattern;
  // Takes the low byte first: 0x332211 with 3 bytes per pixel gives 0x11, 0x22, 0x33, then 0x11
  // again.
  for (size_t i = 0; i < PatternLength; ++i)
    pattern[i] = static_cast<uint8_t>(pixel >> (8 * (i % static_cast<size_t>(bytesPerPixel))));
  return pattern;
}

void StorePattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t bytesPerPixel) {
  const size_t done = ForEachBlock(row, bytes, pattern, bytesPerPixel, [](__m128i, __m128i k) { return k; });
  Reference::StorePattern(row + done, bytes - done, pattern);
}

void ScaleAddPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t keep, int32_t bytesPerPixel) {
  size_t done;
  // At 256 the scaling would return p unchanged, so the multiply is skipped.
  if (keep >= 256) {
    done = ForEachBlock(row, bytes, pattern, bytesPerPixel, [](__m128i p, __m128i k) { return _mm_adds_epu8(p, k); });
  } else {
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(keep));
    done = ForEachBlock(row, bytes, pattern, bytesPerPixel,
                        [factor](__m128i p, __m128i k) { return _mm_adds_epu8(ScaleBytes(p, factor), k); });
  }
  Reference::ScaleAddPattern(row + done, bytes - done, pattern, keep);
}

// The saturating subtraction stops at 0 just as the reference's max does: 10 - 30 gives 0, not
// 236.
void SubtractPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t bytesPerPixel) {
  const size_t done =
      ForEachBlock(row, bytes, pattern, bytesPerPixel, [](__m128i p, __m128i k) { return _mm_subs_epu8(p, k); });
  Reference::SubtractPattern(row + done, bytes - done, pattern);
}

bool Avx2::Available() {
  // The processor is asked on the first call only; later calls, one for each row drawn, read the
  // stored answer.
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha) {
  if (Avx2::Available()) return Avx2::MixColour32(row, count, colour, alpha);
  Sse2::MixColour32(row, count, colour, alpha);
}

void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha) {
  if (Avx2::Available()) return Avx2::AlphaDraw32(destination, source, count, alpha);
  Sse2::AlphaDraw32(destination, source, count, alpha);
}

void Sse2::MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha) {
  // Products reach 255 * 255 = 65025 and turn negative as int16_t, but the lanes keep the same
  // bits and the later add and logical shift treat them as unsigned.
  const auto word = [&](int shift) { return static_cast<int16_t>(Byte(colour, shift) * alpha); };
  const __m128i weighted = _mm_setr_epi16(word(0), word(8), word(16), word(24), word(0), word(8), word(16), word(24));
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - alpha));
  const __m128i zero = _mm_setzero_si128();
  const auto mix = [&](__m128i words) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(words, keep), weighted), 8);
  };
  // The row is passed as both operands and the first is ignored. The weights add up to 256, so a
  // sum never exceeds 65280: colour 200 over 100 at alpha 64 gives (12800 + 19200) >> 8 = 125.
  const size_t done = ForEightPixels(row, row, count, [&](__m128i, __m128i p) {
    return _mm_packus_epi16(mix(_mm_unpacklo_epi8(p, zero)), mix(_mm_unpackhi_epi8(p, zero)));
  });
  Reference::MixColour32(row + done, count - done, colour, alpha);
}

void Sse2::AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha) {
  size_t done;
  if (alpha >= 256) {
    done = ForEightPixels(destination, source, count, [](__m128i s, __m128i d) { return Over(s, d); });
  } else {
    // (s * alpha) >> 8 as the high half of (s << 8) * alpha.
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(alpha));
    done = ForEightPixels(destination, source, count, [&](__m128i s, __m128i d) {
      // With zero as the first operand, the unpack puts each source byte in the high half of its
      // lane, which is s << 8. Alpha is scaled along with the colours before Over reads it: 255 at
      // alpha 128 becomes 127, so the destination is weighted by 128.
      return Over(_mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), factor),
                                   _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), factor)),
                  d);
    });
  }
  Reference::AlphaDraw32(destination + done, source + done, count - done, alpha);
}

void StraightBlend32(uint32_t* destination, const uint32_t* source, size_t count, int32_t weight) {
  // Stays 0 for weights above 256, which leaves the whole row to the reference: there the result
  // can overshoot and needs its clamp.
  size_t done = 0;
  // Up to 256, d + (((s - d) * w) >> 8) equals (d * (256 - w) + s * w) >> 8, which stays within 16 bits.
  if (weight <= 256) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(weight));
    const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
    const auto blend = [&](__m128i s, __m128i d) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(s, w)), 8);
    };
    done = ForEightPixels(destination, source, count, [&](__m128i s, __m128i d) {
      return _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                              blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    });
  }
  Reference::StraightBlend32(destination + done, source + done, count - done, weight);
}

void ConstantBlend(uint8_t* destination, const uint8_t* source, size_t bytes, int32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(alpha));
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(255 - alpha));
  // Adding half the divisor's range gives rounding instead of truncation. The largest t is 65025 +
  // 128 = 65153, and adding t >> 8 makes 65407, still within the lane. With s = 200, d = 100 and
  // alpha 128, v is 38300 and the result 150.
  const __m128i half = _mm_set1_epi16(128);
  // v / 255 rounded, for v up to 255 * 255, as (t + (t >> 8)) >> 8 with t = v + 128: all within 16 bits.
  const auto blend = [&](__m128i s, __m128i d) {
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, weight), _mm_mullo_epi16(d, keep)), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  // No step depends on pixel boundaries, so blocks of 16 bytes suit any depth with whole-byte
  // channels.
  const size_t whole = bytes - bytes % 16;
  for (size_t i = 0; i < whole; i += 16) {
    auto* d = reinterpret_cast<__m128i*>(destination + i);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i dv = _mm_loadu_si128(d);
    _mm_storeu_si128(d, _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(dv, zero)),
                                         blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(dv, zero))));
  }
  Reference::ConstantBlend(destination + whole, source + whole, bytes - whole, alpha);
}

namespace Reference {

void ConstantBlend(uint8_t* destination, const uint8_t* source, size_t bytes, int32_t alpha) {
  // Adding 127 before the division rounds to nearest. 255 is odd, so there are no ties on which
  // this and the shift form could differ.
  for (size_t i = 0; i < bytes; ++i)
    destination[i] = static_cast<uint8_t>((source[i] * alpha + destination[i] * (255 - alpha) + 127) / 255);
}

// Entry 0 belongs to the row pointer passed in, so a caller that starts mid-row must do so where
// the pattern starts over.
void StorePattern(uint8_t* row, size_t bytes, const TBytePattern& pattern) {
  for (size_t i = 0; i < bytes; ++i) row[i] = pattern[i % PatternLength];
}

void ScaleAddPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t keep) {
  for (size_t i = 0; i < bytes; ++i)
    row[i] = static_cast<uint8_t>(std::min(255, ((row[i] * keep) >> 8) + pattern[i % PatternLength]));
}

void SubtractPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern) {
  for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(std::max(0, row[i] - pattern[i % PatternLength]));
}

void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
      result |= PackByte((Byte(colour, shift) * alpha + Byte(row[i], shift) * (256 - alpha)) >> 8, shift);
    row[i] = result;
  }
}

void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t s = source[i];
    const auto scaled = [&](int shift) { return alpha >= 256 ? Byte(s, shift) : (Byte(s, shift) * alpha) >> 8; };
    // Uses the scaled alpha, so a fainter source lets more of the destination through.
    const int32_t inverse = 255 - scaled(24);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
      result |= PackByte(scaled(shift) + (((Byte(destination[i], shift) + 1) * inverse) >> 8), shift);
    destination[i] = result;
  }
}

void StraightBlend32(uint32_t* destination, const uint32_t* source, size_t count, int32_t weight) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int32_t d = Byte(destination[i], shift);
      // The 64-bit product keeps large weights from overflowing. The shift rounds down for
      // negative differences too: from 200 towards 199 at weight 64, -64 >> 8 is -1 and the result
      // 199, as in the packed form.
      const int64_t step = (int64_t{Byte(source[i], shift) - d} * weight) >> 8;
      result |= PackByte(static_cast<int32_t>(std::clamp<int64_t>(d + step, 0, 255)), shift);
    }
    destination[i] = result;
  }
}

}  // namespace Reference

}  // namespace DIBRows
