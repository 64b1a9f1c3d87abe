/*
 * Draws filled, shaded and framed rounded rectangles on small cleared bitmaps and compares chosen
 * pixels with values worked out by hand. Each test draws through TDIB, then passes a list of
 * positions and colours to ExpectPixels, or checks the whole bitmap where a simple rule gives each
 * pixel. Rectangles are half-open, so {0, 0, 10, 8} ends at column 9 and row 7.
 */
#include <gtest/gtest.h>

#include "src/graphics/DIBmp.h"
#include "tests/common/Colours.h"
#include "tests/graphics/DIBFixture.h"

namespace graphicstest {
namespace {

using testcommon::White;

struct TPixel {
  int32_t X, Y;
  uint32_t Value;
};

void ExpectPixels(const TDIB& dib, std::initializer_list<TPixel> pixels) {
  for (const TPixel& p : pixels) EXPECT_EQ(dib.GetPixel(p.X, p.Y), p.Value) << "(" << p.X << ", " << p.Y << ")";
}

// A corner of radius 3 is a disc of radius 4 about the pixel 3 in from both edges: at (1, 0) it covers
// (16 - 9 - 4) / 8 = 3/8, at (2, 0) 6/8, and (0, 0) not at all.
TEST(DIBRoundRect, FilledCornersAreDiscsWithinTheirSquares) {
  TDIB dib(10, 8, 32);
  // Coverage 3/8 is 96 of 256, and (255 * 96) >> 8 = 95 gives the 0x5F bytes; 6/8 is 192, which
  // gives 191, or 0xBF.
  dib.FillRoundRect({0, 0, 10, 8}, 3, White, 256, TCorners::TopLeft | TCorners::TopRight | TCorners::BottomLeft);
  ExpectPixels(dib, {{0, 0, 0},
                     {1, 0, 0x5F5F5F5F},
                     {2, 0, 0xBFBFBFBF},
                     {0, 1, 0x5F5F5F5F},
                     {1, 1, White},
                     {0, 2, 0xBFBFBFBF},
                     {3, 0, White},
                     {0, 3, White},
                     {9, 0, 0},
                     {8, 0, 0x5F5F5F5F},
                     {9, 7, White},  // the square corner
                     {0, 7, 0},
                     {5, 4, White}});
  TDIB big(10, 8, 32);
  big.FillRoundRect({0, 0, 10, 8}, 100, White, 256, TCorners::None);
  EXPECT_EQ(PixelBytes(big), std::vector<uint8_t>(320, 0xFF)) << "square corners: the whole rectangle";
}

TEST(DIBRoundRect, GradientCornersTakeTheGradientsColourAtTheirRows) {
  TDIB dib(10, 10, 32);
  // Pixel (1, 1) is fully covered, yet it carries the colour of row 3, where the upper corner
  // squares end; (1, 8) likewise takes that of row 7.
  dib.FillRoundRectGradient({0, 0, 10, 10}, 3, 0x00000000, 0xFFFFFFFF, 256, TCorners::All);
  // Row 3 of a gradient spread over 11 steps: 255 * 4 / 11 = 92.7; row 7: 255 * 8 / 11 = 185.5.
  ExpectPixels(dib, {{1, 1, 0x5D5D5D5D}, {8, 1, 0x5D5D5D5D}, {1, 8, 0xB9B9B9B9}, {0, 0, 0}});
  TDIB flat(10, 10, 32);
  // Equal end colours leave only the corner coverage visible: at (1, 0), 96 of 256 turns 0xFF into
  // 0x5F and 0x80 into 0x30.
  flat.FillRoundRectGradient({0, 0, 10, 10}, 3, 0xFF808080, 0xFF808080, 256, TCorners::All);
  ExpectPixels(flat, {{5, 5, 0xFF808080}, {5, 0, 0xFF808080}, {1, 0, 0x5F303030}});
}

TEST(DIBRoundRect, FramesAreBandsAndRings) {
  TDIB dib(10, 8, 32);
  dib.FrameRoundRect({0, 0, 10, 8}, 3, 1, White, 256, TCorners::All);
  ExpectPixels(dib, {{1, 1, White},  // on the ring between radius 2 and 4
                     {2, 2, 0},
                     {0, 1, 0x5F5F5F5F},
                     {0, 4, White},
                     {9, 4, White},
                     {5, 0, White},
                     {5, 7, White},
                     {5, 4, 0},
                     {5, 1, 0}});
  TDIB line(6, 3, 32);
  line.FrameRoundRect({0, 1, 6, 2}, 3, 1, White, 256, TCorners::All);
  EXPECT_EQ(line.GetPixel(0, 1), White) << "one pixel high: filled";
  // A rectangle of no height draws nothing, so row 0 keeps its zeros.
  line.FrameRoundRect({0, 0, 6, 0}, 3, 1, 0x12345678, 256, TCorners::All);
  EXPECT_EQ(line.GetPixel(0, 0), 0u);

  TDIB thick(10, 10, 32);
  thick.FrameRoundRect({0, 0, 10, 10}, 1, 3, White, 256, TCorners::None);
  // A band 3 wide on each side of a 10 x 10 square leaves columns and rows 3 to 6 untouched, since
  // PtInRect leaves out the right and bottom edges.
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(thick.GetPixel(x, y), Platform::PtInRect({3, 3, 7, 7}, {x, y}) ? 0u : White) << x << ", " << y;
}

}  // namespace
}  // namespace graphicstest
