/*
 * Compares TileNineSlice, pixel by pixel, with a simple model of where each target pixel should
 * come from. The source pictures encode their own coordinates in every pixel, so a wrong slice or
 * offset shows up as a wrong value. One table of cases drives both the bitmap and the device
 * context test, and each also checks that the target's clip is left as it was. SourceOf works out
 * one axis at a time and ExpectedPixel joins the two and applies the clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "src/controls/NineSliceTiling.h"
#include "src/graphics/DIBmp.h"

using Platform::TRect;
using Platform::TSize;

namespace controlstest {
namespace {

// Zero cannot be confused with a picture pixel, since those all have 0xFF in the top byte.
constexpr uint32_t Background = 0x00000000;

// Every pixel of the picture names its own place: 0xFF, then x, then y, then a marker byte.
uint32_t PicturePixel(int32_t x, int32_t y) {
  // Pixel (3, 5) becomes 0xFF03055A. Each coordinate has one byte, so pictures must stay within
  // 256 pixels a side.
  return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x5Au;
}

std::unique_ptr<TDIB> NamedPicture(TSize size) {
  auto picture = std::make_unique<TDIB>(size.Width, size.Height, 32);
  for (int32_t y = 0; y < size.Height; ++y)
    for (int32_t x = 0; x < size.Width; ++x) picture->SetPixel(x, y, PicturePixel(x, y));
  return picture;
}

// Where the picture's pixel for area position d comes from along one axis (outside the picture: none): the
// trailing margin at the far edge wins over everything, the leading margin at the near edge, the middle
// repeats.
int32_t SourceOf(int32_t d, int32_t picture, int32_t lead, int32_t trail, int32_t area) {
  // With a picture of 30, margins of 10 and an area of 100, position 95 comes from 20 + (95 - 90)
  // = 25. In an area of 15 the trailing margin starts at 5, so just five leading pixels remain.
  if (trail > 0 && d >= area - trail) return picture - trail + (d - (area - trail));
  if (d < lead) return d;
  const int32_t middle = picture - lead - trail;
  // In the same picture position 37 comes from 10 + 27 % 10 = 17. Without a middle there is
  // nothing to repeat, and the check also avoids a remainder by zero.
  return middle > 0 ? lead + (d - lead) % middle : -1;
}

uint32_t ExpectedPixel(int32_t x, int32_t y, TSize picture, const TRect& margins, TSize area, const TRect& clip) {
  if (!Platform::PtInRect(Platform::IntersectRect(clip, {0, 0, area.Width, area.Height}), {x, y})) return Background;
  const int32_t sx = SourceOf(x, picture.Width, margins.Left, margins.Right, area.Width);
  const int32_t sy = SourceOf(y, picture.Height, margins.Top, margins.Bottom, area.Height);
  // Margins wider than the picture give positions outside it: with a picture of 8 and a leading
  // margin of 12, positions 8 to 11 have no source and stay background.
  const bool inPicture = sx >= 0 && sx < picture.Width && sy >= 0 && sy < picture.Height;
  return inPicture ? PicturePixel(sx, sy) : Background;
}

struct TTilingCase {
  const char* Name;
  TSize Picture;
  // Four widths, not a rectangle: {3, 5, 7, 2} on a 20 by 16 picture leaves a middle of 10 by 9.
  // Across an area of 45 it has 35 pixels to fill, three full repeats and a cut one of 5.
  TRect Margins;
  TSize Area;
  TRect Clip;  // of the target, in area coordinates
};

const TRect Everything{-1000, -1000, 1000, 1000};

const TTilingCase TilingCases[] = {
    // The corners once, the 10-pixel middle strip 8 times across and 3 times down.
    {"thirty by thirty with margins of ten on a hundred by fifty", {30, 30}, {10, 10, 10, 10}, {100, 50}, Everything},
    {"no margins tile the whole picture", {30, 30}, {0, 0, 0, 0}, {100, 50}, Everything},
    {"uneven margins end on a cut middle band", {20, 16}, {3, 5, 7, 2}, {45, 33}, Everything},
    {"an area smaller than its margins shows the far margins over the near ones",
     {30, 30},
     {10, 10, 10, 10},
     {15, 12},
     Everything},
    {"margins that leave no middle repeat nothing between them", {20, 20}, {10, 10, 10, 10}, {50, 50}, Everything},
    {"margins wider than the picture", {8, 8}, {12, 0, 0, 12}, {40, 30}, Everything},
    {"the target's clip limits the pieces", {30, 30}, {10, 10, 10, 10}, {100, 50}, {25, 5, 61, 43}},
    {"the area limits the pieces inside a larger target", {30, 30}, {10, 10, 10, 10}, {70, 20}, Everything},
};

// Larger than every area in the table even after the shift by (5, 3), so drawing past an area's
// edge lands on pixels that are compared.
constexpr TSize Target{120, 60};

std::string Describe(const TTilingCase& c, int32_t x, int32_t y) {
  return std::string(c.Name) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(NineSliceTiling, IntoABitmapEachPixelComesFromItsSlice) {
  for (const TTilingCase& c : TilingCases) {
    const auto picture = NamedPicture(c.Picture);
    TDIB dest(Target.Width, Target.Height, 32);
    dest.FillRect({0, 0, Target.Width, Target.Height}, Background, 256);
    // The painter's coordinates: the area's (0, 0) lies at (5, 3) of the bitmap.
    dest.MoveOrigin(5, 3);
    // Set after the origin moved, so it is in area coordinates, where the whole bitmap is {-5, -3,
    // 115, 57}.
    dest.SetClipRect(Platform::IntersectRect(c.Clip, {-5, -3, Target.Width - 5, Target.Height - 3}));
    const TRect clipBefore = dest.ClipRect();
    TileNineSlice(*picture, c.Margins, dest, c.Area);
    EXPECT_EQ(dest.ClipRect(), clipBefore) << c.Name;
    for (int32_t y = -3; y < Target.Height - 3; ++y)
      for (int32_t x = -5; x < Target.Width - 5; ++x)
        ASSERT_EQ(dest.GetPixel(x, y), ExpectedPixel(x, y, c.Picture, c.Margins, c.Area, c.Clip)) << Describe(c, x, y);
  }
}

TEST(NineSliceTiling, ThroughADeviceContextEachPixelComesFromItsSlice) {
  for (const TTilingCase& c : TilingCases) {
    const auto picture = NamedPicture(c.Picture);
    std::vector<uint32_t> pixels(size_t(Target.Width) * Target.Height, Background);
    auto dc = Platform::TDeviceContext::ForPixels({pixels.data(), Target.Width, Target.Height, Target.Width * 4});
    // Logical (-5, -3) falls on the first pixel, which puts the area's (0, 0) at pixel (5, 3), as
    // in the bitmap test. The clip below is then given in area coordinates.
    dc->SetWindowOrigin({-5, -3});
    dc->IntersectClipRect(c.Clip);
    Platform::TRegion clipBefore;
    ASSERT_TRUE(dc->ReadClipRegion(clipBefore));
    TileNineSlice(*picture, c.Margins, *dc, c.Area);
    Platform::TRegion clipAfter;
    ASSERT_TRUE(dc->ReadClipRegion(clipAfter));
    EXPECT_TRUE(clipAfter == clipBefore) << c.Name;
    EXPECT_EQ(dc->WindowOrigin(), (Platform::TPoint{-5, -3})) << c.Name;
    for (int32_t y = -3; y < Target.Height - 3; ++y)
      for (int32_t x = -5; x < Target.Width - 5; ++x)
        ASSERT_EQ(pixels[size_t(y + 3) * Target.Width + size_t(x + 5)],
                  ExpectedPixel(x, y, c.Picture, c.Margins, c.Area, c.Clip))
            << Describe(c, x, y);
  }
}

TEST(NineSliceTiling, AnEmptyPictureDrawsNothing) {
  const TDIB empty;
  TDIB dest(10, 10, 32);
  dest.FillRect({0, 0, 10, 10}, 0xFF123456, 256);
  // The margins are not empty although the picture is, so there are slices to fill but no pixels
  // to fill them from.
  TileNineSlice(empty, {1, 1, 1, 1}, dest, {10, 10});
  EXPECT_EQ(dest.GetPixel(4, 4), 0xFF123456u);
}

}  // namespace
}  // namespace controlstest
