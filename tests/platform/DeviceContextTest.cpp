/*
 * Draws through device contexts into small bitmaps and into test windows, then reads the pixels
 * back. Drawing calls take logical coordinates, the window origin is subtracted to reach device
 * coordinates, and the clip region and the system region limit what is touched. For a window the
 * system region is the part of it that shows, in screen coordinates. The bitmap tests need no
 * platform fixture; the window tests do, because they read the backend's screen and surfaces.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// A 32-bit bitmap that a context can draw into; every pixel starts as `fill`.
struct TBitmap {
  int32_t Width, Height;
  std::vector<uint32_t> Pixels;
  TBitmap(int32_t width, int32_t height, uint32_t fill = 0)
      : Width(width), Height(height), Pixels(size_t(width) * size_t(height), fill) {}
  // The view points into Pixels and its stride is in bytes, so the bitmap must outlive a context
  // made from it and Pixels must not be resized meanwhile.
  TPixelView View() { return {Pixels.data(), Width, Height, int64_t{Width} * 4}; }
  // Unchecked: x and y must lie inside the bitmap.
  uint32_t& At(int32_t x, int32_t y) { return Pixels[size_t(y) * size_t(Width) + x]; }
  // Pixels that differ from `fill`, as a region.
  TRegion Changed(uint32_t fill = 0) {
    // One rectangle per pixel; comparing the result with regions built from large rectangles
    // relies on equality going by the area covered.
    std::vector<TRect> rects;
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x)
        if (At(x, y) != fill) rects.push_back({x, y, x + 1, y + 1});
    return TRegion(std::span<const TRect>(rects));
  }
};

// The expected shape of most clips here: a rectangle with a hole cut out of it.
TRegion Without(const TRect& whole, const TRect& hole) {
  TRegion region(whole);
  region.Combine(region, TRegion(hole), cmDiff);
  return region;
}

TEST(DeviceContext, OriginAndClipRoundTrip) {
  TBitmap bitmap(100, 80);
  auto dc = TDeviceContext::ForPixels(bitmap.View());
  // Returns the origin that was set before.
  EXPECT_EQ(dc->SetWindowOrigin({10, 5}), (TPoint{0, 0}));
  EXPECT_EQ(dc->WindowOrigin(), (TPoint{10, 5}));
  EXPECT_EQ(dc->DeviceOrigin(), (TPoint{0, 0}));
  TRegion clip;
  EXPECT_FALSE(dc->ReadClipRegion(clip));
  EXPECT_EQ(dc->ClipBox(), (TRect{10, 5, 110, 85})) << "the whole bitmap, in logical coordinates";

  struct TStep {
    enum { Intersect, Exclude } Operation;
    TRect Logical;
    TRegion DeviceClip;
    TRegionKind Kind;
  };
  // Each step works on the clip the one before it left. Logical (20, 15) less the origin (10, 5)
  // is device (10, 10), and the excluded (30, 25) is (20, 20). The last rectangle lies outside
  // what is left, so nothing remains.
  const TStep steps[] = {
      {TStep::Intersect, {20, 15, 60, 45}, TRegion(TRect{10, 10, 50, 40}), rkSimple},
      {TStep::Exclude, {30, 25, 40, 35}, Without({10, 10, 50, 40}, {20, 20, 30, 30}), rkComplex},
      {TStep::Intersect, {200, 200, 210, 210}, TRegion(), rkNull},
  };
  for (const TStep& step : steps) {
    const TRegionKind kind =
        step.Operation == TStep::Intersect ? dc->IntersectClipRect(step.Logical) : dc->ExcludeClipRect(step.Logical);
    EXPECT_EQ(kind, step.Kind);
    // An empty clip is still a clip: this stays true after the step that leaves nothing, unlike
    // the state with no clip selected.
    EXPECT_TRUE(dc->ReadClipRegion(clip));
    EXPECT_EQ(clip, step.DeviceClip);
  }
  EXPECT_EQ(dc->ClipBox(), TRect{});

  // A selected region is in device coordinates, so the window origin does not move it. Cut to the
  // bitmap it is {0, 0, 30, 20}, and ClipBox adds the origin (10, 5) to answer in logical ones.
  const TRegion selected = TRegion(TRect{-5, -5, 30, 20});
  EXPECT_EQ(dc->SelectClipRegion(&selected), rkSimple);
  EXPECT_EQ(dc->ClipBox(), (TRect{10, 5, 40, 25})) << "cut to the bitmap";
  EXPECT_TRUE(dc->ReadClipRegion(clip));
  EXPECT_EQ(clip, selected) << "read back as selected";
  dc->SelectClipRegion(nullptr);
  EXPECT_FALSE(dc->ReadClipRegion(clip));
  TRegion system;
  dc->ReadSystemRegion(system);
  EXPECT_EQ(system, TRegion(TRect{0, 0, 100, 80}));
  // Back to zero so that logical and device coordinates agree for the last checks.
  dc->SetWindowOrigin({0, 0});
  EXPECT_EQ(dc->ExcludeClipRect({0, 0, 100, 40}), rkSimple) << "starts from the system region";
  EXPECT_EQ(dc->ClipBox(), (TRect{0, 40, 100, 80}));
}

TEST(DeviceContext, AStateSaverPutsOriginAndClipBack) {
  TBitmap bitmap(50, 50);
  auto dc = TDeviceContext::ForPixels(bitmap.View());
  TRegion clip;
  {
    // The saver puts the state back in its destructor, so the block's end is what restores it.
    // This first block covers a context without a clip, the second one with a clip.
    TDCStateSaver saved(*dc);
    dc->SetWindowOrigin({3, 4});
    dc->IntersectClipRect({0, 0, 10, 10});
  }
  EXPECT_EQ(dc->WindowOrigin(), (TPoint{0, 0}));
  EXPECT_FALSE(dc->ReadClipRegion(clip)) << "there was no clip region before";
  dc->IntersectClipRect({5, 5, 20, 20});
  {
    TDCStateSaver saved(*dc);
    // Excludes the whole clip, so that only a real restore can bring it back.
    dc->ExcludeClipRect({5, 5, 20, 20});
  }
  EXPECT_TRUE(dc->ReadClipRegion(clip));
  EXPECT_EQ(clip, TRegion(TRect{5, 5, 20, 20}));
}

TEST(DeviceContext, FillsLandThroughTheOriginAndStayInsideTheClip) {
  TBitmap bitmap(40, 30);
  auto dc = TDeviceContext::ForPixels(bitmap.View());
  dc->SetWindowOrigin({-10, -5});  // logical (0, 0) is pixel (10, 5)
  dc->IntersectClipRect({0, 0, 20, 20});
  dc->ExcludeClipRect({5, 5, 10, 10});
  // Far larger than the clip, so the changed pixels show the clip alone. The hole's logical (5, 5)
  // lands on pixel (15, 10). In the colour, red is the low byte 12, which the bitmap stores above
  // 34 and 56.
  dc->FillSolidRect({-100, -100, 100, 100}, 0x563412);
  EXPECT_EQ(bitmap.Changed(), Without({10, 5, 30, 25}, {15, 10, 20, 15}));
  EXPECT_EQ(bitmap.At(10, 5), 0xFF123456u) << "platform colours are stored red-high and opaque";
}

TEST(DeviceContext, AFrameIsOnePixelInsideTheRectangle) {
  TBitmap bitmap(10, 10);
  auto dc = TDeviceContext::ForPixels(bitmap.View());
  dc->FrameSolidRect({1, 2, 6, 8}, 0xFFFFFF);
  // The frame's outer edge is the rectangle itself, with right and bottom exclusive, and the
  // inside stays untouched.
  EXPECT_EQ(bitmap.Changed(), Without({1, 2, 6, 8}, {2, 3, 5, 7}));
}

// Every pixel of the source tells where it came from.
TBitmap Numbered(int32_t width, int32_t height) {
  TBitmap bitmap(width, height);
  // Pixel (3, 2) holds 0xFF000203. The opaque top byte keeps every value different from the 0 that
  // targets start with.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap.At(x, y) = 0xFF000000u | uint32_t(y << 8) | uint32_t(x);
  return bitmap;
}

TEST(DeviceContext, BlockTransfersCopyBetweenOriginsAndWithinOneContext) {
  TBitmap source = Numbered(20, 20);
  TBitmap target(20, 20);
  auto from = TDeviceContext::ForPixels(source.View());
  auto to = TDeviceContext::ForPixels(target.View());
  from->SetWindowOrigin({5, 5});  // logical (5, 5) is pixel (0, 0)
  to->IntersectClipRect({0, 0, 12, 20});
  // The block would cover x 8 to 14 on the target, but the clip ends at 12. Target (11, 4) is 3
  // right and 2 down from the block's corner, so it comes from source (2 + 3, 1 + 2).
  to->TransferBlock({8, 2}, {6, 3}, *from, {7, 6});  // pixels (2, 1) .. (8, 4) of the source
  EXPECT_EQ(target.Changed(), TRegion(TRect{8, 2, 12, 5})) << "cut by the clip";
  EXPECT_EQ(target.At(8, 2), source.At(2, 1));
  EXPECT_EQ(target.At(11, 4), source.At(5, 3));

  from->SetWindowOrigin({0, 0});
  // The block moves two pixels to the right over itself. Copied in place from left to right, the
  // first two columns would repeat across the row.
  from->TransferBlock({2, 0}, {10, 10}, *from, {0, 0});  // overlapping: as if through a buffer
  // Made afresh, since the transfer has overwritten part of the source.
  const TBitmap original = Numbered(20, 20);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 2; x < 12; ++x) ASSERT_EQ(source.At(x, y), original.Pixels[size_t(y) * 20 + x - 2]);
}

TEST(DeviceContext, StretchingTakesThePixelUnderEachCentre) {
  TBitmap source = Numbered(4, 2);
  TBitmap target(8, 2);
  auto from = TDeviceContext::ForPixels(source.View());
  auto to = TDeviceContext::ForPixels(target.View());
  // Target column 5 has its centre at 5.5 * 4 / 8 = 2.75, so it takes source column 2. The single
  // target row has its centre at 0.5 * 2 = 1.0, which falls in source row 1.
  to->TransferStretched({0, 0, 8, 1}, *from, {0, 0, 4, 2});
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(target.At(x, 0), source.At(x / 2, 1)) << x;
}

TEST(DeviceContext, BlendingComposesPremultipliedPixelsOverTheDestination) {
  struct TCase {
    uint32_t Source, Destination;
    uint8_t Constant;
    bool PerPixel;
    uint32_t Expected;
  };
  // Each channel is the source plus the destination times (255 - source alpha) / 255, after the
  // constant alpha has scaled the source. With both in play, 128 * 128 / 255 gives 64 (40), and
  // the blue below keeps 255 - 64 = 191 (BF).
  const TCase cases[] = {
      {0x80800000, 0xFF0000FF, 255, true, 0xFF80007F},   // half-covering red over blue
      {0xFFFF0000, 0xFF0000FF, 128, false, 0xFF80007F},  // the same through the constant alpha
      {0x80800000, 0xFF0000FF, 128, true, 0xFF4000BF},   // both
      {0x40400000, 0x80808080, 255, true, 0xA0A06060},   // 128 * 191 / 255 rounds to 96
      {0x00000000, 0x12345678, 255, true, 0x12345678},   // a transparent source leaves it
      {0xFF00FF00, 0x12345678, 255, true, 0xFF00FF00},   // an opaque one covers it
      {0xFF00FF00, 0x12345678, 0, false, 0x12345678},    // nothing at constant alpha 0
  };
  for (const TCase& c : cases) {
    TBitmap source(1, 1, c.Source), target(2, 1, c.Destination);
    auto from = TDeviceContext::ForPixels(source.View());
    auto to = TDeviceContext::ForPixels(target.View());
    // One source pixel spread over two target pixels, so both must come out the same.
    to->TransferBlended({0, 0, 2, 1}, *from, {0, 0, 1, 1}, c.Constant, c.PerPixel);
    EXPECT_EQ(target.At(0, 0), c.Expected) << std::hex << c.Source << " over " << c.Destination;
    EXPECT_EQ(target.At(1, 0), c.Expected) << "stretched";
  }
}

TEST(DeviceContext, HandlesAreKnownOnlyWhileTheContextLives) {
  TBitmap bitmap(1, 1);
  auto dc = TDeviceContext::ForPixels(bitmap.View());
  // Kept as a number because the context is gone when it is looked up again.
  const intptr_t handle = dc->Handle();
  EXPECT_EQ(TDeviceContext::FromHandle(handle), dc.get());
  dc.reset();
  EXPECT_EQ(TDeviceContext::FromHandle(handle), nullptr);
  EXPECT_EQ(TDeviceContext::FromHandle(0), nullptr);
}

class WindowContext : public TPlatformFixture {};

TEST_F(WindowContext, DrawsOnTheScreenAtTheWindowAndOnlyWhereItShows) {
  TMessageRecorder log;
  const TWindowHandle window = log.Create(0, {100, 100, 150, 150});
  const TWindowHandle cover = log.Create(0, {140, 90, 200, 120});  // in front
  ProcessMessages();
  // Takes what was presented so far, so that the later call reports the fill alone.
  Backend->TakePresentedArea();
  auto dc = TDeviceContext::ForWindow(window);
  EXPECT_EQ(dc->DeviceOrigin(), (TPoint{100, 100}));
  dc->FillSolidRect({0, 0, 50, 50}, 0x0000FF);
  EXPECT_EQ(Backend->ScreenPixel(100, 100), 0xFFFF0000u);
  EXPECT_EQ(Backend->ScreenPixel(149, 149), 0xFFFF0000u);
  // Screen (145, 110) lies inside both windows, and the cover, created later, is in front.
  EXPECT_EQ(Backend->ScreenPixel(145, 110), 0u) << "covered by the window in front";
  EXPECT_EQ(Backend->ScreenPixel(150, 149), 0u);
  EXPECT_EQ(Backend->TakePresentedArea(), (TRect{100, 100, 150, 150}));
  TRegion system;
  dc->ReadSystemRegion(system);
  EXPECT_EQ(system, Without({100, 100, 150, 150}, WindowScreenRect(cover)));
  // A handle that belongs to no window gives no context instead of an error.
  EXPECT_EQ(TDeviceContext::ForWindow(window + 100), nullptr);
}

// A clip region wider than what shows of the window lets drawing no further: fills and copies stop where a
// window in front covers it.
TEST_F(WindowContext, AClipWiderThanTheWindowShowsReachesOnlyWhatShows) {
  TMessageRecorder log;
  const TWindowHandle window = log.Create(0, {100, 100, 150, 150});
  log.Create(0, {140, 90, 200, 120});  // in front
  ProcessMessages();
  auto dc = TDeviceContext::ForWindow(window);
  const TRegion everything(TRect{-20, -20, 80, 80});
  // Complex although a plain rectangle was selected: the cover takes a corner out of what can be
  // reached.
  EXPECT_EQ(dc->SelectClipRegion(&everything), rkComplex);
  EXPECT_EQ(dc->ClipBox(), (TRect{0, 0, 50, 50}));
  const TPixelView surface = Backend->NativeSurface(window);
  dc->FillSolidRect({0, 0, 50, 50}, 0x0000FF);
  // Row 10 is screen y 110, inside the cover's 90 to 120. Column 39 is x 139, the last one left of
  // the cover at 140, and column 45 is beneath it.
  EXPECT_EQ(surface.Row(10)[39], 0xFFFF0000u);
  EXPECT_EQ(surface.Row(10)[45], 0u) << "covered";
  TBitmap bitmap(50, 50, 0xFF00FF00u);
  dc->TransferBlock({0, 0}, {50, 50}, bitmap.View(), {0, 0});
  EXPECT_EQ(surface.Row(10)[39], 0xFF00FF00u);
  EXPECT_EQ(surface.Row(10)[45], 0u) << "covered";
  // Row 49 is screen y 149, below the cover, so the last column shows again.
  EXPECT_EQ(surface.Row(49)[49], 0xFF00FF00u);
}

// What a context reaches is worked out once per clip; the window's surface may still change under it (a
// context kept across a resize), and then what it reaches changes with it.
TEST_F(WindowContext, WhatAContextReachesFollowsASurfaceThatChanged) {
  TMessageRecorder log;
  const TWindowHandle window = log.Create(0, {100, 100, 150, 150});
  ProcessMessages();
  auto dc = TDeviceContext::ForWindow(window);
  dc->IntersectClipRect({10, 10, 60, 60});
  EXPECT_EQ(dc->ClipBox(), (TRect{10, 10, 50, 50}));
  // The context made above is kept, and the window shrinks from 50 x 50 to 30 x 40.
  PlaceWindow(window, 0, {100, 100, 130, 140}, pfNoZOrder | pfNoMove);
  EXPECT_EQ(dc->ClipBox(), (TRect{10, 10, 30, 40})) << "the surface is 30 x 40 now";
  dc->FillSolidRect({0, 0, 50, 50}, 0x0000FF);
  // Fetched after the resize, since the checks need the surface the window has now.
  const TPixelView surface = Backend->NativeSurface(window);
  ASSERT_EQ(surface.Width, 30);
  // The last pixel of the new surface. The fill asks for 50 x 50 and must stop at the surface's
  // edge.
  EXPECT_EQ(surface.Row(39)[29], 0xFFFF0000u);
  EXPECT_EQ(surface.Row(9)[9], 0u) << "outside the clip";
}

}  // namespace
}  // namespace platformtest
