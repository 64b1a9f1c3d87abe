/*
 * Checks the operations that rework the pixels of a rectangle in place: scaling, premultiplying
 * and back, making opaque, box blur and trimming. Most tests set a few known pixels and compare
 * exact results, while the blur is also compared with a plain window mean over random input. The
 * last test shows that scaling and making opaque respect the clip.
 */
#include <gtest/gtest.h>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"

using Platform::TPoint;
using Platform::TRect;
using Platform::TSize;

namespace graphicstest {
namespace {

TEST(DIBRectOps, MultiplyScalesEveryByte) {
  struct TCase {
    int32_t BitCount;
    float Factor;
    int32_t Pixel, Expected;
  };
  // The 32-bit cases drop the fraction, 100.5 giving 100, while the 24-bit cases round to nearest
  // with ties to even. A product above 255 saturates, as 3 * 100 does in the last row.
  const TCase cases[] = {
      {32, 0.5f, 201, 100},    // f = 128: (201 * 128) >> 8
      {32, 1.5f, 201, 255},    // saturated
      {32, 0.999f, 255, 255},  // f = Round(255.744) = 256
      {24, 1.5f, 100, 150},    // f = 384 -> 192, shift 7: 100 * 192 / 128 = 150
      {24, 1.25f, 3, 4},       // f = 320 -> 160, shift 7: 480 / 128 = 3.75 -> 4
      {24, 0.75f, 5, 4},       // f = 192, shift 8: 960 / 256 = 3.75 -> 4
      {24, 0.5f, 3, 2},        // f = 128: 384 / 256 = 1.5, a tie, to even: 2
      {24, 0.5f, 5, 2},        // 640 / 256 = 2.5 -> 2
      {24, 3.0f, 100, 255},
  };
  for (const TCase& c : cases) {
    TDIB dib(1, 1, c.BitCount);
    for (int32_t i = 0; i < dib.BytesPerPixel(); ++i) StoreByte(dib, 0, 0, i) = static_cast<uint8_t>(c.Pixel);
    dib.MultiplyRect({0, 0, 1, 1}, c.Factor);
    for (int32_t i = 0; i < dib.BytesPerPixel(); ++i)
      EXPECT_EQ(StoreByte(dib, 0, 0, i), c.Expected) << c.BitCount << " bits, factor " << c.Factor << ", " << c.Pixel;
  }
}

TEST(DIBRectOps, PremultiplyAndBack) {
  TDIB dib(3, 1, 32);
  dib.SetPixel(0, 0, 0x80FF8001);
  dib.SetPixel(1, 0, 0x00FFFFFF);
  dib.SetPixel(2, 0, 0xFF123456);
  // Premultiplying rounds to nearest, but the way back truncates, so a round trip can lose one:
  // green 128 becomes 64, then 127. At alpha 0 the colour is lost for good.
  dib.PremultiplyRect({0, 0, 3, 1});
  EXPECT_EQ(dib.GetPixel(0, 0), 0x80804001u);  // 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25, 128 / 255 = 0.502
  EXPECT_EQ(dib.GetPixel(1, 0), 0x00000000u);
  EXPECT_EQ(dib.GetPixel(2, 0), 0xFF123456u);
  // Replaces the cleared pixel with colour 32 over alpha 16, which no premultiplying could yield:
  // 32 * 255 / 16 = 510, limited to 255.
  dib.SetPixel(1, 0, 0x10202020);
  dib.UnpremultiplyRect({0, 0, 3, 1});
  EXPECT_EQ(dib.GetPixel(0, 0), 0x80FF7F01u);  // min(255, 128 * 255 / 128), 64 * 255 / 128 = 127, 255 / 128 = 1
  EXPECT_EQ(dib.GetPixel(1, 0), 0x10FFFFFFu) << "colour above alpha saturates";
  EXPECT_EQ(dib.GetPixel(2, 0), 0xFF123456u) << "opaque pixels stay";
  dib.MakeOpaque({0, 0, 2, 1});
  EXPECT_EQ(dib.GetPixel(0, 0), 0xFFFF7F01u);
  EXPECT_EQ(dib.GetPixel(1, 0), 0xFFFFFFFFu);
}

TEST(DIBRectOps, BoxBlurAveragesTheWindowsInsideTheRectangle) {
  TDIB dib(6, 3, 24);
  // The values rise evenly in both directions, so each window's mean equals its centre and a
  // shifted window would show at once.
  for (int32_t x = 0; x < 6; ++x)
    for (int32_t y = 0; y < 3; ++y) StoreByte(dib, x, y, 0) = static_cast<uint8_t>(x * 10 + y);
  dib.BoxBlur({0, 0, 6, 3}, {3, 3}, {1, 1});
  // Only the middle row changes, columns 1 to 4: the mean of a 3 x 3 window is its centre here.
  for (int32_t x = 0; x < 6; ++x) {
    EXPECT_EQ(StoreByte(dib, x, 0, 0), x * 10);
    EXPECT_EQ(StoreByte(dib, x, 1, 0), x * 10 + 1);
    EXPECT_EQ(StoreByte(dib, x, 2, 0), x * 10 + 2);
  }
  TDIB spot(5, 5, 32);
  // A single 9 among zeros: each 3 x 3 window that contains it averages 9 / 9 = 1, which spreads
  // it over the nine pixels around (2, 2).
  spot.SetPixel(2, 2, 0x09090909);
  spot.BoxBlur({0, 0, 5, 5}, {3, 3}, {1, 1});
  for (int32_t y = 1; y < 4; ++y)
    for (int32_t x = 1; x < 4; ++x) EXPECT_EQ(spot.GetPixel(x, y), 0x01010101u) << x << ", " << y;
  EXPECT_EQ(spot.GetPixel(0, 0), 0u);
  const auto before = PixelBytes(spot);
  spot.BoxBlur({1, 0, 5, 5}, {3, 3}, {1, 1});  // 1 + 2 + 3 > 5: the window would reach past the bitmap
  EXPECT_EQ(PixelBytes(spot), before);
}

// The running sums against the plain mean of every window, over random rectangles, masks and anchors.
TEST(DIBRectOps, BoxBlurMatchesThePlainMeanOfEachWindow) {
  for (int32_t round = 0; round < 200; ++round) {
    TDIB dib(RandomInt(1, 30), RandomInt(1, 20), RandomInt(0, 1) ? 32 : 24);
    FillRandom(dib);
    const TRect rect{RandomInt(0, 10), RandomInt(0, 8), RandomInt(0, 30), RandomInt(0, 20)};
    const TSize mask{RandomInt(1, 6), RandomInt(1, 6)};
    const TPoint anchor{RandomInt(0, mask.Width - 1), RandomInt(0, mask.Height - 1)};
    const TDIB before(dib, true);
    dib.BoxBlur(rect, mask, anchor);
    const TRect r = Platform::IntersectRect(rect, {0, 0, dib.Width(), dib.Height()});
    // The blur is all or nothing: if twice the anchor plus the mask, counted from the rectangle's
    // corner, passes the bitmap's edge, no pixel may change.
    const bool fits = !Platform::IsRectEmpty(r) && r.Left + 2 * anchor.X + mask.Width <= dib.Width() &&
                      r.Top + 2 * anchor.Y + mask.Height <= dib.Height();
    // One result per window position, placed at the anchor: a width of 6 with a mask of 3 gives 4
    // columns. A mask wider than the rectangle gives a size of zero or less, caught by the empty
    // check below.
    const TRect changed = fits ? TRect::FromSize({r.Left + anchor.X, r.Top + anchor.Y},
                                                 {r.Width() - mask.Width + 1, r.Height() - mask.Height + 1})
                               : TRect{};
    for (int32_t y = 0; y < dib.Height(); ++y) {
      for (int32_t x = 0; x < dib.Width(); ++x) {
        for (int32_t c = 0; c < dib.BytesPerPixel(); ++c) {
          int32_t expected = StoreByte(before, x, y, c);
          if (!Platform::IsRectEmpty(changed) && Platform::PtInRect(changed, {x, y})) {
            int32_t sum = 0;
            // Sums come from the untouched copy, since pixels already blurred in the bitmap would
            // distort their neighbours' means.
            for (int32_t j = 0; j < mask.Height; ++j)
              for (int32_t i = 0; i < mask.Width; ++i) sum += StoreByte(before, x - anchor.X + i, y - anchor.Y + j, c);
            const int32_t count = mask.Width * mask.Height;
            // Adding half the count rounds halves up: a sum of 6 over 4 pixels is 1.5 and gives (6
            // + 2) / 4 = 2.
            expected = (sum + count / 2) / count;
          }
          ASSERT_EQ(StoreByte(dib, x, y, c), expected) << "round " << round << " at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST(DIBRectOps, TrimTransparentCutsZeroRowsAndColumns) {
  TDIB dib(8, 6, 32);
  // Black with alpha 1 still counts as content. The two pixels span columns 2 to 5 and rows 1 to
  // 3, so 4 x 3 pixels remain and the crop fields hold the cut from the left and top.
  dib.SetPixel(2, 1, 0x01000000);
  dib.SetPixel(5, 3, 0xFF00FF00);
  dib.TrimTransparent();
  EXPECT_EQ(dib.Width(), 4);
  EXPECT_EQ(dib.Height(), 3);
  EXPECT_EQ(dib.CropLeft, 2);
  EXPECT_EQ(dib.CropTop, 1);
  EXPECT_EQ(dib.GetPixel(0, 0), 0x01000000u);
  EXPECT_EQ(dib.GetPixel(3, 2), 0xFF00FF00u);
  TDIB clear(3, 3, 32);
  clear.TrimTransparent();
  EXPECT_TRUE(clear.Empty());
}

TEST(DIBRectOps, OperationsStayInsideTheClip) {
  TDIB dib(4, 1, 32);
  dib.FillRect({0, 0, 4, 1}, 0x80808080, 256);
  dib.SetClipRect({1, 0, 3, 1});
  dib.MultiplyRect({0, 0, 4, 1}, 0.5f);
  // Scaling halves alpha too, 0x80 to 0x40, so making the pixels opaque has to come second for
  // 0xFF to remain.
  dib.MakeOpaque({0, 0, 4, 1});
  EXPECT_EQ(dib.GetPixel(0, 0), 0x80808080u);
  EXPECT_EQ(dib.GetPixel(1, 0), 0xFF404040u);
  EXPECT_EQ(dib.GetPixel(3, 0), 0x80808080u);
}

}  // namespace
}  // namespace graphicstest
