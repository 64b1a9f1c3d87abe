#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The row loops behind the bitmap's fills and blends. Each works on a run of bytes or pixels of one row and
// has a plain reference beside it that spells out the formula; the fast versions run whole blocks with packed
// 8-bit arithmetic in 16-bit lanes and leave the rest of the row to the reference, and must give its bytes.
namespace DIBRows {

// A colour pattern that repeats along a row: byte i of the row pairs with entry i % 48. 48 bytes hold a
// whole number of periods of every pattern the fills use (3 or 4 bytes per pixel, 4-pixel dither rows).
constexpr size_t PatternLength = 48;
using TBytePattern = std::array<uint8_t, PatternLength>;

// The pattern of one pixel value repeated: its low `bytesPerPixel` bytes in memory order.
TBytePattern RepeatPixel(uint32_t pixel, int32_t bytesPerPixel);

// Byte operations over `bytes` bytes of a row of `bytesPerPixel` (3 or 4) bytes per pixel, k the pattern byte:
// p = k.
void StorePattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t bytesPerPixel);
// p = min(255, ((p * keep) >> 8) + k), keep in 0..256 (256 keeps the pixel: a saturating add).
void ScaleAddPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t keep, int32_t bytesPerPixel);
// p = max(0, p - k).
void SubtractPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t bytesPerPixel);

// 32-bit pixels, all four bytes: p = (c * alpha + p * (256 - alpha)) >> 8, alpha in 0..255.
void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha);

// Compositing of premultiplied 32-bit pixels onto 32-bit pixels, all four bytes:
// alpha >= 256: d = min(255, s + (((d + 1) * (255 - sA)) >> 8));
// alpha 1..255: the same with every source byte first scaled to (s * alpha) >> 8.
void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha);
// d = clamp(d + (((s - d) * weight) >> 8)) with an arithmetic shift, weight >= 0, source alpha ignored.
void StraightBlend32(uint32_t* destination, const uint32_t* source, size_t count, int32_t weight);

// Bytes of two rows of one depth: d = (s * alpha + d * (255 - alpha)) / 255 rounded to nearest, alpha 0..255.
void ConstantBlend(uint8_t* destination, const uint8_t* source, size_t bytes, int32_t alpha);

// The two 32-bit loops above for each instruction set; the plain names pick the widest the processor has.
namespace Sse2 {
void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha);
void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha);
}  // namespace Sse2
namespace Avx2 {
bool Available();
void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha);
void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha);
}  // namespace Avx2

// The formulas byte by byte, the measure of the versions above.
namespace Reference {
void StorePattern(uint8_t* row, size_t bytes, const TBytePattern& pattern);
void ScaleAddPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern, int32_t keep);
void SubtractPattern(uint8_t* row, size_t bytes, const TBytePattern& pattern);
void MixColour32(uint32_t* row, size_t count, uint32_t colour, int32_t alpha);
void AlphaDraw32(uint32_t* destination, const uint32_t* source, size_t count, int32_t alpha);
void StraightBlend32(uint32_t* destination, const uint32_t* source, size_t count, int32_t weight);
void ConstantBlend(uint8_t* destination, const uint8_t* source, size_t bytes, int32_t alpha);
}  // namespace Reference

}  // namespace DIBRows
