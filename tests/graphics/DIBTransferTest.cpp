/*
 * Checks how one bitmap is drawn onto another, by alpha drawing, plain copying, copying with
 * borders and blending at a constant opacity. One-pixel cases pin the arithmetic of single bytes,
 * and small bitmaps pin clipping, bit positions and edges. A randomized test then redraws the
 * alpha case and compares every destination byte with a plain scalar formula, so that a pixel
 * written outside the drawn area fails as surely as a wrong value. Expected colours are written as
 * 0xAARRGGBB, while the stored bytes run blue, green, red, alpha.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"

using Platform::TPoint;
using Platform::TRect;

namespace graphicstest {
namespace {

// Copies the low bitCount / 8 bytes of the pixel straight into the store, so at 24 bits the top
// byte is dropped. The low byte coming first in memory is what makes blue the first stored byte.
std::unique_ptr<TDIB> Single(uint32_t pixel, int32_t bitCount = 32) {
  auto dib = std::make_unique<TDIB>(1, 1, bitCount);
  std::memcpy(dib->StoreBits(), &pixel, static_cast<size_t>(bitCount / 8));
  return dib;
}

// Draws a single source pixel over a single destination pixel and returns what the destination
// then holds, which leaves the arithmetic as the only thing that can differ.
uint32_t AlphaDrawn(uint32_t source, uint32_t destination, int32_t alpha) {
  const auto dest = Single(destination);
  Single(source)->AlphaDrawTo(*dest, 0, 0, {0, 0, 1, 1}, alpha);
  return dest->GetPixel(0, 0);
}

// The sign of Alpha picks the rule. From 0 up the source covers by its own alpha, scaled by Alpha
// / 256 while that is below 1; below 0 the bytes are mixed straight by -Alpha / 256.
struct TAlphaDrawCase {
  uint32_t Source, Destination;
  int32_t Alpha;
  uint32_t Expected;
};

const TAlphaDrawCase AlphaDrawCases[] = {
    {0xFF123456, 0xFFABCDEF, 256, 0xFF123456},    // an opaque source is copied
    {0x80402010, 0xFFFFFFFF, 256, 0xFFBF9F8F},    // s + ((256 * 127) >> 8)
    {0x80402010, 0x00000000, 256, 0x80402010},    // ((0 + 1) * 127) >> 8 = 0
    {0x80402010, 0x80808080, 300, 0xBF7F5F4F},    // above 256 the same rule: (129 * 127) >> 8 = 63
    {0xFF0000FF, 0x00000000, 128, 0x7F00007F},    // the source scaled first, alpha too
    {0xFF0000FF, 0xFFFFFFFF, 128, 0xFF8080FF},    // 127 + ((256 * 128) >> 8) saturates; 0 + 128
    {0xFF0000FF, 0x10101010, 1, 0x10101010},      // (255 * 1) >> 8 = 0, 17 * 255 >> 8 = 16
    {0x00C86400, 0x006464C8, -128, 0x00966464},   // straight: d + ((s - d) * 128) >> 8, source alpha unused
    {0x00000000, 0x01010101, -128, 0x00000000},   // -1 >> 8 is -1
    {0x00ABCDEF, 0xFF000000, -256, 0x00ABCDEF},   // -256 copies, transparent source included
    {0x00FF00FF, 0x8080FF00, -1000, 0x00FF00FF},  // beyond 256 it overshoots and saturates
    {0xFFFFFFFF, 0x12345678, 0, 0x12345678},
};

TEST(DIBAlphaDraw, EachRuleGivesItsBytes) {
  for (const TAlphaDrawCase& c : AlphaDrawCases)
    EXPECT_EQ(AlphaDrawn(c.Source, c.Destination, c.Alpha), c.Expected)
        << std::hex << c.Source << " onto " << c.Destination << " at " << std::dec << c.Alpha;
}

TEST(DIBAlphaDraw, ATransparentSourceLeavesEveryDestinationByte) {
  TDIB dest(256, 1, 32), source(256, 1, 32);
  // The multiplication puts x into all four bytes, so the row holds every byte value once per
  // channel. With source alpha 0 a byte becomes ((d + 1) * 255) >> 8, which is d again: 17 gives
  // 4590 >> 8 = 17, and 255 gives 255. Without the + 1, 17 would fall to 16.
  for (int32_t x = 0; x < 256; ++x) dest.SetPixel(x, 0, static_cast<uint32_t>(x) * 0x01010101u);
  const auto before = PixelBytes(dest);
  source.AlphaDrawTo(dest, 0, 0, {0, 0, 256, 1}, 256);
  EXPECT_EQ(PixelBytes(dest), before);
}

// Per byte of the formula, for the random comparison below.
int32_t AlphaDrawnByte(int32_t s, int32_t sA, int32_t d, int32_t alpha) {
  // The cap keeps the product within 32 bits, at most 255 * 65536. The shift rounds towards minus
  // infinity, so s = 0, d = 1 at -128 gives 1 + (-128 >> 8) = 0. The clamp is needed beyond -256:
  // s = 255, d = 0 at -1000 gives 996, cut to 255.
  if (alpha < 0) return std::clamp(d + (((s - d) * std::min(-alpha, 65536)) >> 8), 0, 255);
  if (alpha < 256) {
    s = (s * alpha) >> 8;
    sA = (sA * alpha) >> 8;
  }
  // A colour byte greater than its alpha can carry the sum past 255: s = 255 with sA = 0 over d =
  // 255 makes 510 before the limit.
  return std::min(255, s + (((d + 1) * (255 - sA)) >> 8));
}

TEST(DIBAlphaDraw, RandomRectanglesClipsAndOriginsMatchThePerPixelFormula) {
  static const int32_t alphas[] = {1, 64, 128, 255, 256, 400, -1, -128, -256, -300};
  for (int32_t round = 0; round < 300; ++round) {
    // Every fourth pair is of one width, so whole rows can meet whole rows.
    const int32_t width = RandomInt(1, 40);
    TDIB source(width, RandomInt(1, 10), 32), dest(round % 4 == 0 ? width : RandomInt(1, 50), RandomInt(1, 12), 32);
    FillRandom(source);
    FillRandom(dest);
    source.MoveOrigin(RandomInt(-4, 4), RandomInt(-2, 2));
    dest.MoveOrigin(RandomInt(-4, 8), RandomInt(-2, 4));
    const bool wholeRows = round % 4 == 0;
    // Applied after the origin has moved, so the clip is in logical coordinates. Left may exceed
    // right here, in which case no pixel passes the test below and the destination must stay as it
    // was.
    if (!wholeRows) dest.IntersectClipRect({RandomInt(-10, 10), RandomInt(-5, 5), RandomInt(0, 50), RandomInt(0, 12)});
    // A stored column is the logical one plus the origin. With a width of 10 and an origin of 3
    // the whole-row rectangle runs from -3 to 7, which is stored columns 0 to 9; x is chosen
    // likewise to hit the destination's stored column 0.
    const TRect sourceRect = wholeRows
                                 ? TRect{-source.OriginX(), RandomInt(-3, 6), width - source.OriginX(), 20}
                                 : TRect{RandomInt(-6, 20), RandomInt(-3, 6), RandomInt(-6, 45), RandomInt(-3, 12)};
    const int32_t x = wholeRows ? -dest.OriginX() : RandomInt(-10, 40);
    const int32_t y = RandomInt(-5, 10), alpha = alphas[RandomInt(0, 9)];
    // The formula needs the bytes from before the draw, so the copy has to be taken first.
    const TDIB before(dest, true);
    source.AlphaDrawTo(dest, x, y, sourceRect, alpha);
    // Visits the whole destination and not just the drawn rectangle, so that stray writes outside
    // the clip are found too.
    for (int32_t dy = 0; dy < dest.Height(); ++dy) {
      for (int32_t dx = 0; dx < dest.Width(); ++dx) {
        // Logical positions of this destination pixel and of the source pixel that lands on it.
        const TPoint at{dx - dest.OriginX(), dy - dest.OriginY()};
        // Undoes the placement of the source rectangle's corner at (x, y). With x = 5 and Left =
        // -2, the destination pixel at 7 comes from source column 0.
        const TPoint from{at.X - x + sourceRect.Left, at.Y - y + sourceRect.Top};
        // A pixel changes only if it lies in the destination clip, its source lies in the
        // requested rectangle, and that source position exists in the bitmap.
        const bool drawn = PtInRect(dest.ClipRect(), at) && PtInRect(sourceRect, from) &&
                           PtInRect({-source.OriginX(), -source.OriginY(), source.Width() - source.OriginX(),
                                     source.Height() - source.OriginY()},
                                    from);
        for (int32_t i = 0; i < 4; ++i) {
          const int32_t d = StoreByte(before, dx, dy, i);
          // Adding the origin turns the logical source position back into a stored one. The source
          // is read only when the pixel is drawn, since otherwise the position may lie outside the
          // bitmap. Byte 3 is the alpha that governs all four bytes.
          const int32_t expected =
              drawn
                  ? AlphaDrawnByte(StoreByte(source, from.X + source.OriginX(), from.Y + source.OriginY(), i),
                                   StoreByte(source, from.X + source.OriginX(), from.Y + source.OriginY(), 3), d, alpha)
                  : d;
          ASSERT_EQ(StoreByte(dest, dx, dy, i), expected)
              << "round " << round << " at (" << dx << ", " << dy << ") byte " << i << " alpha " << alpha;
        }
      }
    }
  }
}

TEST(DIBCopy, EachPairOfDepths) {
  const auto same = Single(0x11111111);
  Single(0xAABBCCDD)->CopyTo(*same, 0, 0, {0, 0, 1, 1});
  EXPECT_EQ(PixelBytes(*same), (std::vector<uint8_t>{0xDD, 0xCC, 0xBB, 0xAA}));
  const auto opaque = Single(0x11111111);
  Single(0x00BBCCDD, 24)->CopyTo(*opaque, 0, 0, {0, 0, 1, 1});
  EXPECT_EQ(opaque->GetPixel(0, 0), 0xFFBBCCDDu) << "24 onto 32 sets the alpha";
  const auto rgb = Single(0x111111, 24);
  Single(0x80BBCCDD)->CopyTo(*rgb, 0, 0, {0, 0, 1, 1});
  EXPECT_EQ(rgb->GetPixel(0, 0), 0x00BBCCDDu) << "32 onto 24 drops it";

  // The pixel value of an 8-bit bitmap is an index, so 7 must come out as table entry 7, with
  // alpha set although the entry has none.
  TDIB indexed(4, 1, 8);
  indexed.Image().ColourTable[7] = 0x00102030;
  indexed.SetPixel(2, 0, 7);
  TDIB colours(4, 1, 32);
  indexed.CopyTo(colours, 0, 0, {0, 0, 4, 1});
  EXPECT_EQ(colours.GetPixel(2, 0), 0xFF102030u) << "through the colour table";

  TDIB packed(2, 1, 16);
  packed.SetPixel(1, 0, 0x00FF8000);  // 5-5-5: 0x1F, 0x10, 0
  TDIB unpacked(2, 1, 24);
  packed.CopyTo(unpacked, 0, 0, {0, 0, 2, 1});
  // The five-bit green 0x10 widens to (16 << 3) | (16 >> 2) = 132, which is 0x84 and not the 0x80
  // that was set.
  EXPECT_EQ(unpacked.GetPixel(1, 0), 0x00FF8400u) << "through the channel masks, high bits repeated";

  // Source and destination start at different bit offsets, 2 and 1, so the copy has to shift bits
  // and carry them across a byte boundary. The leftmost pixel is the highest bit of a byte.
  TDIB bits(12, 1, 1), bitsCopy(12, 1, 1);
  bits.SetPixel(3, 0, 1);
  bits.SetPixel(10, 0, 1);
  bits.CopyTo(bitsCopy, 1, 0, {2, 0, 12, 1});
  EXPECT_EQ(bitsCopy.StoreBits()[0], 0x20);  // pixel 3 lands at 2
  EXPECT_EQ(bitsCopy.StoreBits()[1], 0x40);  // pixel 10 at 9
}

TEST(DIBCopy, ClipsBothSidesAndCopiesOverlapsWithinOneBitmap) {
  TDIB source(4, 4, 32), dest(6, 6, 32);
  // Each pixel gets its own non-zero number, so a misplaced pixel can be told from a right one and
  // from an untouched one.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) source.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 4 + x + 1));
  dest.SetClipRect({2, 2, 6, 6});
  source.CopyTo(dest, 1, 1, {-1, 0, 4, 4});  // one column outside the source, one row above the clip
  EXPECT_EQ(dest.GetPixel(2, 2), 0xFF000000u | 5) << "source (0, 1)";
  EXPECT_EQ(dest.GetPixel(5, 4), 0xFF000000u | 16) << "source (3, 3)";
  EXPECT_EQ(dest.GetPixel(1, 2), 0u);
  EXPECT_EQ(dest.GetPixel(2, 1), 0u);

  // Source and destination overlap. Row y must receive the old row y - 1, giving 1, 5 and 9 in
  // column 0; copying from the top down in place would spread row 0 over all of them.
  source.CopyTo(source, 0, 1, {0, 0, 4, 3});  // scroll down by a row
  for (int32_t y = 1; y < 4; ++y)
    EXPECT_EQ(source.GetPixel(0, y), 0xFF000000u | static_cast<uint32_t>((y - 1) * 4 + 1));
  source.CopyToXYWH(dest, 0, 0, {1, 1, 1, 1});
  EXPECT_EQ(dest.GetPixel(0, 0), 0u) << "outside the clip";
}

TEST(DIBCopy, BorderedCopiesReplicateOrClearTheEdges) {
  TDIB source(2, 1, 32);
  source.SetPixel(0, 0, 0xFF000001);
  source.SetPixel(1, 0, 0xFF000002);
  TDIB dest(5, 3, 32);
  // Starting from white shows whether a border pixel was really written. The borders of 1 and 2
  // columns and 1 and 1 rows around the 2 by 1 source fill the 5 by 3 bitmap exactly.
  dest.FillRect({0, 0, 5, 3}, 0xFFFFFFFF, 256);
  source.CopyBorderedTo(dest, 0, 0, {0, 0, 2, 1}, {1, 1, 2, 1}, true);
  const uint32_t one = 0xFF000001, two = 0xFF000002;
  for (int32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(dest.GetPixel(0, y), one);
    EXPECT_EQ(dest.GetPixel(1, y), one);
    EXPECT_EQ(dest.GetPixel(2, y), two);
    EXPECT_EQ(dest.GetPixel(4, y), two);
  }
  source.CopyBorderedTo(dest, 0, 0, {0, 0, 2, 1}, {1, 1, 2, 1}, false);
  EXPECT_EQ(dest.GetPixel(0, 0), 0u);
  EXPECT_EQ(dest.GetPixel(1, 1), one);
  EXPECT_EQ(dest.GetPixel(3, 1), 0u);
}

TEST(DIBBlend, SameDepthsMixByConstantOpacity) {
  // A positive BitCount is the depth of both bitmaps; 0 stands for 32 onto 24 bits and -1 for 24
  // onto 32.
  struct TCase {
    uint32_t Source, Destination;
    int32_t BitCount, Alpha;
    uint32_t Expected;
  };
  const TCase cases[] = {
      {0xFFFFFFFF, 0x00000000, 32, 128, 0x80808080},  // 255 * 128 / 255
      {0x00FF0000, 0x000000FF, 24, 64, 0x004000BF},
      {0x12345678, 0x9ABCDEF0, 32, 300, 0x12345678},  // clamped to 255: the source
      {0x12345678, 0x9ABCDEF0, 32, 0, 0x9ABCDEF0},
      {0x12345678, 0x9ABCDEF0, 32, -3, 0x9ABCDEF0},
      // Across depths the platform's compositing: a 32-bit source covers by its own alpha.
      {0x40404040, 0x00C8C8C8, 0, 255, 0x00D6D6D6},   // 64 + 200 * 191 / 255
      {0x00000000, 0xFFFFFFFF, -1, 128, 0xFF7F7F7F},  // an opaque 24-bit source covers by the constant
  };
  for (const TCase& c : cases) {
    const int32_t from = c.BitCount > 0 ? c.BitCount : c.BitCount == 0 ? 32 : 24;
    const int32_t to = c.BitCount > 0 ? c.BitCount : c.BitCount == 0 ? 24 : 32;
    const auto dest = Single(c.Destination, to);
    Single(c.Source, from)->BlendTo(*dest, 0, 0, {0, 0, 1, 1}, c.Alpha);
    EXPECT_EQ(dest->GetPixel(0, 0), c.Expected) << std::hex << c.Source << " onto " << c.Destination << std::dec << ", "
                                                << from << " to " << to << " bits at " << c.Alpha;
  }
}

}  // namespace
}  // namespace graphicstest
