/*
 * Checks how SetPixel and BlendPixel combine a colour with the stored pixel in the normal, add and
 * subtract modes, at 32 and 24 bits. A table gives hand-worked results, a sweep compares
 * BlendPixel with a formula for every pair of byte values, and a last test changes the size and
 * depth to see that the mode survives.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"

namespace graphicstest {
namespace {

// One byte value repeated through a pixel.
uint32_t Repeated(int32_t byte) { return static_cast<uint32_t>(byte) * 0x01010101u; }

// Pixel and Colour are byte values repeated through the channels. Coverage matters to BlendPixel
// alone, with 256 as full weight; SetPixel takes none.
struct TModeCase {
  TPixelMode Mode;
  int32_t Pixel, Colour, Coverage;
  int32_t AfterSet, AfterBlend;
};

using enum TPixelMode;
// Coverage above 256 overshoots and is clamped: from 10 towards 250 at 300, 10 + (72000 >> 8) =
// 291 becomes 255.
const TModeCase ModeCases[] = {
    {Normal, 0, 255, 128, 255, 127},     {Normal, 200, 100, 64, 100, 175}, {Normal, 1, 0, 1, 0, 0},  // -1 >> 8 is -1
    {Normal, 77, 200, 256, 200, 200},    {Normal, 77, 200, 0, 200, 77},    {Normal, 10, 250, 300, 250, 255},
    {Normal, 250, 5, 300, 5, 0},         {Add, 200, 100, 128, 255, 250},   {Add, 10, 20, 256, 30, 30},
    {Add, 255, 255, 255, 255, 255},      {Subtract, 50, 100, 128, 0, 0},   {Subtract, 200, 100, 128, 100, 150},
    {Subtract, 200, 100, 256, 100, 100}, {Subtract, 0, 255, 256, 0, 0},
};

class DIBPixelModeTest : public testing::TestWithParam<int32_t> {};

TEST_P(DIBPixelModeTest, SetAndBlendFollowTheModeTable) {
  const int32_t bitCount = GetParam();
  const int32_t bytes = bitCount / 8;
  for (const TModeCase& c : ModeCases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode) << " p " << c.Pixel << " c " << c.Colour
                                    << " a " << c.Coverage);
    // Pixel 0 takes SetPixel, pixel 1 BlendPixel, and pixel 2 shows that neither writes past its
    // own bytes.
    TDIB dib(3, 1, bitCount);
    for (int32_t x = 0; x < 3; ++x)
      for (int32_t i = 0; i < bytes; ++i) StoreByte(dib, x, 0, i) = static_cast<uint8_t>(c.Pixel);
    dib.SetPixelMode(c.Mode);
    dib.SetPixel(0, 0, Repeated(c.Colour));
    dib.BlendPixel(1, 0, Repeated(c.Colour), c.Coverage);
    for (int32_t i = 0; i < bytes; ++i) {
      EXPECT_EQ(StoreByte(dib, 0, 0, i), c.AfterSet) << "byte " << i;
      EXPECT_EQ(StoreByte(dib, 1, 0, i), c.AfterBlend) << "byte " << i;
      EXPECT_EQ(StoreByte(dib, 2, 0, i), c.Pixel) << "the neighbour stays";
    }
  }
}

// Every pair of byte values at the coverages where shifts and clamps turn.
TEST_P(DIBPixelModeTest, BlendHoldsForEveryByteValue) {
  const int32_t bitCount = GetParam();
  const auto expected = [](TPixelMode mode, int32_t p, int32_t c, int32_t a) {
    switch (mode) {
      case Add:
        return std::min(255, p + ((c * a) >> 8));
      case Subtract:
        return std::max(0, p - ((c * a) >> 8));
      default:
        // The shift rounds down, so falling values move sooner: at coverage 1, 200 towards 100
        // becomes 199, but 100 towards 200 stays 100.
        return std::clamp(p + (((c - p) * a) >> 8), 0, 255);
    }
  };
  TDIB dib(256, 1, bitCount);
  for (const TPixelMode mode : {Normal, Add, Subtract}) {
    dib.SetPixelMode(mode);
    for (int32_t a : {0, 1, 127, 128, 129, 255, 256}) {
      for (int32_t c = 0; c < 256; ++c) {
        // Pixel x starts as value x, so one row holds every p. It is refilled for each colour
        // because the blend overwrites it.
        for (int32_t x = 0; x < 256; ++x) StoreByte(dib, x, 0, 0) = static_cast<uint8_t>(x);
        for (int32_t x = 0; x < 256; ++x) dib.BlendPixel(x, 0, static_cast<uint32_t>(c), a);
        for (int32_t p = 0; p < 256; ++p)
          ASSERT_EQ(StoreByte(dib, p, 0, 0), expected(mode, p, c, a))
              << "mode " << static_cast<int>(mode) << " p " << p << " c " << c << " a " << a;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DIBPixelModeTest, testing::Values(32, 24),
                         [](const auto& test) { return std::to_string(test.param) + "Bits"; });

TEST(DIBPixelModes, TheModeIsKeptAcrossAChangeOfStore) {
  TDIB dib(2, 2, 32);
  dib.SetPixelMode(Add);
  dib.SetSize(3, 3, 24);
  EXPECT_EQ(dib.PixelMode(), Add);
  StoreByte(dib, 0, 0, 0) = 100;
  // 0xC8 is 200, and 100 + 200 saturates at 255; a mode fallen back to Normal would leave 200.
  dib.SetPixel(0, 0, 0x000000C8);
  EXPECT_EQ(StoreByte(dib, 0, 0, 0), 255) << "still adding";
}

}  // namespace
}  // namespace graphicstest
