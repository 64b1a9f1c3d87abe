#include <gtest/gtest.h>

#include <cmath>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"
#include "tests/platform/PlatformFixture.h"

using Platform::TRect;

namespace graphicstest {
namespace {

// The unit started on a headless platform, so the DSP library beside the test program is loaded.
class DIBRendererTest : public platformtest::TPlatformFixture {
 protected:
  DIBRendererTest() { DIBmp::Initialization(); }
  ~DIBRendererTest() override { DIBmp::Finalization(); }

  // An opaque square from (0, 0) to (size, size) in the renderer's coordinates.
  static void FillSquare(TAggRenderer* agg, double size) {
    agg->Operations->NoLine(agg);
    agg->Operations->SetFillColour(agg, 0xFFFF0000);
    agg->Operations->Rectangle(agg, 0, 0, size, size);
  }

  // The stored pixels that are not zero, as a rectangle (or empty).
  static TRect Painted(const TDIB& dib) {
    TRect painted;
    for (int32_t y = 0; y < dib.Height(); ++y)
      for (int32_t x = 0; x < dib.Width(); ++x)
        if (dib.GetPixel(x - dib.OriginX(), y - dib.OriginY()) != 0)
          painted = Platform::UnionRect(painted, {x, y, x + 1, y + 1});
    return painted;
  }
};

TEST_F(DIBRendererTest, MadeOnceOnFirstRequestForThirtyTwoBitBitmaps) {
  TDIB dib(10, 10, 32);
  EXPECT_FALSE(dib.HasAgg());
  TAggRenderer* agg = dib.Agg();
  ASSERT_NE(agg, nullptr);
  EXPECT_EQ(dib.Agg(), agg);
  FillSquare(agg, 4);
  EXPECT_EQ(Painted(dib), (TRect{0, 0, 4, 4}));
  EXPECT_EQ(dib.GetPixel(1, 1), 0xFFFF0000u);
  dib.FreeAgg();
  EXPECT_FALSE(dib.HasAgg());

  TDIB rgb(10, 10, 24);
  EXPECT_EQ(rgb.Agg(), nullptr);
  EXPECT_EQ(TDIB().Agg(), nullptr);
}

TEST_F(DIBRendererTest, ClipBoxAndOriginFollowTheBitmap) {
  TDIB dib(20, 20, 32);
  TAggRenderer* agg = dib.Agg();
  ASSERT_NE(agg, nullptr);
  dib.SetClipRect({2, 3, 6, 7}, cfSetAggClipBox);
  FillSquare(agg, 20);
  EXPECT_EQ(Painted(dib), (TRect{2, 3, 6, 7})) << "nothing outside the clip";

  TDIB moved(20, 20, 32);
  moved.Agg();
  moved.MoveOrigin(5, 4, omResetAggTransform);
  moved.ResetClipRect();
  FillSquare(moved.Agg(), 3);
  EXPECT_EQ(Painted(moved), (TRect{5, 4, 8, 7})) << "drawn at the origin";

  TDIB unflagged(20, 20, 32);
  unflagged.Agg();
  unflagged.MoveOrigin(5, 4, 0);
  FillSquare(unflagged.Agg(), 3);
  EXPECT_EQ(Painted(unflagged), (TRect{0, 0, 3, 3})) << "the transform moves only when asked";
  unflagged.ResetAggTransform();
  unflagged.FillRect({-5, -4, 15, 16}, 0, 256);
  FillSquare(unflagged.Agg(), 3);
  EXPECT_EQ(Painted(unflagged), (TRect{5, 4, 8, 7}));
}

TEST_F(DIBRendererTest, ANewStoreIsAttachedAndADepthWithoutRendererDropsIt) {
  TDIB dib(4, 4, 32);
  dib.Agg();
  dib.SetSize(12, 8, 32);
  FillSquare(dib.Agg(), 10);
  EXPECT_EQ(Painted(dib), (TRect{0, 0, 10, 8})) << "the new pixels, clipped to them";
  dib.SetBitCount(24);
  EXPECT_FALSE(dib.HasAgg());
}

TEST_F(DIBRendererTest, DensePixelsScaleTheRenderer) {
  struct TCase {
    int32_t PixelsPerInch;
    TRect Square;
  };
  // 288 / 192 = 1.5: a square of 2 covers 3 pixels; at 144 and below no scale is set.
  for (const TCase& c : {TCase{192, {0, 0, 3, 3}}, TCase{144, {0, 0, 2, 2}}, TCase{96, {0, 0, 2, 2}}}) {
    Backend->SetScreenPixelsPerInch(c.PixelsPerInch);
    TDIB dib(10, 10, 32);
    FillSquare(dib.Agg(), 2);
    EXPECT_EQ(Painted(dib), c.Square) << c.PixelsPerInch << " pixels per inch";
  }
}

TEST_F(DIBRendererTest, TransformHelpersWorkAboutLogicalPoints) {
  TDIB dib(20, 20, 32);
  dib.MoveOrigin(2, 2, omResetAggTransform);
  dib.AggScaleAround(1, 1, 2, 2, 0, 0);
  FillSquare(dib.Agg(), 2);  // (0, 0)..(2, 2) scaled about (1, 1): (-1, -1)..(3, 3), stored at (1, 1)..(5, 5)
  EXPECT_EQ(Painted(dib), (TRect{1, 1, 5, 5}));

  TDIB turned(20, 20, 32);
  turned.AggRotateAround(5, 5, 3.14159265358979, 0, 0);
  FillSquare(turned.Agg(), 2);  // a half turn about (5, 5)
  EXPECT_EQ(Painted(turned), (TRect{8, 8, 10, 10}));
}

TEST_F(DIBRendererTest, AggRingDrawsTheRimAndTheFace) {
  TDIB dib(30, 30, 32);
  TAggRenderer* agg = dib.Agg();
  ASSERT_NE(agg, nullptr);
  agg->Operations->NoLine(agg);
  agg->Operations->SetFillColour(agg, 0xFF00FF00);
  dib.AggRing(15, 15, 6, 3);
  EXPECT_EQ(dib.GetPixel(15, 15), 0xFF00FF00u);
  EXPECT_EQ(dib.GetPixel(15, 7), 0xFF00FF00u) << "in the rim";
  EXPECT_EQ(dib.GetPixel(15, 4), 0u);
  EXPECT_EQ(dib.GetPixel(0, 0), 0u);
}

TEST_F(DIBRendererTest, GradientTablesFollowTheirCurves) {
  TDIB dib(4, 4, 32);
  TAggRenderer* agg = dib.Agg();
  ASSERT_NE(agg, nullptr);
  const TAggGradientEntry* table = agg->Operations->GradientTable(agg, 1);
  struct TCase {
    float Shape;
    uint32_t Flags;
    int16_t At64, At128, At200;
  };
  // From 0 to 255 in every channel: 32640 at the end. Shape 1 is t cubed, -0.5 bends the other way, the
  // hump folds t into (t - 2)^2 t^2.
  const TCase cases[] = {{0, 0, 8192, 16384, 25600},
                         {1, 0, 516, 4128, 15748},
                         {-0.5f, 0, 13558, 22496, 28956},
                         {0, gtHump, 6290, 18456, 29674}};
  for (const TCase& c : cases) {
    dib.AggSetGradient(0x00000000, 0xFFFFFFFF, c.Shape, c.Flags, 1);
    EXPECT_EQ(table[0].Blue, 0);
    EXPECT_EQ(table[64].Green, c.At64) << c.Shape << ", " << c.Flags;
    EXPECT_EQ(table[128].Red, c.At128) << c.Shape << ", " << c.Flags;
    EXPECT_EQ(table[200].Alpha, c.At200) << c.Shape << ", " << c.Flags;
    EXPECT_EQ(table[255].Blue, 32640);
  }
  dib.AggSetGradient(0x000000FF, 0x00000000, 0, 0, 0);
  EXPECT_EQ(agg->Operations->GradientTable(agg, 0)[0].Blue, 32640) << "the other kind";

  dib.AggSetGradient3(0xFF000000, 0xFF0000FF, 0xFFFF00FF, 100, 0, 0, 0, 1);
  EXPECT_EQ(table[0].Blue, 0);
  EXPECT_EQ(table[99].Blue, 32640);
  EXPECT_EQ(table[100].Blue, 32640);
  EXPECT_EQ(table[100].Red, 0);
  EXPECT_EQ(table[255].Red, 32640);
  EXPECT_EQ(table[50].Alpha, 32640);

  dib.AggSetAngleGradient(0xFF102030, -16, 16, 0, 0, 1);
  EXPECT_EQ(table[0].Blue, (0x30 - 16) * 128);
  EXPECT_EQ(table[255].Red, (0x10 + 16) * 128);
  EXPECT_EQ(table[128].Alpha, 255 * 128);

  dib.AggSetAngleGradientFrom(0xFF404040, 0, 64, 200, 0, 1);
  EXPECT_EQ(table[0].Green, 64 * 128);
  EXPECT_EQ(table[199].Green, 64 * 128);
  EXPECT_EQ(table[200].Green, 64 * 128);
  EXPECT_EQ(table[255].Green, 128 * 128);
}

// Entry i of a straight gradient table folded into the hump, from channel value `from` to `to`: the product of
// two squares in single precision, (v - 2)^2 * v^2.
int16_t HumpEntry(int32_t i, int32_t from, int32_t to) {
  const float v = static_cast<float>(i) * (1.0f / 255.0f);
  const float hump = ((v - 2.0f) * (v - 2.0f)) * (v * v);
  const float start = static_cast<float>(from) * 128.0f, delta = static_cast<float>(to) * 128.0f - start;
  return static_cast<int16_t>(std::nearbyint(start + hump * delta));
}

// The same in double precision, which the single-precision entries stay within one of.
double ExactHumpEntry(int32_t i, int32_t from, int32_t to) {
  const double v = i / 255.0;
  return from * 128.0 + (v - 2.0) * (v - 2.0) * v * v * (to - from) * 128.0;
}

TEST_F(DIBRendererTest, TheHumpIsTheProductOfTwoSquares) {
  TDIB dib(4, 4, 32);
  TAggRenderer* agg = dib.Agg();
  ASSERT_NE(agg, nullptr);
  const TAggGradientEntry* table = agg->Operations->GradientTable(agg, 1);
  // Blue from 64 to 255, green from 0 to 255, red from 255 to 0, alpha from 200 to 17.
  dib.AggSetGradient(0xC8FF0040, 0x1100FFFF, 0, gtHump, 1);
  // Multiplied left to right, (v - 2) * (v - 2) * v * v rounds differently here: 30093.
  EXPECT_EQ(table[196].Blue, 30092);
  for (int32_t i = 0; i < 256; ++i) {
    const struct {
      int16_t Entry;
      int32_t From, To;
    } channels[] = {
        {table[i].Blue, 64, 255}, {table[i].Green, 0, 255}, {table[i].Red, 255, 0}, {table[i].Alpha, 200, 17}};
    for (const auto& c : channels) {
      EXPECT_EQ(c.Entry, HumpEntry(i, c.From, c.To)) << "entry " << i << " from " << c.From << " to " << c.To;
      EXPECT_NEAR(HumpEntry(i, c.From, c.To), ExactHumpEntry(i, c.From, c.To), 1.0) << "entry " << i;
    }
  }
}

TEST(DIBRendererWithoutLibrary, AggIsNil) {
  TDIB dib(4, 4, 32);
  EXPECT_EQ(dib.Agg(), nullptr);
  dib.SetClipRect({0, 0, 2, 2}, cfSetAggClipBox);
  dib.MoveOrigin(1, 1, omResetAggTransform);
  dib.ResetAggTransform();
  dib.AggRing(2, 2, 1, 1);
  dib.AggSetGradient(0, 0, 0, 0, 0);
  EXPECT_EQ(dib.GetPixel(1, 1), 0u) << "the helpers do nothing";
}

}  // namespace
}  // namespace graphicstest
