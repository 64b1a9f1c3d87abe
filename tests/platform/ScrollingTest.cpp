/*
 * Checks that scrolling and moving windows carry the right pixels and mark exactly the rest for
 * repainting. NumberTheScreen gives each pixel a value made from its own position, the operation
 * under test runs, and PixelsCameFrom then reads the screen to see where each pixel came from.
 * UpdateRegionOf supplies the other half, what is still to be painted. Numbering has to come after
 * the windows are created and before the move, since it also lets pending paints finish.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/Painting.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// Every screen pixel tells where it was before anything moved.
uint32_t Original(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y) << 12 | uint32_t(x); }

// A pixel's value keeps x in the low 12 bits and y in the 12 above, so (3, 2) becomes 0xFF002003.
// Values are unique while both coordinates stay below 4096.
class Moving : public TPlatformFixture {
 protected:
  TMessageRecorder Log;  // the default handling: paints validate and draw nothing

  // Lets the windows settle, then numbers the screen's pixels: the desktop's and those of every top-level
  // window's surface, which the screen shows once they are presented.
  void NumberTheScreen() {
    // Handling the pending paints first empties the update regions, so what a test finds in them
    // later comes from its own calls.
    ProcessMessages();
    const TPixelView screen = Backend->ScreenPixels();
    for (int32_t y = 0; y < screen.Height; ++y)
      for (int32_t x = 0; x < screen.Width; ++x) screen.Row(y)[x] = Original(x, y);
    // Surfaces are numbered by screen position, not by their own coordinates. Where windows
    // overlap they all hold the same value for a spot, so it does not matter which is in front.
    for (TWindowHandle window : WindowChildren(0)) {
      const TPixelView surface = Backend->NativeSurface(window);
      const TPoint origin = WindowScreenRect(window).TopLeft();
      for (int32_t y = 0; y < surface.Height; ++y)
        for (int32_t x = 0; x < surface.Width; ++x) surface.Row(y)[x] = Original(origin.X + x, origin.Y + y);
      Backend->Present(window, surface.Bounds());
    }
  }

  // Where each pixel of the screen rectangle came from: nullopt where it kept its own.
  testing::AssertionResult PixelsCameFrom(const TRect& screenRect, const TRegion& moved, TPoint delta) {
    for (int32_t y = screenRect.Top; y < screenRect.Bottom; ++y) {
      for (int32_t x = screenRect.Left; x < screenRect.Right; ++x) {
        // The region and delta are in screen coordinates. A pixel in the region must hold the
        // value from delta before it; one outside must still hold its own.
        const bool carried = moved.Contains({x, y});
        const uint32_t expected = carried ? Original(x - delta.X, y - delta.Y) : Original(x, y);
        if (Backend->ScreenPixel(x, y) != expected)
          return testing::AssertionFailure() << "pixel " << x << "," << y << (carried ? " not moved" : " changed");
      }
    }
    return testing::AssertionSuccess();
  }
};

TEST_F(Moving, ScrollingMovesThePixelsAndInvalidatesWhatItUncovered) {
  struct TCase {
    int32_t DX, DY;
    std::optional<TRect> Area;
    TRegion Uncovered;  // client coordinates
  };
  // The client area is 100 by 80. Scrolling by (5, 5) uncovers a strip on top and one at the left;
  // scrolling by -200 goes past the whole height, so nothing is carried and all of it is
  // uncovered.
  const TCase cases[] = {
      {0, 10, std::nullopt, RegionOf({{0, 0, 100, 10}})},
      {-20, 0, TRect{10, 10, 60, 50}, RegionOf({{40, 10, 60, 50}})},
      {5, 5, std::nullopt, RegionOf({{0, 0, 100, 5}, {0, 5, 5, 80}})},
      {0, -200, std::nullopt, RegionOf({{0, 0, 100, 80}})},
      {0, 0, std::nullopt, TRegion()},
  };
  const TWindowHandle window = Log.Create(0, {100, 100, 200, 180});
  for (const TCase& c : cases) {
    // Also paints what the previous case left invalid; otherwise its uncovered strip would add to
    // this one's update region.
    NumberTheScreen();
    TRegion uncovered;
    const TRect* area = c.Area ? &*c.Area : nullptr;
    EXPECT_EQ(ScrollWindowContents(window, c.DX, c.DY, area, &uncovered, sfInvalidate), c.Uncovered.Kind());
    EXPECT_EQ(uncovered, c.Uncovered) << c.DX << "," << c.DY;
    EXPECT_EQ(UpdateRegionOf(window), c.Uncovered);
    // The window's corner is at (100, 100), which turns client into screen coordinates. What was
    // carried is the area less the uncovered part: for -20 that is x from 110 to 140. The check
    // then looks 10 pixels beyond the window to see that its surroundings were left alone.
    TRegion moved(OffsetRect(c.Area.value_or(TRect{0, 0, 100, 80}), 100, 100));
    TRegion exposed = c.Uncovered;
    exposed.Offset(100, 100);
    moved.Combine(moved, exposed, cmDiff);
    EXPECT_TRUE(PixelsCameFrom({90, 90, 210, 190}, moved, {c.DX, c.DY})) << c.DX << "," << c.DY;
  }
}

TEST_F(Moving, ScrollingCarriesThePendingUpdateAlongInsideTheArea) {
  const TWindowHandle window = Log.Create(0, {0, 0, 100, 80});
  NumberTheScreen();
  InvalidateWindowRegion(window, RegionOf({{10, 10, 20, 20}, {45, 30, 55, 40}}), false);
  const TRect area{0, 0, 50, 80};
  // The flags are 0, so the strip uncovered at x 0 to 10 is not added to the update region. The
  // piece at 45 to 50 lands at 55 to 60, past the area's edge at 50, and is dropped.
  ScrollWindowContents(window, 10, 0, &area, nullptr, 0);
  EXPECT_EQ(UpdateRegionOf(window), RegionOf({{20, 10, 30, 20}, {50, 30, 55, 40}}))
      << "the part inside moved and fell off the area's edge; the part outside stayed";
}

// Pixels under a window in front cannot be carried: what they would have filled is uncovered too.
TEST_F(Moving, ScrollingAPartlyCoveredWindowUncoversWhatHadNoVisibleSource) {
  const TWindowHandle window = Log.Create(0, {100, 100, 200, 180});
  Log.Create(0, {150, 100, 250, 130});  // covers client (50, 0, 100, 30)
  NumberTheScreen();
  TRegion uncovered;
  ScrollWindowContents(window, 0, 20, nullptr, &uncovered, sfInvalidate);
  // On the right, client rows 0 to 30 are covered, so rows 20 to 50 have no source. Rows 20 to 30
  // of those are themselves covered, which leaves 30 to 50 to paint.
  EXPECT_EQ(uncovered, RegionOf({{0, 0, 50, 20}, {50, 30, 100, 50}}));
  const TRegion moved = RegionOf({{100, 120, 150, 150}, {100, 150, 200, 180}});
  EXPECT_TRUE(PixelsCameFrom({100, 100, 250, 180}, moved, {0, 20})) << "the window in front kept its pixels";
}

// A narrow window in front splits the rows: the piece right of it takes pixels from left of it, where
// the piece before it has written already when the pieces of a row are moved in the wrong order.
TEST_F(Moving, ScrollingSidewaysPastANarrowCoverCarriesEveryPiece) {
  // Moving by 15, the piece right of the cover fills x 145 to 155 from 130 to 140, which the left
  // piece overwrites if it goes first. By -15 the dependency is reversed, so both directions are
  // needed.
  for (const int32_t dx : {15, -15}) {
    const TWindowHandle window = Log.Create(0, {100, 100, 200, 180});
    const TWindowHandle cover = Log.Create(0, {140, 90, 145, 120});
    NumberTheScreen();
    TRegion uncovered;
    ScrollWindowContents(window, dx, 0, nullptr, &uncovered, sfInvalidate);
    TRegion visible = RegionOf({{100, 100, 200, 180}});
    visible.Combine(visible, TRegion(TRect{140, 100, 145, 120}), cmDiff);
    TRegion moved = visible;
    moved.Offset(dx, 0);
    // A pixel is carried only if both its old and its new place are visible: the visible part
    // moved by dx, cut to the visible part.
    moved.Combine(moved, visible, cmAnd);
    EXPECT_TRUE(PixelsCameFrom({100, 100, 200, 180}, moved, {dx, 0})) << dx;
    // Both windows go before the next round, so the other direction starts with only its own pair.
    DestroyWindowHandle(cover);
    DestroyWindowHandle(window);
  }
}

// The child, 50 by 40, lies in front of the sibling called Behind and overlaps it in (10, 10) to
// (30, 30). The parent sits at the screen's origin, so its client coordinates are also screen
// coordinates.
class MovingChild : public Moving {
 protected:
  TWindowHandle Parent = 0, Behind = 0, Child = 0, Grandchild = 0;
  void SetUp() override {
    Parent = Log.Create(0, {0, 0, 400, 300});
    Behind = Log.Create(Parent, {0, 0, 30, 30});
    Child = Log.Create(Parent, {10, 10, 60, 50});
    Grandchild = Log.Create(Child, {5, 5, 15, 15});
    NumberTheScreen();
  }
};

TEST_F(MovingChild, WithoutCopyingBitsTheWholeNewAreaIsToBeRepainted) {
  PlaceWindow(Child, PlaceOnTop, {100, 100, 150, 140}, pfNoSize | pfNoZOrder | pfNoCopyBits);
  EXPECT_EQ(UpdateRegionOf(Child), TRegion(TRect{0, 0, 50, 40}));
  EXPECT_EQ(UpdateRegionOf(Grandchild), TRegion(TRect{0, 0, 10, 10}));
  // The parent's share is the whole vacated rectangle, including the part where the sibling also
  // has to repaint.
  EXPECT_EQ(UpdateRegionOf(Parent), TRegion(TRect{10, 10, 60, 50})) << "what the child uncovered";
  EXPECT_EQ(UpdateRegionOf(Behind), TRegion(TRect{10, 10, 30, 30})) << "so did the sibling behind";
  // Nothing has been painted yet, so even the child's new place still shows the old numbers.
  EXPECT_TRUE(PixelsCameFrom({0, 0, 200, 200}, TRegion(), {})) << "no pixel was carried";
}

TEST_F(MovingChild, CopyingBitsCarriesThePixelsAndRepaintsOnlyWhatIsNew) {
  PlaceWindow(Child, PlaceOnTop, {100, 100, 150, 140}, pfNoSize | pfNoZOrder);
  EXPECT_TRUE(UpdateRegionOf(Child).IsEmpty());
  EXPECT_TRUE(UpdateRegionOf(Grandchild).IsEmpty());
  EXPECT_EQ(UpdateRegionOf(Parent), TRegion(TRect{10, 10, 60, 50}));
  // The child went from (10, 10) to (100, 100), hence (90, 90). The place it left keeps its old
  // pixels until the parent paints.
  EXPECT_TRUE(PixelsCameFrom({0, 0, 200, 200}, TRegion(TRect{100, 100, 150, 140}), {90, 90}));
}

TEST_F(MovingChild, CopyingBitsRepaintsWhatWasHiddenBefore) {
  // The parent ends at x 400, so only the child's first 20 columns stay visible. Columns 20 to 50
  // have no pixels to bring back on the return move.
  PlaceWindow(Child, PlaceOnTop, {380, 10, 430, 50}, pfNoSize | pfNoZOrder);
  EXPECT_TRUE(UpdateRegionOf(Child).IsEmpty()) << "the part still showing was carried";
  PlaceWindow(Child, PlaceOnTop, {10, 10, 60, 50}, pfNoSize | pfNoZOrder);
  EXPECT_EQ(UpdateRegionOf(Child), TRegion(TRect{20, 0, 50, 40})) << "beyond the parent's edge until now";
}

TEST_F(MovingChild, GrowingWithCopiedBitsRepaintsTheNewStrips) {
  // With pfNoMove only the size of the rectangle counts: 50 by 40 grows to 70 by 50, adding 20
  // columns at the right and 10 rows below.
  PlaceWindow(Child, PlaceOnTop, {0, 0, 70, 50}, pfNoMove | pfNoZOrder);
  EXPECT_EQ(UpdateRegionOf(Child), RegionOf({{50, 0, 70, 40}, {0, 40, 70, 50}}));
  EXPECT_TRUE(UpdateRegionOf(Parent).IsEmpty()) << "nothing of the parent was uncovered";
}

TEST_F(MovingChild, APendingUpdateStaysWithTheMovedWindow) {
  const TRect stale{0, 0, 5, 5};
  InvalidateWindowRect(Child, &stale, false);
  PlaceWindow(Child, PlaceOnTop, {100, 100, 150, 140}, pfNoSize | pfNoZOrder);
  // The update region is in client coordinates, so it reads the same after the move.
  EXPECT_EQ(UpdateRegionOf(Child), TRegion(stale));
  TRegion carried(TRect{100, 100, 150, 140});
  carried.Combine(carried, TRegion(TRect{100, 100, 105, 105}), cmDiff);
  EXPECT_TRUE(PixelsCameFrom({100, 100, 150, 140}, carried, {90, 90})) << "stale pixels are not carried";
}

TEST_F(MovingChild, RaisingAWindowRepaintsWhatItsSiblingsHid) {
  // Both the position and the size are switched off, so the empty rectangle is ignored and only
  // the stacking order changes.
  PlaceWindow(Behind, PlaceOnTop, {}, pfNoMove | pfNoSize);
  EXPECT_EQ(UpdateRegionOf(Behind), TRegion(TRect{10, 10, 30, 30}));
  EXPECT_TRUE(UpdateRegionOf(Child).IsEmpty());
}

}  // namespace
}  // namespace platformtest
