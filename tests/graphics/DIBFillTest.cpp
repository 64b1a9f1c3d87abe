/*
 * Checks the rectangle fills of TDIB, first with fixed figures, then against FilledByte, a
 * per-byte model of the fill arithmetic. The table test drives one-pixel bitmaps through
 * hand-worked cases, and the random test compares each stored byte with what FilledByte makes of a
 * copy taken before the fill. Frames and patterns are read back through Picture, which turns
 * pixels into rows of letters. The random cases come from one shared generator, so adding or
 * removing a draw changes the cases that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"

using Platform::TRect;

namespace graphicstest {
namespace {

// FillRect per byte: p of the pixel, c of the colour.
int32_t FilledByte(TPixelMode mode, int32_t bytesPerPixel, int32_t alpha, int32_t p, int32_t c) {
  // Alpha is not capped at 256 in the add and subtract modes: with alpha 1000 a colour byte of 1
  // counts as 1000 >> 8 = 3, so a pixel of 3 becomes 6.
  switch (mode) {
    case TPixelMode::Add:
      return std::min(255, p + std::min(255, (c * alpha) >> 8));
    case TPixelMode::Subtract:
      return std::max(0, p - std::min(255, (c * alpha) >> 8));
    default:
      // The colour replaces the pixel from 256 up. At 255 the blend still runs, and 255 over 0
      // gives 65025 >> 8 = 254.
      if (alpha > 255) return c;
      if (bytesPerPixel == 4) return (c * alpha + p * (256 - alpha)) >> 8;
      return std::min(255, ((p * (256 - alpha)) >> 8) + ((c * alpha) >> 8));
  }
}

TEST(DIBFill, TheDocumentedFigures) {
  TDIB dib(4, 4, 32);
  dib.FillRect({0, 0, 2, 2}, 0xFFFFFFFF, 128);
  // 255 * 128 >> 8 = 127 in each byte over a zero pixel. The right edge is exclusive, so column 2
  // stays zero.
  EXPECT_EQ(dib.GetPixel(1, 1), 0x7F7F7F7Fu);
  EXPECT_EQ(dib.GetPixel(2, 1), 0u);
  dib.FillRect({0, 0, 4, 4}, 0x12345678, 256);
  EXPECT_EQ(dib.GetPixel(3, 3), 0x12345678u) << "opaque fills write the colour exactly, alpha included";
  const auto before = PixelBytes(dib);
  dib.FillRect({0, 0, 4, 4}, 0xFFFFFFFF, 0);
  dib.FillRect({0, 0, 4, 4}, 0xFFFFFFFF, -5);
  dib.FillRect({2, 2, 2, 4}, 0xFFFFFFFF, 256);
  EXPECT_EQ(PixelBytes(dib), before) << "no alpha or no area: nothing";

  TDIB rgb(3, 1, 24);
  rgb.FillRect({1, 0, 2, 1}, 0xFFA0B0C0, 256);
  // Bytes are stored blue first, so 0xFFA0B0C0 appears as C0 B0 A0 in the middle pixel.
  EXPECT_EQ(PixelBytes(rgb), (std::vector<uint8_t>{0, 0, 0, 0xC0, 0xB0, 0xA0, 0, 0, 0}))
      << "three bytes per pixel, the alpha byte of the colour unused";
}

struct TFillCase {
  TPixelMode Mode;
  int32_t BitCount, Alpha, Pixel, Colour, Expected;
};

// The 32- and 24-bit normal fills round differently: one shift of the sum against two shifted terms.
using enum TPixelMode;
// Pixel 200, colour 50, alpha 100: 32 bits give (5000 + 31200) >> 8 = 141, 24 bits give 19 + 121 =
// 140.
const TFillCase FillCases[] = {
    {Normal, 32, 100, 200, 50, 141}, {Normal, 24, 100, 200, 50, 140},    {Normal, 32, 255, 0, 255, 254},
    {Normal, 24, 255, 0, 255, 254},  {Normal, 32, 1, 255, 0, 254},       {Normal, 24, 1, 255, 0, 254},
    {Normal, 32, 300, 9, 77, 77},    {Add, 32, 128, 200, 100, 250},      {Add, 24, 256, 200, 100, 255},
    {Add, 32, 1000, 3, 1, 6},        {Subtract, 24, 128, 200, 100, 150}, {Subtract, 32, 256, 99, 100, 0},
};

TEST(DIBFill, EachModeAndDepthFollowsItsFormula) {
  for (const TFillCase& c : FillCases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode) << ", " << c.BitCount << " bits, alpha "
                                    << c.Alpha);
    TDIB dib(1, 1, c.BitCount);
    for (int32_t i = 0; i < dib.BytesPerPixel(); ++i) StoreByte(dib, 0, 0, i) = static_cast<uint8_t>(c.Pixel);
    dib.SetPixelMode(c.Mode);
    // The multiplication copies the colour byte into all four channels, 50 becoming 0x32323232, so
    // one expected value serves every byte at either depth.
    dib.FillRect({0, 0, 1, 1}, static_cast<uint32_t>(c.Colour) * 0x01010101u, c.Alpha);
    for (int32_t i = 0; i < dib.BytesPerPixel(); ++i) EXPECT_EQ(StoreByte(dib, 0, 0, i), c.Expected);
  }
}

// The row loops against the formula pixel by pixel: random rectangles partly outside random clips, random
// origins, every mode and depth, alphas where the arithmetic turns.
TEST(DIBFill, RandomRectanglesClipsAndOriginsMatchThePerPixelFormula) {
  for (int32_t round = 0; round < 300; ++round) {
    const int32_t bitCount = RandomInt(0, 1) ? 32 : 24;
    const auto mode = static_cast<TPixelMode>(RandomInt(0, 2));
    // FilledByte has no case for an alpha of zero or below, so the list has to start at 1.
    static const int32_t alphas[] = {1, 2, 127, 128, 129, 200, 255, 256, 257, 600};
    const int32_t alpha = alphas[RandomInt(0, 9)];
    const uint32_t colour = static_cast<uint32_t>(RandomInt(INT32_MIN, INT32_MAX));
    TDIB dib(RandomInt(1, 70), RandomInt(1, 12), bitCount);
    FillRandom(dib);
    dib.MoveOrigin(RandomInt(-5, 20), RandomInt(-3, 6));
    const TRect clip{RandomInt(-dib.OriginX(), 30), RandomInt(-dib.OriginY(), 5), 0, 0};
    // Every fourth fill covers whole rows, which run as one.
    const bool wholeRows = round % 4 == 0;
    if (!wholeRows)
      dib.IntersectClipRect({clip.Left, clip.Top, clip.Left + RandomInt(0, 60), clip.Top + RandomInt(0, 10)});
    // With widths up to 70 and origins from -5 to 20, logical columns lie between -20 and 74, so
    // -100 to 100 covers them all. Right or bottom may come out below left or top; such a
    // rectangle must change nothing.
    const TRect rect = wholeRows
                           ? TRect{-100, RandomInt(-10, 10), 100, RandomInt(-10, 14)}
                           : TRect{RandomInt(-30, 40), RandomInt(-10, 10), RandomInt(-30, 70), RandomInt(-10, 14)};
    const TDIB before(dib, true);
    dib.SetPixelMode(mode);
    dib.FillRect(rect, colour, alpha);
    const TRect changed = Platform::IntersectRect(rect, dib.ClipRect());
    for (int32_t y = 0; y < dib.Height(); ++y) {
      for (int32_t x = 0; x < dib.Width(); ++x) {
        // The loops walk store positions, while the rectangle and the clip are relative to the
        // origin, hence the subtraction.
        const bool inside = Platform::PtInRect(changed, {x - dib.OriginX(), y - dib.OriginY()});
        for (int32_t i = 0; i < dib.BytesPerPixel(); ++i) {
          const int32_t p = StoreByte(before, x, y, i);
          const int32_t expected = inside ? FilledByte(mode, dib.BytesPerPixel(), alpha, p, ColourByte(colour, i)) : p;
          ASSERT_EQ(StoreByte(dib, x, y, i), expected)
              << "round " << round << " at (" << x << ", " << y << ") byte " << i << ", mode " << static_cast<int>(mode)
              << ", " << bitCount << " bits, alpha " << alpha;
        }
      }
    }
  }
}

// Which pixels of a 10 x 8 bitmap carry which colour, one letter per pixel ('.' untouched).
std::vector<std::string> Picture(const TDIB& dib, const std::vector<std::pair<uint32_t, char>>& colours) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < dib.Height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < dib.Width(); ++x) {
      // The whole 32-bit value has to match, alpha included. If two entries held the same colour,
      // the later one would win.
      char letter = '.';
      for (const auto& [colour, name] : colours)
        if (dib.GetPixel(x, y) == colour) letter = name;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DIBFill, FramesAreBandsOfFills) {
  TDIB dib(10, 8, 32);
  dib.FillFramedRect({1, 1, 9, 7}, 0xFF0000FF, 0xFF00FF00, 256, 2);
  EXPECT_EQ(Picture(dib, {{0xFF0000FF, 'f'}, {0xFF00FF00, 'i'}}),
            (std::vector<std::string>{"..........", ".ffffffff.", ".ffffffff.", ".ffiiiiff.", ".ffiiiiff.",
                                      ".ffffffff.", ".ffffffff.", ".........."}));
  TDIB bevel(10, 8, 32);
  // The dark colour takes both shared corners: top right (5, 0) and bottom left (0, 3).
  bevel.BevelFrame({0, 0, 6, 4}, 0xFFFFFFFF, 0xFF000000, 256);
  EXPECT_EQ(Picture(bevel, {{0xFFFFFFFF, 'L'}, {0xFF000000, 'D'}}),
            (std::vector<std::string>{"LLLLLD....", "L....D....", "L....D....", "DDDDDD....", "..........",
                                      "..........", "..........", ".........."}));
  TDIB thick(10, 8, 32);
  thick.FrameRect({0, 0, 10, 8}, 0xFF0000FF, 256, 5);
  EXPECT_EQ(Picture(thick, {{0xFF0000FF, 'f'}})[3], "ffffffffff") << "bands wider than half overlap, no gap";
  TDIB huge(10, 8, 32);
  // A band edge worked out as 2 + INT32_MAX would not fit in int32_t, yet the frame must still end
  // at the rectangle's own edges.
  huge.FrameRect({2, 2, 6, 6}, 0xFF0000FF, 256, INT32_MAX);
  EXPECT_EQ(Picture(huge, {{0xFF0000FF, 'f'}})[4], "..ffff....") << "thicker than the rectangle: all of it";
}

TEST(DIBFill, PatternsRepeatFromTheDitherOrigin) {
  TDIB dib(6, 2, 32);
  dib.FillPattern({0, 0, 6, 2}, 0xFF000001, 0xFF000002, 0xFF000003, pkChecker);
  EXPECT_EQ(Picture(dib, {{0xFF000001, '1'}, {0xFF000002, '2'}}), (std::vector<std::string>{"121212", "212121"}));
  dib.SetDitherOrigin(1, 0);
  // Columns cycle 1, 2, 3, 2 from the origin. With the origin at x = 1, column 0 is the last step
  // of the previous cycle and shows 2.
  dib.FillPattern({0, 0, 6, 2}, 0xFF000001, 0xFF000002, 0xFF000003, pkColumns);
  EXPECT_EQ(Picture(dib, {{0xFF000001, '1'}, {0xFF000002, '2'}, {0xFF000003, '3'}}),
            (std::vector<std::string>{"212321", "212321"}));
}

}  // namespace
}  // namespace graphicstest
