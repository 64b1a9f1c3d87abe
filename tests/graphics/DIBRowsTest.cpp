/*
 * Checks the fast row loops of DIBRows against plain Reference versions, byte for byte, on random
 * rows. ExpectSameBytes and ExpectSamePixels build two equal buffers, run one version on each and
 * compare the buffers whole, so both wrong results and stray writes show. The Reference functions
 * are the yardstick here, so a separate test ties several of them to results worked out by hand.
 * Pixel loops that exist for more than one instruction set go through a table, and each entry
 * meets the same cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/graphics/DIBRows.h"
#include "tests/graphics/DIBFixture.h"

namespace graphicstest {
namespace {

using namespace DIBRows;

std::vector<uint8_t> RandomBytes(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(RandomInt(0, 255));
  return bytes;
}

// Repeats the first period bytes through the whole pattern, which is what the loops expect of a
// pattern with that period. The period must be above zero, because it is the divisor of the index.
TBytePattern RandomPattern(int32_t period) {
  TBytePattern pattern;
  const auto values = RandomBytes(static_cast<size_t>(period));
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = values[i % values.size()];
  return pattern;
}

// Byte values at the ends of the range appear often, where saturation and rounding show.
std::vector<uint8_t> EdgeHeavyBytes(size_t count) {
  static const uint8_t edges[] = {0, 1, 127, 128, 254, 255};
  std::vector<uint8_t> bytes = RandomBytes(count);
  for (uint8_t& b : bytes)
    if (RandomInt(0, 1)) b = edges[RandomInt(0, 5)];
  return bytes;
}

// Runs of every length up to a few blocks, starting at every offset within a block, so that whole blocks and
// every tail length meet; the bytes around the run must stay as they were.
template <typename TFast, typename TReference>
void ExpectSameBytes(int32_t bytesPerPixel, TFast fast, TReference reference) {
  for (int32_t pixels = 0; pixels <= 40; ++pixels) {
    for (int32_t offset = 0; offset < 3; ++offset) {
      const size_t bytes = static_cast<size_t>(pixels * bytesPerPixel);
      const size_t start = static_cast<size_t>(offset * bytesPerPixel);
      // The 16 extra bytes lie behind the run and the start bytes before it; as a and b begin
      // equal, a write outside the run makes them differ. They also keep the start pointer valid
      // when the run is empty.
      std::vector<uint8_t> a = EdgeHeavyBytes(bytes + start + 16), b = a;
      fast(a.data() + start, bytes);
      reference(b.data() + start, bytes);
      // ASSERT_EQ leaves only this helper at the first mismatch; the calling test goes on with its
      // next operation.
      ASSERT_EQ(a, b) << pixels << " pixels at offset " << offset;
    }
  }
}

TEST(DIBRows, PatternOperationsMatchTheirFormulas) {
  for (int32_t bytesPerPixel : {3, 4}) {
    // The periods are one pixel or four: 3 and 12 bytes, or 4 and 16. The longer one lets
    // neighbouring pixels differ, so a loop that repeats only the first pixel fails.
    for (int32_t period : {bytesPerPixel, 4 * bytesPerPixel}) {
      SCOPED_TRACE(testing::Message() << bytesPerPixel << " bytes per pixel, period " << period);
      const TBytePattern pattern = RandomPattern(period);
      ExpectSameBytes(
          bytesPerPixel, [&](uint8_t* row, size_t n) { StorePattern(row, n, pattern, bytesPerPixel); },
          [&](uint8_t* row, size_t n) { Reference::StorePattern(row, n, pattern); });
      ExpectSameBytes(
          bytesPerPixel, [&](uint8_t* row, size_t n) { SubtractPattern(row, n, pattern, bytesPerPixel); },
          [&](uint8_t* row, size_t n) { Reference::SubtractPattern(row, n, pattern); });
      // The row is scaled by keep / 256 before the pattern is added, so 0 leaves the pattern alone
      // and 256 keeps the row in full.
      for (int32_t keep : {0, 1, 127, 128, 129, 200, 255, 256}) {
        ExpectSameBytes(
            bytesPerPixel, [&](uint8_t* row, size_t n) { ScaleAddPattern(row, n, pattern, keep, bytesPerPixel); },
            [&](uint8_t* row, size_t n) { Reference::ScaleAddPattern(row, n, pattern, keep); });
      }
    }
  }
}

TEST(DIBRows, ReferencesFollowTheByteFormulas) {
  TBytePattern pattern;
  pattern.fill(100);
  uint8_t row[3] = {0, 200, 255};
  Reference::ScaleAddPattern(row, 3, pattern, 128);
  EXPECT_EQ(row[0], 100);
  EXPECT_EQ(row[1], 200);  // 100 + 100
  EXPECT_EQ(row[2], 227);  // (255 * 128) >> 8 = 127, + 100
  uint8_t row2[3] = {0, 99, 255};
  Reference::SubtractPattern(row2, 3, pattern);
  EXPECT_EQ(row2[0], 0);
  // 99 - 100 stops at 0 instead of wrapping round to 255.
  EXPECT_EQ(row2[1], 0);
  EXPECT_EQ(row2[2], 155);

  uint32_t pixel = 0;
  Reference::MixColour32(&pixel, 1, 0xFFFFFFFF, 128);
  // White at 128 over zero gives (255 * 128) >> 8 = 127 in all four bytes, alpha included.
  EXPECT_EQ(pixel, 0x7F7F7F7Fu);
}

TEST(DIBRows, ConstantBlendMatchesItsFormula) {
  for (int32_t alpha : {0, 1, 2, 64, 127, 128, 129, 200, 254, 255}) {
    for (size_t bytes = 0; bytes <= 70; ++bytes) {
      const auto source = EdgeHeavyBytes(bytes);
      // The run starts one byte in, so the destination is not aligned to a block, and 7 bytes are
      // left behind it to catch writes past the end.
      std::vector<uint8_t> a = EdgeHeavyBytes(bytes + 8), b = a;
      ConstantBlend(a.data() + 1, source.data(), bytes, alpha);
      Reference::ConstantBlend(b.data() + 1, source.data(), bytes, alpha);
      ASSERT_EQ(a, b) << bytes << " bytes at " << alpha;
    }
  }
  // Every pair of byte values at one opacity.
  std::vector<uint8_t> source(65536), dest(65536), expected(65536);
  // The low byte of i is the source and the high byte the destination, so 65536 steps meet each
  // pair once. The weights 100 and 155 add up to 255 and the 127 rounds to nearest: source 0 over
  // destination 1 gives 282 / 255 = 1, source 1 over 0 gives 227 / 255 = 0.
  for (size_t i = 0; i < 65536; ++i) {
    source[i] = static_cast<uint8_t>(i);
    dest[i] = static_cast<uint8_t>(i >> 8);
    expected[i] = static_cast<uint8_t>((source[i] * 100 + dest[i] * 155 + 127) / 255);
  }
  ConstantBlend(dest.data(), source.data(), dest.size(), 100);
  EXPECT_EQ(dest, expected);
}

// Pixel rows as 32-bit words; the runs start at odd word offsets too.
template <typename TFast, typename TReference>
void ExpectSamePixels(TFast fast, TReference reference) {
  for (int32_t count = 0; count <= 40; ++count) {
    for (int32_t offset = 0; offset < 3; ++offset) {
      // Eight random bytes per word: the first half fills the source row, the second half the
      // destination. Four words more than the run needs stay behind it as a guard.
      const auto bytes = EdgeHeavyBytes(static_cast<size_t>(count + offset + 4) * 8);
      std::vector<uint32_t> source(static_cast<size_t>(count + offset + 4)), a(source.size());
      std::memcpy(source.data(), bytes.data(), source.size() * 4);
      std::memcpy(a.data(), bytes.data() + source.size() * 4, a.size() * 4);
      std::vector<uint32_t> b = a;
      fast(a.data() + offset, source.data() + offset, static_cast<size_t>(count));
      reference(b.data() + offset, source.data() + offset, static_cast<size_t>(count));
      ASSERT_EQ(a, b) << count << " pixels at offset " << offset;
    }
  }
}

// Each instruction set this processor has, and the choice between them.
struct TPixelLoops {
  const char* Name;
  void (*MixColour32)(uint32_t*, size_t, uint32_t, int32_t);
  void (*AlphaDraw32)(uint32_t*, const uint32_t*, size_t, int32_t);
};

std::vector<TPixelLoops> AvailableLoops() {
  std::vector<TPixelLoops> loops = {{"chosen", &MixColour32, &AlphaDraw32},
                                    {"SSE2", &Sse2::MixColour32, &Sse2::AlphaDraw32}};
  // The AVX2 loops may run only where the processor has them, as their instructions would fault
  // elsewhere.
  if (Avx2::Available()) loops.push_back({"AVX2", &Avx2::MixColour32, &Avx2::AlphaDraw32});
  return loops;
}

TEST(DIBRows, PixelBlendsMatchTheirFormulas) {
  for (const TPixelLoops& loops : AvailableLoops()) {
    SCOPED_TRACE(loops.Name);
    for (int32_t alpha : {0, 1, 2, 64, 127, 128, 129, 254, 255}) {
      SCOPED_TRACE(alpha);
      // The multiplication comes first and gives four equal bytes; the exclusive or then changes
      // the middle two, so 0x10 becomes 0x10EF2C10. Unequal bytes reveal a loop that mixes up
      // channels.
      const uint32_t colour = static_cast<uint32_t>(RandomInt(0, 255)) * 0x01010101u ^ 0x00FF3C00u;
      ExpectSamePixels([&](uint32_t* d, const uint32_t*, size_t n) { loops.MixColour32(d, n, colour, alpha); },
                       [&](uint32_t* d, const uint32_t*, size_t n) { Reference::MixColour32(d, n, colour, alpha); });
    }
    // The values run past 256, so both versions must also agree on how they treat an opacity above
    // full.
    for (int32_t alpha : {1, 2, 64, 127, 128, 129, 254, 255, 256, 300}) {
      SCOPED_TRACE(alpha);
      ExpectSamePixels([&](uint32_t* d, const uint32_t* s, size_t n) { loops.AlphaDraw32(d, s, n, alpha); },
                       [&](uint32_t* d, const uint32_t* s, size_t n) { Reference::AlphaDraw32(d, s, n, alpha); });
    }
  }
  // StraightBlend32 is not in the table of loops, so it is compared once, outside that loop.
  for (int32_t weight : {0, 1, 127, 128, 129, 255, 256, 257, 1000}) {
    SCOPED_TRACE(weight);
    ExpectSamePixels([&](uint32_t* d, const uint32_t* s, size_t n) { StraightBlend32(d, s, n, weight); },
                     [&](uint32_t* d, const uint32_t* s, size_t n) { Reference::StraightBlend32(d, s, n, weight); });
  }
}

}  // namespace
}  // namespace graphicstest
