/*
 * Checks how a panel fills itself, tiles its wallpaper, draws the frame outside its client area,
 * rescales, and carries docked forms along when it is resized. Tests of the shown result embed a
 * panel in the host's window, call Pump and read screen pixels, while others paint a parentless
 * control straight into a bitmap or a pixel buffer. The wallpaper's pixels encode their own
 * coordinates, so a pixel read back tells which part of the wallpaper landed there. Expected
 * positions are worked out by hand from the sizes and margins.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Windows.h"
#include "src/controls/ControlColours.h"
#include "src/controls/CustomWPForm.h"
#include "src/controls/WPControl.h"
#include "src/controls/WPControlForm.h"
#include "src/controls/WindowFrames.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

// A TColor keeps red in its lowest byte and a bitmap pixel keeps blue there, so the same colour
// reads 3B3731 here and 31373B below, with a full alpha byte in front.
constexpr TColor PanelColour = 0x3B3731;  // the editor panel's
constexpr uint32_t PanelDIBColour = 0xFF31373B;

// Each pixel of the wallpaper names its place: x in the third byte, y in the second, a marker in the first.
uint32_t WallpaperPixel(int32_t x, int32_t y) {
  // Pixel (19, 19) becomes 0xFF1313A5. Both coordinates must stay below 256: x = 256 would vanish
  // into the alpha byte and give the same value as x = 0.
  return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0xA5u;
}

// The caller owns the bitmap. The tests pass on a raw pointer and hold the owner until they end.
std::unique_ptr<TDIBmp> NamedWallpaper(int32_t width, int32_t height) {
  auto wallpaper = std::make_unique<TDIBmp>(width, height, 32);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) wallpaper->SetPixel(x, y, WallpaperPixel(x, y));
  return wallpaper;
}

class WPControlTest : public TFormsFixture {
 protected:
  // An editor panel of the given size embedded at (10, 10) in the host's window.
  template <class T = TWPControlForm>
  T* EmbeddedPanel(int32_t width, int32_t height) {
    T* panel = NewComponent<T>(Owner.get());
    panel->SetBounds(10, 10, width, height);
    panel->SetColor(PanelColour);
    panel->SetParentWindow(Host());
    return panel;
  }

  // The screen pixel at a point of the panel's window rectangle (its frame included).
  uint32_t WindowPixel(TWinControl* panel, int32_t x, int32_t y) const {
    // This counts from the outer corner of the frame, whereas PixelAt counts from the client area.
    // With a border of 2 on each side, (2, 2) here is (0, 0) there.
    const TRect screen = Platform::WindowScreenRect(panel->Handle());
    return Backend->ScreenPixel(screen.Left + x, screen.Top + y);
  }
};

TEST_F(WPControlTest, AContainerTakesControlsAndShowsItsOwnHints) {
  auto* panel = NewComponent<TWPControl>(Owner.get());
  EXPECT_TRUE(panel->ControlStyle() & csAcceptsControls);
  EXPECT_TRUE(panel->ControlStyle() & csOpaque);
  EXPECT_FALSE(panel->ParentShowHint());
  EXPECT_TRUE(panel->ShowHint());
  // Full cover is 256, not 255.
  EXPECT_EQ(panel->FillAlpha(), 256);
  EXPECT_EQ(panel->QuickFlags(), TQuickFlags{qfSolid});
  EXPECT_TRUE(panel->WallPaper()->Empty());
  EXPECT_EQ(panel->Border(), TRect{});
  EXPECT_EQ(panel->WindowBorder(), TRect{});
  // The plain control is no paint root, but the form built on it is.
  EXPECT_FALSE(IsPaintRoot(panel)) << "only the editor's panel composes";
}

TEST_F(WPControlTest, TheBackgroundIsNeverErasedEvenWhenTheFlagsAskForIt) {
  TWPControlForm* panel = EmbeddedPanel(40, 20);
  panel->SetQuickFlags(panel->QuickFlags() | qfEraseBackground | qfTransparent);
  std::vector<uint32_t> pixels(16, Green);
  auto dc = Platform::TDeviceContext::ForPixels({pixels.data(), 4, 4, 16});
  // The answer 1 reports the background as erased, while the green pixels show that nothing was
  // drawn.
  EXPECT_EQ(Platform::SendWindowMessage(panel->Handle(), Platform::msgEraseBackground, dc->Handle()), 1);
  EXPECT_EQ(pixels, std::vector<uint32_t>(16, Green));
}

// --- the fill

TEST_F(WPControlTest, APanelWithoutWallpaperShowsItsColourExactly) {
  TWPControlForm* panel = EmbeddedPanel(40, 20);
  Pump();
  // ASSERT stops at the first wrong pixel instead of reporting up to 800 of them.
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(panel, x, y), PanelDIBColour) << x << ", " << y;
}

TEST_F(WPControlTest, FillAlphaSetsHowMuchOfTheColourCoversWhatIsThere) {
  struct TCase {
    int32_t FillAlpha;
    uint32_t Expected;
  };
  const TCase cases[] = {
      {0, Red},           // nothing is painted
      {-5, Red},          // nor below
      {256, 0xFF0000FF},  // exactly the colour
      {128, 0xFF7F007F},  // half of the way from red to blue, as the bitmap's blend gives it
  };
  auto* panel = NewComponent<TWPControl>(Owner.get());
  panel->SetBounds(0, 0, 20, 10);
  panel->SetColor(0xFF0000);  // blue
  for (const TCase& c : cases) {
    panel->SetFillAlpha(c.FillAlpha);
    TDIB dib(20, 10, 32);
    // The bitmap goes back to red for each case, otherwise a partial fill would blend with the
    // result of the case before.
    dib.FillRect({0, 0, 20, 10}, Red, 256);
    PaintControlToDIB(*panel, dib, 0, 0);
    EXPECT_EQ(dib.GetPixel(0, 0), c.Expected) << "FillAlpha " << c.FillAlpha;
    // The opposite corner shows that the fill reaches the whole control.
    EXPECT_EQ(dib.GetPixel(19, 9), c.Expected) << "FillAlpha " << c.FillAlpha;
  }
}

// What a paint handler saw.
struct TPaintWatcher {
  int Calls = 0;
  TDIB* DIB = nullptr;
  TWPControl* Panel = nullptr;
  void Painted(TObject*) {
    ++Calls;
    // The canvas is asked for its bitmap during the call, because that is the moment at which the
    // handler would draw. Panel must be set before the first paint.
    DIB = Panel->QuickCanvas()->DIB();
  }
};

TEST_F(WPControlTest, APaintHandlerReplacesTheFill) {
  auto* panel = NewComponent<TWPControl>(Owner.get());
  panel->SetBounds(0, 0, 20, 10);
  TPaintWatcher watcher;
  watcher.Panel = panel;
  panel->OnPaint = TNotifyEvent::Of<&TPaintWatcher::Painted>(&watcher);
  TDIB dib(20, 10, 32);
  dib.FillRect({0, 0, 20, 10}, Red, 256);
  PaintControlToDIB(*panel, dib, 0, 0);
  EXPECT_EQ(watcher.Calls, 1);
  EXPECT_EQ(watcher.DIB, &dib) << "the handler draws into the bitmap Paint was given";
  // The handler draws nothing, so the red put there beforehand has to survive.
  EXPECT_EQ(dib.GetPixel(5, 5), Red) << "no fill of its own";
}

// --- the wallpaper

TEST_F(WPControlTest, AThirtyPixelWallpaperWithMarginsOfTenOnAHundredByFiftyShowsItsCornersOnce) {
  TWPControlForm* panel = EmbeddedPanel(100, 50);
  const auto wallpaper = NamedWallpaper(30, 30);
  panel->SetWallPaper(wallpaper.get());
  panel->SetBorder({10, 10, 10, 10});
  Pump();
  std::map<uint32_t, int> shown;
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 100; ++x) ++shown[PixelAt(panel, x, y)];
  // Across: the left margin once, the 10-pixel middle strip 8 times, the right margin once; down: 1, 3, 1.
  const auto times = [](int32_t s, int32_t repeats) { return s < 10 || s >= 20 ? 1 : repeats; };
  int total = 0;
  for (int32_t sy = 0; sy < 30; ++sy)
    for (int32_t sx = 0; sx < 30; ++sx) {
      // A corner pixel shows once, one at (15, 5) 8 x 1 = 8 times, and one at (15, 15) 8 x 3 = 24
      // times.
      const int expected = times(sx, 8) * times(sy, 3);
      total += expected;
      ASSERT_EQ(shown[WallpaperPixel(sx, sy)], expected) << "wallpaper pixel " << sx << ", " << sy;
    }
  // Across, 20 margin pixels and 10 x 8 make 100; down, 20 and 10 x 3 make 50. The counts
  // therefore use up all 5000 pixels of the panel and leave no room for another colour.
  EXPECT_EQ(total, 100 * 50) << "nothing else shows";
  EXPECT_EQ(PixelAt(panel, 0, 0), WallpaperPixel(0, 0));
  EXPECT_EQ(PixelAt(panel, 99, 49), WallpaperPixel(29, 29));
  // 89 is 79 pixels past the left margin, and 79 mod 10 = 9 gives wallpaper column 10 + 9 = 19.
  // Row 39 gives 19 in the same way.
  EXPECT_EQ(PixelAt(panel, 89, 39), WallpaperPixel(19, 19)) << "the last middle band ends where the margins begin";
  EXPECT_EQ(PixelAt(panel, 90, 10), WallpaperPixel(20, 10));
}

TEST_F(WPControlTest, AChangeOfTheWallpaperRepaintsThePanel) {
  TWPControlForm* panel = EmbeddedPanel(40, 20);
  Pump();
  ASSERT_EQ(PixelAt(panel, 5, 5), PanelDIBColour);
  const auto green = std::make_unique<TDIBmp>(4, 4, 32);
  green->FillRect({0, 0, 4, 4}, Green, 256);
  panel->SetWallPaper(green.get());
  Pump();
  EXPECT_EQ(PixelAt(panel, 5, 5), Green);
  panel->WallPaper()->FillRect({0, 0, 4, 4}, Blue, 256);
  panel->WallPaper()->SetSize(2, 2, 32);  // a new store: the bitmap signals the change
  // The signal came from SetSize, but the panel paints during Pump, so a fill made after the
  // signal is still the one shown.
  panel->WallPaper()->FillRect({0, 0, 2, 2}, Blue, 256);
  Pump();
  EXPECT_EQ(PixelAt(panel, 5, 5), Blue);
}

// Without a bitmap in the canvas the panel paints on the context it is given.
TEST_F(WPControlTest, WithoutABitmapThePanelTilesOrFillsThroughTheContext) {
  auto* panel = NewComponent<TWPControl>(Owner.get());
  panel->SetBounds(0, 0, 12, 8);
  panel->SetColor(0x00FF00);
  // The buffer is wider and taller than the 12 x 8 panel, so paint that runs over the edge can be
  // seen. Pixel (x, y) is at y * 16 + x.
  std::vector<uint32_t> pixels(16 * 10, 0);
  auto dc = Platform::TDeviceContext::ForPixels({pixels.data(), 16, 10, 16 * 4});
  dc->IntersectClipRect({0, 0, 12, 8});
  panel->PaintWindow(*dc);
  EXPECT_EQ(pixels[0], Green);
  EXPECT_EQ(pixels[7 * 16 + 11], Green);
  EXPECT_EQ(pixels[7 * 16 + 12], 0u) << "the brush fills the clip box only";

  const auto wallpaper = NamedWallpaper(4, 4);
  panel->SetWallPaper(wallpaper.get());
  panel->SetBorder({1, 1, 1, 1});
  panel->PaintWindow(*dc);
  EXPECT_EQ(pixels[0], WallpaperPixel(0, 0));
  // The middle strip is wallpaper columns 1 and 2. Column 5 is 4 past the margin, 4 mod 2 = 0,
  // which gives column 1; column 6 gives column 2.
  EXPECT_EQ(pixels[5 * 16 + 5], WallpaperPixel(1, 1)) << "the middle strip of two repeats";
  EXPECT_EQ(pixels[6 * 16 + 6], WallpaperPixel(2, 2));
  EXPECT_EQ(pixels[7 * 16 + 11], WallpaperPixel(3, 3));
}

// --- the frame outside the client area

TEST_F(WPControlTest, AWindowBorderShrinksTheClientAreaAndIsDrawnAroundIt) {
  auto* panel = NewComponent<TWPControlForm>(Owner.get());
  panel->SetBounds(10, 10, 100, 50);
  panel->SetColor(PanelColour);
  panel->SetWindowBorder({3, 2, 4, 5});
  panel->SetParentWindow(Host());
  // The border's 3 + 4 come off the width of 100 and its 2 + 5 off the height of 50.
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 93, 43}));
  // The host's client area starts at (100, 100) on the screen. The panel's place adds 10 each way
  // and the border 3 and 2.
  EXPECT_EQ(panel->ClientOrigin(), (Platform::TPoint{113, 112}));
  Pump();
  // The shades come from the function and strength the controls declare, so the test checks where
  // they land and not their values.
  const TFrameShades shades = FrameShadesOf(PanelColour, WindowFrameShadeStrength);
  const auto landed = [](TColor rgb) { return ColorToDIB(rgb); };
  EXPECT_EQ(WindowPixel(panel, 0, 0), landed(clBlack));
  EXPECT_EQ(WindowPixel(panel, 99, 49), landed(clBlack));
  EXPECT_EQ(WindowPixel(panel, 1, 1), landed(shades.Light));
  EXPECT_EQ(WindowPixel(panel, 1, 30), landed(shades.Light));
  // The frame is a black outer ring, then one ring that is light at the left and top and dark at
  // the right and bottom. With the panel 100 wide, that ring's right side is column 98.
  EXPECT_EQ(WindowPixel(panel, 98, 30), landed(shades.Dark));
  EXPECT_EQ(WindowPixel(panel, 50, 48), landed(shades.Dark));
  EXPECT_EQ(WindowPixel(panel, 2, 30), landed(PanelColour)) << "the rest of the frame is the colour";
  // The right border begins at 3 + 93 = 96, the first column after the client area.
  EXPECT_EQ(WindowPixel(panel, 96, 30), landed(PanelColour));
  EXPECT_EQ(PixelAt(panel, 0, 0), PanelDIBColour) << "the client area is the panel's own painting";
  EXPECT_EQ(PixelAt(panel, 92, 42), PanelDIBColour);
}

TEST_F(WPControlTest, ANewWindowBorderTakesEffectOnAPanelAlreadyShown) {
  TWPControlForm* panel = EmbeddedPanel(100, 50);
  Pump();
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 100, 50}));
  panel->SetWindowBorder({2, 2, 2, 2});
  EXPECT_TRUE(panel->HandleAllocated());
  // The test does not ask for the same handle as before, just for one that exists and is still a
  // child of the host.
  EXPECT_EQ(Platform::WindowParent(panel->Handle()), Host());
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 96, 46}));
  Pump();
  EXPECT_EQ(WindowPixel(panel, 0, 0), ColorToDIB(clBlack));
  EXPECT_EQ(PixelAt(panel, 0, 0), PanelDIBColour);
}

TEST_F(WPControlTest, AFrameWiderThanThePanelLeavesAnEmptyClientArea) {
  auto* panel = NewComponent<TWPControlForm>(Owner.get());
  panel->SetBounds(10, 10, 20, 10);
  panel->SetWindowBorder({15, 4, 15, 8});
  panel->SetParentWindow(Host());
  const TRect client = panel->ClientRect();
  // 15 + 15 exceeds the width of 20 and 4 + 8 the height of 10. Both sizes must stop at 0 and not
  // become -10 and -2.
  EXPECT_EQ(client.Width(), 0);
  EXPECT_EQ(client.Height(), 0);
  Pump();
}

TEST_F(WPControlTest, WithAWallpaperTheFrameShowsTheWallpaperTiled) {
  auto* panel = NewComponent<TWPControlForm>(Owner.get());
  panel->SetBounds(10, 10, 40, 20);
  const auto wallpaper = NamedWallpaper(8, 8);
  panel->SetWallPaper(wallpaper.get());
  panel->SetWindowBorder({2, 2, 2, 2});
  panel->SetParentWindow(Host());
  Pump();
  EXPECT_EQ(WindowPixel(panel, 0, 0), WallpaperPixel(0, 0));
  // The frame tiles from the window's outer corner: 13 mod 8 = 5, and below 39 mod 8 = 7 and 19
  // mod 8 = 3.
  EXPECT_EQ(WindowPixel(panel, 13, 1), WallpaperPixel(5, 1));
  EXPECT_EQ(WindowPixel(panel, 39, 19), WallpaperPixel(7, 3));
  EXPECT_EQ(PixelAt(panel, 0, 0), WallpaperPixel(0, 0)) << "the client area tiles from its own corner";
}

// --- scaling

TEST_F(WPControlTest, AScaleChangeRescalesTheWallpaperToTheDensityAndTheMarginsByTheRatio) {
  ApplyDensities(144, 144, 144, 144, 144);
  auto* panel = NewComponent<TWPControl>(Owner.get());
  panel->SetBounds(0, 0, 100, 50);
  const auto wallpaper = NamedWallpaper(30, 30);
  panel->SetWallPaper(wallpaper.get());
  panel->SetBorder({3, 5, 7, 1});
  SetDispMetrics(panel, MainMetrics());
  // The ratio is 144 / 96 = 1.5, which takes the wallpaper from 30 to 45 pixels and the bounds
  // from 100 x 50 to 150 x 75.
  panel->ScaleBy(144, 96);
  EXPECT_EQ(panel->WallPaper()->DPI(), 144);
  EXPECT_EQ(panel->WallPaper()->Width(), 45);
  EXPECT_EQ(panel->WallPaper()->Height(), 45);
  EXPECT_EQ(panel->Border(), (TRect{4, 7, 10, 1})) << "4.5, 7.5, 10.5 and 1.5 lose their fractions";
  EXPECT_EQ(panel->Width(), 150);
  EXPECT_EQ(panel->Height(), 75);

  panel->ScaleBy(96, 96);
  EXPECT_EQ(panel->Border(), (TRect{4, 7, 10, 1})) << "an unchanged scale changes nothing";
}

TEST_F(WPControlTest, WithoutAWallpaperTheMarginsStayAsTheyAre) {
  auto* panel = NewComponent<TWPControl>(Owner.get());
  panel->SetBounds(0, 0, 100, 50);
  panel->SetBorder({4, 4, 4, 4});
  panel->ScaleBy(2, 1);
  EXPECT_EQ(panel->Border(), (TRect{4, 4, 4, 4}));
  // The scale did reach the control, since its width doubled; the margins alone were left out.
  EXPECT_EQ(panel->Width(), 200);
}

// --- docked forms and moves

TEST_F(WPControlTest, AResizedContainerKeepsItsDockedFormsAtTheEdgesTheyTouched) {
  for (const bool moving : {true, false}) {
    TWPControlForm* container = EmbeddedPanel(200, 100);
    // Without this flag the second pass expects the same forms to keep their bounds through the
    // same resize.
    if (moving) container->ContainerFlags |= cfMoveDockedForms;
    const auto dock = [&](TRect bounds) {
      auto* form = NewComponent<TCustomWPForm>(Owner.get());
      form->SetBoundsRect(bounds);
      form->SetParent(container);
      form->Show();
      return form;
    };
    TCustomWPForm* spanning = dock({0, 0, 200, 30});   // touches left and right: stretched
    TCustomWPForm* right = dock({150, 40, 200, 100});  // touches right and bottom: moved
    TCustomWPForm* inside = dock({10, 40, 50, 60});    // touches neither: stays
    // This one touches the right edge too, so if it were visible it would move by 60 to 220.
    TCustomWPForm* hidden = dock({160, 0, 200, 10});
    hidden->Hide();
    TCustomWPForm* aligned = dock({0, 90, 200, 100});
    aligned->SetAlign(alBottom);
    Pump();
    // The container grows by 60 across and 30 down. The form at the lower right keeps its size and
    // shifts by both: 150 + 60 = 210 and 40 + 30 = 70.
    container->SetBounds(10, 10, 260, 130);
    if (moving) {
      EXPECT_EQ(spanning->BoundsRect(), (TRect{0, 0, 260, 30}));
      EXPECT_EQ(right->BoundsRect(), (TRect{210, 70, 260, 130}));
      EXPECT_EQ(hidden->BoundsRect(), (TRect{160, 0, 200, 10})) << "hidden forms stay";
    } else {
      EXPECT_EQ(spanning->BoundsRect(), (TRect{0, 0, 200, 30}));
      EXPECT_EQ(right->BoundsRect(), (TRect{150, 40, 200, 100}));
    }
    EXPECT_EQ(inside->BoundsRect(), (TRect{10, 40, 50, 60}));
    // Its height stays 10, so its top is 130 - 10 = 120. This holds in both passes, whatever the
    // flag says.
    EXPECT_EQ(aligned->BoundsRect(), (TRect{0, 120, 260, 130})) << "aligned forms follow their alignment only";
    // The container leaves the host before the next pass puts a new one at the same place.
    container->SetParentWindow(0);
  }
}

// What a move handler saw.
struct TMoveWatcher {
  std::vector<Platform::TPoint> Places;
  TWPControl* Panel = nullptr;
  // The place is read inside the call. A handler run before the window moved would record the old
  // (110, 110).
  void Moved(TObject*) { Places.push_back(Panel->ClientOrigin()); }
};

TEST_F(WPControlTest, TheMoveHandlerRunsAfterTheWindowMoved) {
  TWPControlForm* panel = EmbeddedPanel(40, 20);
  TMoveWatcher watcher;
  watcher.Panel = panel;
  panel->OnMove = TNotifyEvent::Of<&TMoveWatcher::Moved>(&watcher);
  panel->SetBounds(30, 40, 40, 20);
  // The position is the same as before and just the width changes, so no second place may be
  // recorded.
  panel->SetBounds(30, 40, 60, 20);
  EXPECT_EQ(watcher.Places, (std::vector<Platform::TPoint>{{130, 140}})) << "once, at the new place; not for a resize";
}

}  // namespace
}  // namespace controlstest
