/*
 * Paints window frames into plain pixel arrays and compares them pixel by pixel with a colour
 * worked out separately for each position. Each target starts filled with a marker colour, so the
 * checks see both what the frame paints and that the client area is left alone. The plain frame is
 * checked against a small model built on FrameShadesOf, whose own arithmetic is tested first; the
 * wallpaper frame is checked against the tile repeated from the window's corner.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "src/controls/WindowFrames.h"

using Platform::TRect;
using Platform::TSize;

namespace controlstest {
namespace {

// The top byte is 0x12, while the painted colours expected here have 0xFF there, so no painted
// pixel can pass for an untouched one.
constexpr uint32_t Untouched = 0x12345678;

// A platform colour as a context stores it: opaque, red in the third byte.
uint32_t Landed(TColor rgb) { return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

struct TFramePixels {
  TSize Window;
  std::vector<uint32_t> Pixels;
  // The context draws straight into the memory of Pixels, so Pixels must be declared before it and
  // must not be resized while it lives.
  std::unique_ptr<Platform::TDeviceContext> DC;
  explicit TFramePixels(TSize window)
      : Window(window),
        Pixels(size_t(window.Width) * window.Height, Untouched),
        DC(Platform::TDeviceContext::ForPixels({Pixels.data(), window.Width, window.Height, window.Width * 4})) {}
  uint32_t At(int32_t x, int32_t y) const { return Pixels[size_t(y) * Window.Width + x]; }
};

TEST(FrameShades, EachChannelMovesByTheStrengthWithinAByte) {
  // The strength 86 is 0x56. Light adds it to each channel, 0x40 + 0x56 = 0x96; dark subtracts it,
  // 0x60 - 0x56 = 0x0A, while 0x40 and 0x50 would go below zero and stop at 0.
  const TFrameShades shades = FrameShadesOf(0x405060, 86);
  EXPECT_EQ(shades.Light, 0x96A6B6);
  EXPECT_EQ(shades.Dark, 0x00000A);
  EXPECT_EQ(FrameShadesOf(clWhite, 86).Light, clWhite);
  EXPECT_EQ(FrameShadesOf(clBlack, 86).Dark, clBlack);
  EXPECT_EQ(FrameShadesOf(clBtnFace, 0).Light, ColorToRGB(clBtnFace)) << "system colours are resolved first";
}

struct TPlainFrameCase {
  TSize Window;
  TRect Client;
};

const TPlainFrameCase PlainFrameCases[] = {
    {{20, 14}, {3, 2, 17, 11}},  // a frame three wide, two on top
    {{12, 12}, {1, 1, 11, 11}},  // only the black line
    {{12, 12}, {2, 2, 10, 10}},  // the black line and the shaded edge
    {{3, 3}, {3, 3, 3, 3}},      // no client: one pixel inside the line, in both shades (dark last)
    {{2, 2}, {2, 2, 2, 2}},      // no room inside the black line
};

uint32_t ExpectedPlainPixel(int32_t x, int32_t y, const TPlainFrameCase& c, TColor color) {
  if (Platform::PtInRect(c.Client, {x, y})) return Untouched;
  const int32_t w = c.Window.Width, h = c.Window.Height;
  // The order of the tests decides the shared pixels: the black line comes before the shades, and
  // dark before light. In the 20 by 14 window, pixel (18, 1) lies in both the light row and the
  // dark column and must be dark.
  if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return Landed(clBlack);
  const TFrameShades shades = FrameShadesOf(color, WindowFrameShadeStrength);
  if (x == w - 2 || y == h - 2) return Landed(shades.Dark);
  if (x == 1 || y == 1) return Landed(shades.Light);
  return Landed(color);
}

TEST(WindowFrames, APlainFrameIsABlackLineAShadedEdgeAndTheColour) {
  const TColor color = 0x405060;
  for (const TPlainFrameCase& c : PlainFrameCases) {
    TFramePixels target(c.Window);
    PaintPlainWindowFrame(*target.DC, c.Window, c.Client, color);
    for (int32_t y = 0; y < c.Window.Height; ++y)
      for (int32_t x = 0; x < c.Window.Width; ++x)
        ASSERT_EQ(target.At(x, y), ExpectedPlainPixel(x, y, c, color))
            << c.Window.Width << " x " << c.Window.Height << " at (" << x << ", " << y << ")";
    Platform::TRegion clip;
    EXPECT_FALSE(target.DC->ReadClipRegion(clip)) << "no clip is left selected";
  }
}

TEST(WindowFrames, AWallpaperFrameShowsTheTilingOnlyOutsideTheClient) {
  // Every tile pixel gets its own colour, x in the red byte and y in the green, so a shifted or
  // swapped tiling cannot go unnoticed.
  TDIB wallpaper(4, 4, 32);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) wallpaper.SetPixel(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8);
  TFramePixels target({10, 8});
  const TRect client{2, 2, 8, 6};
  PaintWallpaperWindowFrame(*target.DC, {10, 8}, client, wallpaper, {0, 0, 0, 0});
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      // The tiling counts from the window's corner, not from the client's at (2, 2): pixel (9, 7)
      // shows tile pixel (1, 3).
      const uint32_t expected =
          Platform::PtInRect(client, {x, y}) ? Untouched : 0xFF000000u | uint32_t(x % 4) << 16 | uint32_t(y % 4) << 8;
      ASSERT_EQ(target.At(x, y), expected) << "(" << x << ", " << y << ")";
    }
}

}  // namespace
}  // namespace controlstest
