/*
 * Checks which part of a root panel's window becomes pending for repaint when controls are
 * invalidated or scrolled. The fixture builds one layout with covered, partly covered and nested
 * controls and paints it before each test. A test makes a change, reads the pending region with
 * PendingIn and pumps, so that its next step starts with nothing pending. Expected regions are in
 * the root's coordinates, while rectangles handed over with a control are in that control's own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Painting.h"
#include "platform/core/Windows.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;
using Platform::TRegion;

// A hole over one corner leaves an L, which needs a region because a single TRect cannot hold it.
TRegion Without(TRect whole, TRect hole) {
  TRegion region(whole);
  region.Combine(region, TRegion(hole), Platform::cmDiff);
  return region;
}

class InvalidationTest : public TControlsFixture {
 protected:
  InvalidationTest() {
    Root = MakeRootPanel(200, 100);
    Covered = Make<TFillControl>(Root, {10, 10, 30, 30});
    Partly = Make<TFillControl>(Root, {50, 10, 90, 50});
    // Made after Covered and Partly, so these two lie in front: the first hides all of Covered,
    // the second the corner {70, 30, 90, 50} of Partly.
    Make<TFillControl>(Root, {0, 0, 40, 40});
    Make<TFillControl>(Root, {70, 30, 100, 60});
    Window = Make<TFillPanel>(Root, {120, 20, 180, 80});
    Inner = Make<TFillControl>(Window, {10, 10, 30, 30});
    Pump();
  }

  TFillPanel* Root;
  TFillControl* Covered;
  TFillControl* Partly;
  TFillPanel* Window;
  TFillControl* Inner;
};

// Invalidation asks the list: exactly the visible part is to be repainted, nothing for a covered control.
TEST_F(InvalidationTest, AControlsRepaintTouchesOnlyItsVisiblePart) {
  Covered->Invalidate();
  EXPECT_TRUE(PendingIn(Root).IsEmpty()) << "covered: nothing";
  Partly->Invalidate();
  EXPECT_EQ(PendingIn(Root), Without({50, 10, 90, 50}, {70, 30, 100, 60}));
  Pump();
  // Partly starts at (50, 10), so its own {0, 0, 10, 10} is {50, 10, 60, 20} in the root.
  InvalidateRect(*Partly, {0, 0, 10, 10});
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{50, 10, 60, 20})) << "a part of it";
  Pump();
  Inner->Invalidate();
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{130, 30, 150, 50})) << "in the root's window, through the window's list";
  EXPECT_TRUE(PendingIn(Window).IsEmpty());
  Pump();
  Window->Invalidate();
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{120, 20, 180, 80})) << "a composed window with all it holds";
}

TEST_F(InvalidationTest, WhileTheListCannotBeAskedInvalidationFallsBackToRectangles) {
  // While the list is locked it cannot tell that Covered is hidden, so the whole rectangle becomes
  // pending.
  LockPaintList(Root);
  Covered->Invalidate();
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{10, 10, 30, 30}));
  Pump();
  UnlockPaintList(Root);
  Covered->Invalidate();
  EXPECT_TRUE(PendingIn(Root).IsEmpty());

  InvalidateOutside(Covered);
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{10, 10, 30, 30})) << "the outside rectangle, not asking the list";
  Pump();
  // The state is set only around the one call, because PendingIn and later painting should see the
  // root in its normal state.
  Root->SetControlState(Root->ControlState() | csPaintCopy);
  Partly->Invalidate();
  Root->SetControlState(Root->ControlState() & ~csPaintCopy);
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{50, 10, 90, 50})) << "a root painting a copy";
}

TEST_F(InvalidationTest, TheRootInvalidatesItsOwnWindowAndAHiddenRootNothing) {
  Root->Invalidate();
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{0, 0, 200, 100}));
  Pump();
  Root->Hide();
  // Hiding may itself leave something pending, so the later calls are compared with this region
  // and not with an empty one.
  const TRegion hidden = PendingIn(Root);
  Partly->Invalidate();
  InvalidateOutside(Partly);
  EXPECT_EQ(PendingIn(Root), hidden);
}

TEST_F(InvalidationTest, TheSelfVariantAsksTheListForTheControlsOwnPart) {
  InvalidateSelfRect(*Root, {0, 0, 60, 20});
  // The control at {0, 0, 40, 40} leaves {40, 0, 60, 20} of the rectangle; Partly, starting at
  // (50, 10), then takes the lower right quarter of that.
  EXPECT_EQ(PendingIn(Root), TRegion(std::vector<TRect>{{40, 0, 60, 10}, {40, 10, 50, 20}}))
      << "its children cover the rest";
}

TEST_F(InvalidationTest, ClipRectToVisibleReducesARectangleToWhatShows) {
  TRect r{0, 0, 40, 40};
  ClipRectToVisible(*Partly, r);
  EXPECT_EQ(r, (TRect{0, 0, 40, 40})) << "the bounding box of an L";
  // In Partly's coordinates the covered corner is {20, 20, 40, 40}, and this rectangle lies wholly
  // inside it.
  r = {25, 25, 40, 40};
  ClipRectToVisible(*Partly, r);
  EXPECT_TRUE(Platform::IsRectEmpty(r)) << "under the control in front";
  r = {0, 0, 20, 20};
  ClipRectToVisible(*Covered, r);
  EXPECT_TRUE(Platform::IsRectEmpty(r));
  r = {0, 0, 100, 100};
  ClipRectToVisible(*Root, r);
  EXPECT_EQ(r, (TRect{0, 0, 100, 100})) << "a root is not clipped";
}

TEST_F(InvalidationTest, ScrollingWithoutMovementDoesNothing) {
  const std::vector<uint32_t> before = [&] {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 60; ++y) pixels.push_back(PixelAt(Window, 5, y));
    return pixels;
  }();
  for (uint32_t flags : {0u, uint32_t{sqKeepUpdates}, uint32_t{sqInvalidate}}) {
    ScrollQuickRect(*Window, LocalRect(Window), 0, 0, flags);
    EXPECT_TRUE(PendingIn(Root).IsEmpty()) << "flags " << flags;
  }
  Pump();
  for (int32_t y = 0; y < 60; ++y) EXPECT_EQ(PixelAt(Window, 5, y), before[y]);
}

// The contents move; only the band the move uncovered is to be repainted.
TEST_F(InvalidationTest, ScrollingRepaintsOnlyTheUncoveredBand) {
  // Ten pixels down uncover the window's top ten rows, which are {120, 20, 180, 30} in the root.
  ScrollQuickRect(*Window, LocalRect(Window), 0, 10, 0);
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{120, 20, 180, 30}));
  Pump();
  // Only pixels move, Inner's bounds stay: its row 10 is the window's row 20, which now shows what
  // was in row 10, the child's first row.
  EXPECT_EQ(PixelAt(Inner, 0, 10), Blue) << "the child's pixels moved down";
  EXPECT_EQ(PixelAt(Inner, 0, 5), Grey) << "the window's own moved into their place";
  EXPECT_EQ(PixelAt(Window, 0, 0), Grey) << "the band repainted";

  Platform::TRect pending{130, 60, 140, 70};
  Platform::InvalidateWindowRect(Root->Handle(), &pending, false);
  ScrollQuickRect(*Window, LocalRect(Window), -5, 0, sqKeepUpdates);
  // The pending rectangle moves 5 to the left, and the uncovered band is the window's last 5
  // columns, 175 to 180.
  EXPECT_EQ(PendingIn(Root), TRegion(std::vector<TRect>{{125, 60, 135, 70}, {175, 20, 180, 80}}))
      << "the pending repaint moved with the contents";

  Pump();
  ScrollQuickRect(*Window, {0, 0, 20, 20}, 3, 3, sqInvalidate);
  EXPECT_EQ(PendingIn(Root), TRegion(TRect{120, 20, 140, 40})) << "invalidated instead";
}

}  // namespace
}  // namespace controlstest
