#include <gtest/gtest.h>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"

namespace graphicstest {
namespace {

// A channel value of 127.5 lands on 127 or 128 by the ordered dither: with phase e = (y - DitherY + channel)
// and 3, the four pixels of a row take 127 127 128 128 when e is even and 128 128 127 127 when it is odd.
std::vector<uint8_t> HalfwayRow(int32_t y, int32_t channels, int32_t pixels, int32_t left = 0) {
  std::vector<uint8_t> bytes;
  for (int32_t x = 0; x < pixels; ++x) {
    for (int32_t i = 0; i < channels; ++i) {
      const int32_t e = (y + i) & 3;
      const int32_t entry = (2 * e + x + left) & 3;
      bytes.push_back(entry >= 2 ? 128 : 127);
    }
  }
  return bytes;
}

std::vector<uint8_t> RowBytes(const TDIB& dib, int32_t y) {
  const uint8_t* row = dib.StoreBits() + y * dib.Stride();
  return {row, row + dib.Width() * dib.BytesPerPixel()};
}

class DIBGradientTest : public testing::TestWithParam<int32_t> {};

TEST_P(DIBGradientTest, AHalfwayColourIsDitheredInTheFixedPattern) {
  const int32_t bitCount = GetParam();
  const int32_t channels = bitCount / 8;
  TDIB dib(8, 4, bitCount);
  dib.FillGradient({0, 0, 8, 4}, 0xFFFFFFFF, 0xFFFFFFFF, 128, 0);
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(RowBytes(dib, y), HalfwayRow(y, channels, 8)) << "row " << y;
  EXPECT_EQ(dib.DitherX, 0);
  EXPECT_EQ(dib.DitherY, 0);
}

TEST_P(DIBGradientTest, RowsRunFromTheFirstColourToTheSecond) {
  const int32_t bitCount = GetParam();
  const int32_t channels = bitCount / 8;
  TDIB dib(4, 3, bitCount);
  // Over three rows the middle one is half-way: t = 1 / (3 - 1).
  dib.FillGradient({0, 0, 4, 3}, 0x00000000, 0xFFFFFFFF, 256, 0);
  EXPECT_EQ(RowBytes(dib, 0), std::vector<uint8_t>(4 * channels, 0));
  EXPECT_EQ(RowBytes(dib, 1), HalfwayRow(1, channels, 4));
  // 255 - 0.49999997 is 254.5 in single precision, a tie that rounds to even: where the dither adds nothing
  // (phase 0, offset 0: the red channel of row 2, pixel 1) the byte becomes 254.
  auto last = std::vector<uint8_t>(4 * channels, 255);
  last[static_cast<size_t>(channels + 2)] = 254;
  EXPECT_EQ(RowBytes(dib, 2), last);
  // Beyond the ends: one more row at each end, so the rows lie at t = 1/4, 2/4, 3/4.
  TDIB wide(4, 3, bitCount);
  wide.FillGradient({0, 0, 4, 3}, 0x00000000, 0xFFFFFFFF, 256, fgBeyondEnds);
  EXPECT_EQ(RowBytes(wide, 1), HalfwayRow(1, channels, 4));
  EXPECT_NE(RowBytes(wide, 0), std::vector<uint8_t>(4 * channels, 0));
  // Easing in squares t: the middle row is at a quarter, 63.75, so 63 or 64.
  TDIB eased(4, 3, bitCount);
  eased.FillGradient({0, 0, 4, 3}, 0x00000000, 0xFFFFFFFF, 256, fgEaseIn);
  for (uint8_t byte : RowBytes(eased, 1)) EXPECT_TRUE(byte == 63 || byte == 64) << int{byte};
}

TEST_P(DIBGradientTest, TheDitherFollowsTheOriginNotTheClip) {
  const int32_t bitCount = GetParam();
  TDIB whole(12, 6, bitCount), clipped(12, 6, bitCount);
  whole.FillGradient({1, 0, 11, 6}, 0x10203040, 0xF0E0D0C0, 200, 0);
  clipped.SetClipRect({3, 2, 9, 5});
  clipped.FillGradient({1, 0, 11, 6}, 0x10203040, 0xF0E0D0C0, 200, 0);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x)
      EXPECT_EQ(clipped.GetPixel(x, y), Platform::PtInRect({3, 2, 9, 5}, {x, y}) ? whole.GetPixel(x, y) : 0u)
          << x << ", " << y;

  // A dither origin set by the caller and kept: one pixel to the left shifts the pattern by one.
  TDIB kept(8, 1, bitCount);
  kept.SetDitherOrigin(-1, 0);
  kept.FillGradient({0, 0, 8, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 128, fgKeepDitherOrigin);
  EXPECT_EQ(RowBytes(kept, 0), HalfwayRow(0, bitCount / 8, 8, 1));
  EXPECT_EQ(kept.DitherX, 255) << "kept, not reset";
}

TEST_P(DIBGradientTest, ThePatternIsAddedInTheAddAndSubtractModes) {
  const int32_t bitCount = GetParam();
  const int32_t channels = bitCount / 8;
  TDIB dib(4, 1, bitCount);
  dib.FillRect({0, 0, 4, 1}, 0x64646464, 256);
  dib.SetPixelMode(TPixelMode::Add);
  dib.FillGradient({0, 0, 4, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 128, 0);
  auto expected = HalfwayRow(0, channels, 4);
  for (uint8_t& byte : expected) byte = static_cast<uint8_t>(std::min(255, byte + 100));
  EXPECT_EQ(RowBytes(dib, 0), expected);
  dib.SetPixelMode(TPixelMode::Subtract);
  dib.FillGradient({0, 0, 4, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 128, 0);
  for (uint8_t& byte : expected) byte = static_cast<uint8_t>(std::max(0, byte - (byte == 227 ? 127 : 128)));
  EXPECT_EQ(RowBytes(dib, 0), expected);

  // Normal mode below 256 keeps (p * (256 - alpha)) >> 8 of the pixel under the pattern.
  TDIB normal(4, 1, bitCount);
  normal.FillRect({0, 0, 4, 1}, 0x64646464, 256);
  normal.FillGradient({0, 0, 4, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 128, 0);
  expected = HalfwayRow(0, channels, 4);
  for (uint8_t& byte : expected) byte = static_cast<uint8_t>(byte + 50);
  EXPECT_EQ(RowBytes(normal, 0), expected);
}

INSTANTIATE_TEST_SUITE_P(Depths, DIBGradientTest, testing::Values(32, 24),
                         [](const auto& test) { return std::to_string(test.param) + "Bits"; });

}  // namespace
}  // namespace graphicstest
