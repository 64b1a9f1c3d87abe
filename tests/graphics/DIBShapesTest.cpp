#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/graphics/DIBmp.h"
#include "src/graphics/ShapeMath.h"
#include "tests/common/Colours.h"
#include "tests/graphics/DIBFixture.h"

namespace graphicstest {
namespace {

using testcommon::White;

// White blended onto a zero pixel with this coverage, in the normal mode: (255 * a) >> 8 in every byte.
uint32_t Covered(int32_t coverage) { return static_cast<uint32_t>((255 * coverage) >> 8) * 0x01010101u; }

// A shape's scratch block hands out what it was made for, and refuses, in every build, a piece that would
// run past its end.
TEST(ShapeScratch, APieceBeyondTheBlockIsRefused) {
  ShapeMath::TScratch scratch(5);
  float* floats = scratch.Floats(3);
  int32_t* ints = scratch.Ints(2);
  EXPECT_EQ(static_cast<void*>(ints), static_cast<void*>(floats + 3)) << "pieces follow one another";
  EXPECT_THROW(scratch.Floats(1), EInvalidGraphicOperation);
  ShapeMath::TScratch small(2);
  EXPECT_THROW(small.Ints(3), EInvalidGraphicOperation);
  EXPECT_THROW(small.Floats(-1), EInvalidGraphicOperation);
}

TEST(DIBShapes, CoverageCurvesAreRoundedPowers) {
  struct TCase {
    int32_t Curve, Entry, Value;
  };
  const TCase cases[] = {{0, 0, 0},     {0, 77, 77},  {0, 256, 256}, {1, 128, 144}, {2, 128, 161},
                         {3, 128, 181}, {3, 64, 128}, {3, 1, 16},    {3, 256, 256}, {2, 0, 0}};
  for (const TCase& c : cases)
    EXPECT_EQ(CoverageCurve(c.Curve)[static_cast<size_t>(c.Entry)], c.Value) << c.Curve << ", " << c.Entry;
}

struct TPixel {
  int32_t X, Y;
  uint32_t Value;
};

void ExpectPixels(const TDIB& dib, std::initializer_list<TPixel> pixels) {
  for (const TPixel& p : pixels) EXPECT_EQ(dib.GetPixel(p.X, p.Y), p.Value) << "(" << p.X << ", " << p.Y << ")";
}

TEST(DIBShapes, FillRectFCoversTheFractionalEdges) {
  TDIB dib(4, 4, 32);
  dib.FillRectF({0.5f, 0.5f, 2.5f, 2.5f}, White, 256, 0);
  // Edges at 0.5 and 2.5 round to fractions 128 of pixels 0 and 2: 127 on the left and top, 128 on the right
  // and bottom; the corners take the products.
  ExpectPixels(dib, {{1, 1, White},
                     {0, 1, 0x7E7E7E7E},
                     {1, 0, 0x7E7E7E7E},
                     {2, 1, 0x7F7F7F7F},
                     {1, 2, 0x7F7F7F7F},
                     {0, 0, Covered(63)},
                     {2, 0, Covered(63)},
                     {0, 2, Covered(63)},
                     {2, 2, Covered(64)},
                     {3, 3, 0}});

  // Both vertical edges inside column 1: the column is covered by the width between them.
  TDIB narrow(3, 2, 32);
  narrow.FillRectF({1.25f, 0.0f, 1.75f, 1.0f}, White, 256, 0);
  ExpectPixels(narrow, {{1, 0, Covered(126)}, {0, 0, 0}, {2, 0, 0}, {1, 1, 0}});

  TDIB curved(4, 4, 32);
  curved.FillRectF({0.5f, 0.5f, 2.5f, 2.5f}, White, 128, 3);  // table 3 at 127 is 180, at half opacity 90
  ExpectPixels(curved, {{1, 1, 0x7F7F7F7F}, {0, 1, 0x59595959}});
}

TEST(DIBShapes, LineFIsACapsuleAroundTheSegment) {
  TDIB dib(20, 10, 32);
  dib.MoveOrigin(5, 5);
  dib.LineF(0, 0, 10, 0, 2, White, 0, 1);
  ExpectPixels(dib, {{5, 0, White},
                     {5, 1, White},
                     {5, 2, 0},
                     {5, 3, 0},
                     {11, 0, White},
                     {-1, 1, Covered(150)},  // 2 - sqrt 2 of 256
                     {12, 0, 0}});
  TDIB capped(20, 10, 32);
  capped.MoveOrigin(5, 5);
  capped.LineF(0, 0, 10, 0, 2, White, LineCaps(255, 0), 1);  // the first end pulled in by the radius
  ExpectPixels(capped, {{1, 0, White}, {0, 0, 0}, {-1, 0, 0}, {11, 0, White}});
  TDIB both(20, 10, 32);
  both.LineF(2, 5, 4, 5, 10, White, LineCaps(255, 255), 1);  // pulled in by half the length each: a disc at (3, 5)
  ExpectPixels(both, {{3, 5, White}, {12, 5, White}, {14, 5, 0}});

  TDIB slanted(20, 20, 32);
  slanted.LineF(2, 2, 12, 12, 1.5f, White, 0, 0.5f);
  // (8, 6) lies sqrt 2 from the line: (1.5 - 1.414) of half opacity, 11.
  ExpectPixels(slanted, {{7, 7, Covered(128)}, {8, 6, Covered(11)}, {7, 2, 0}});
}

TEST(DIBShapes, RingFDiscsFillTheirInsideAndLeaveTheOutside) {
  TDIB dib(40, 40, 32);
  dib.RingF(20, 20, 0, 10, White, 1);
  EXPECT_EQ(dib.GetPixel(20, 20), White);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if (std::hypot(x - 20, y - 20) > 10) {
        ASSERT_EQ(dib.GetPixel(x, y), 0u) << x << ", " << y;
      }
  // The edge pixel (29, 20): (100 - 81) * (0.5 / 10) = 0.95 of 256, rounded.
  ExpectPixels(dib, {{29, 20, Covered(243)}, {25, 20, White}, {20, 11, Covered(243)}});
}

TEST(DIBShapes, RingFWideRingsGoPixelByPixel) {
  TDIB dib(40, 40, 32);
  dib.RingF(20, 20, 5, 20, White, 1);
  ExpectPixels(dib, {{20, 20, 0},
                     {23, 20, 0},
                     {24, 20, 0},
                     {24, 21, Covered(32)},  // (17 - 16) * (0.5 / 4) of 256, truncated
                     {25, 20, White},
                     {38, 20, White},
                     {39, 20, Covered(249)}});  // (400 - 361) * (0.5 / 20) = 0.975 of 256, truncated
}

TEST(DIBShapes, RingFThinRingsEvaluateOnlyTheirBands) {
  TDIB dib(40, 40, 32);
  dib.RingF(20, 20, 10, 12, White, 1);
  ExpectPixels(dib, {{31, 20, Covered(245)},  // (144 - 121) / 24 of 256, rounded
                     {30, 20, White},
                     {29, 20, 0},
                     {28, 20, 0},
                     {20, 20, 0},
                     {9, 20, Covered(245)},
                     {20, 31, Covered(245)}});
  TDIB faint(40, 40, 32);
  faint.SetPixelMode(TPixelMode::Add);
  faint.RingF(20, 20, 10, 12, 0x40404040, 0.5f);
  EXPECT_EQ(faint.GetPixel(30, 20), 0x20202020u) << "through the add mode";
}

// Coordinates beyond the integer range end at its limits, NaN counts as 0, so wild arguments give clipped
// boxes (or none) rather than undefined conversions.
TEST(DIBShapes, WildArgumentsStayWithinTheBitmap) {
  TDIB dib(8, 8, 32);
  const float nan = std::numeric_limits<float>::quiet_NaN(), huge = 1e30f;
  dib.RingF(nan, 4, 0, 3, White, 1);
  dib.RingF(4, huge, 0, 3, White, 1);
  EXPECT_EQ(PixelBytes(dib), std::vector<uint8_t>(256, 0));
  TDIB rings(8, 8, 32);
  rings.RingF(4, 4, 0, huge, White, 1);
  EXPECT_EQ(PixelBytes(rings), std::vector<uint8_t>(256, 0xFF)) << "a disc over everything";
  rings.RingF(4, 4, 2, huge, 0, 1);
  rings.AngularRingF(4, 4, 0, huge, 0, 1, 4, 0, 0, 0, 0, 0);
  rings.AngularRingF(4, 4, 2, huge, 0, 1, 4, 0, 0, 0, 0, 0);
  EXPECT_EQ(rings.GetPixel(0, 0), 0u);
  dib.FillRectF({-huge, -huge, huge, huge}, White, 256, 0);
  EXPECT_EQ(PixelBytes(dib), std::vector<uint8_t>(256, 0xFF)) << "everything is inside";
  dib.MultiplyRect({0, 0, 8, 8}, huge);
  EXPECT_EQ(dib.GetPixel(7, 7), White);
  dib.MultiplyRect({0, 0, 8, 8}, nan);
  EXPECT_EQ(dib.GetPixel(7, 7), 0u);
}

TEST(DIBShapes, ShapesStayInsideTheClip) {
  TDIB dib(40, 40, 32);
  dib.SetClipRect({20, 0, 40, 20});
  dib.RingF(20, 20, 0, 10, White, 1);
  dib.LineF(0, 5, 39, 5, 3, White, 0, 1);
  dib.FillRectF({0.5f, 0.5f, 39.5f, 39.5f}, White, 256, 2);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if (!Platform::PtInRect({20, 0, 40, 20}, {x, y})) {
        ASSERT_EQ(dib.GetPixel(x, y), 0u) << x << ", " << y;
      }
}

}  // namespace
}  // namespace graphicstest
