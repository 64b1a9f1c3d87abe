#include <gtest/gtest.h>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBTestSupport.h"
#include "tests/platform/PlatformSession.h"

namespace graphicstest {
namespace {

// The unit started on a headless platform, so the DSP library beside the test program is loaded.
class DIBRendererTest : public platformtest::TPlatformSession {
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
  dib.SetClipRect({2, 3, 6, 7}, 1);
  FillSquare(agg, 20);
  EXPECT_EQ(Painted(dib), (TRect{2, 3, 6, 7})) << "nothing outside the clip";

  TDIB moved(20, 20, 32);
  moved.Agg();
  moved.MoveOrigin(5, 4, 1);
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

TEST(DIBRendererWithoutLibrary, AggIsNil) {
  TDIB dib(4, 4, 32);
  EXPECT_EQ(dib.Agg(), nullptr);
  dib.SetClipRect({0, 0, 2, 2}, 1);
  dib.MoveOrigin(1, 1, 1);
  dib.ResetAggTransform();
}

}  // namespace
}  // namespace graphicstest
