/*
 * Drives window invalidation, validation and painting through the message loop and through
 * immediate updates, then checks the result in update regions, recorded paints, message deliveries
 * and backend pixels. A recorder handles msgPaint for the windows created through it: it begins
 * the paint, notes what the context allows, fills the paint rectangle and ends the paint. Showing
 * a window already leaves it with a paint pending, so tests settle the windows first when they
 * want only their own invalidations to count. Update regions and paint rectangles are in client
 * coordinates, system regions and pixels in screen coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Painting.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// What one paint of a window saw: its context's system region, the paint rectangle, the erase flag.
struct TPaintRecord {
  TWindowHandle Window;
  TRegion System;
  TRect PaintRect;
  bool Erase;
  // Read between beginning and ending the paint, so it shows which of the two empties the update
  // region.
  TRegion UpdateDuringPaint;
};

// Paints every window it is attached to with its colour, and notes what each paint saw.
class TPainter : public TMessageRecorder {
 public:
  std::vector<TPaintRecord> Paints;
  int32_t Color = 0x0000FF;  // red as a platform colour

  TPainter() {
    // The handler keeps a pointer to this object, so a copied recorder would still write its
    // paints into the original.
    OnMessage = [this](TMessage& message) {
      if (message.Id != msgPaint) return false;
      TPaintSession paint = BeginWindowPaint(message.Window);
      TRegion system;
      paint.DC->ReadSystemRegion(system);
      Paints.push_back({message.Window, system, paint.PaintRect, paint.Erase, UpdateRegionOf(message.Window)});
      // The rectangle is only the bounding box of the invalid part. Filling all of it relies on
      // the context's clipping to spare the pixels that were never invalidated.
      paint.DC->FillSolidRect(paint.PaintRect, Color);
      EndWindowPaint(message.Window, paint);
      return true;
    };
  }
};

class Painting : public TPlatformFixture {
 protected:
  TPainter Painter;
  // Windows are listed in paint order and repeated if painted twice, so one comparison checks
  // order and count together.
  std::vector<TWindowHandle> PaintedWindows() const {
    std::vector<TWindowHandle> windows;
    for (const TPaintRecord& paint : Painter.Paints) windows.push_back(paint.Window);
    return windows;
  }
  // Lets every window paint what showing it asked for, then forgets about those paints.
  void Settle() {
    // The messages must run before the lists are cleared, or the pending paints would be recorded
    // into the test that follows.
    ProcessMessages();
    Painter.Paints.clear();
    Painter.Deliveries.clear();
  }
};

TEST_F(Painting, APaintReachesExactlyTheInvalidatedPartAndValidatesIt) {
  const TWindowHandle window = Painter.Create(0, {100, 200, 200, 260});
  Settle();
  // The rectangles overlap without forming a rectangle together: client point (40, 12) lies in
  // their bounding box but in neither of them.
  const TRect first{10, 10, 30, 20}, second{20, 15, 50, 40};
  InvalidateWindowRect(window, &first, false);
  InvalidateWindowRect(window, &second, false);
  const TRegion expected = RegionOf({first, second});
  EXPECT_EQ(UpdateRegionOf(window), expected);
  EXPECT_EQ(WindowUpdateRect(window), (TRect{10, 10, 50, 40}));

  Painter.Color = 0x00FF00;
  ProcessMessages();
  ASSERT_EQ(Painter.Paints.size(), 1u);
  TRegion onScreen = expected;
  onScreen.Offset(100, 200);
  EXPECT_EQ(Painter.Paints[0].System, onScreen);
  EXPECT_EQ(Painter.Paints[0].PaintRect, (TRect{10, 10, 50, 40}));
  EXPECT_TRUE(Painter.Paints[0].UpdateDuringPaint.IsEmpty()) << "beginning the paint validates";
  // Pixels read back with alpha on top and red above blue, so platform colour 0x0000FF becomes
  // 0xFFFF0000. Screen point (140, 212), client (40, 12), must keep that red from the first paint
  // although the green fill covered its position. ASSERT stops at the first wrong pixel instead of
  // reporting up to 6000.
  for (int32_t y = 200; y < 260; ++y)
    for (int32_t x = 100; x < 200; ++x)
      ASSERT_EQ(Backend->ScreenPixel(x, y), onScreen.Contains({x, y}) ? 0xFF00FF00u : 0xFFFF0000u) << x << "," << y;
  ProcessMessages();
  EXPECT_EQ(Painter.Paints.size(), 1u) << "nothing left to paint";
}

TEST_F(Painting, InvalidationIsLimitedToTheClientAreaAndValidationTakesItAway) {
  const TWindowHandle window = Painter.Create(0, {0, 0, 40, 40});
  Settle();
  const TRect beyond{30, 30, 90, 90};
  InvalidateWindowRect(window, &beyond, true);
  EXPECT_EQ(UpdateRegionOf(window), TRegion(TRect{30, 30, 40, 40}));
  const TRect corner{35, 35, 40, 40};
  ValidateWindowRect(window, &corner);
  // Taking the 5 by 5 corner out of the 10 by 10 square leaves an L: a full-width strip on top and
  // the left half below it.
  EXPECT_EQ(UpdateRegionOf(window), RegionOf({{30, 30, 40, 35}, {30, 35, 35, 40}}));
  ValidateWindowRegion(window, RegionOf({{30, 30, 40, 35}}));
  InvalidateWindowRegion(window, RegionOf({{0, 0, 2, 2}}), false);
  // At this point two separate pieces are invalid, the lower left of the L and the new 2 by 2
  // square. A null rectangle stands for the whole client area and clears both.
  ValidateWindowRect(window, nullptr);
  EXPECT_TRUE(UpdateRegionOf(window).IsEmpty());
  InvalidateWindowRect(window, nullptr, false);
  EXPECT_EQ(UpdateRegionOf(window), TRegion(TRect{0, 0, 40, 40}));
}

TEST_F(Painting, TheEraseMessageComesFirstWhenErasingWasAskedFor) {
  Painter.Watched = {msgPaint, msgEraseBackground};
  const TWindowHandle plain = Painter.Create(0, {0, 0, 20, 20});
  const TWindowHandle filled = Painter.Create(0, {50, 0, 70, 20}, wsVisible, 0x123456);
  Settle();
  const TRect part{0, 0, 5, 5};
  for (bool erase : {false, true}) {
    Painter.Paints.clear();
    Painter.Deliveries.clear();
    InvalidateWindowRect(plain, &part, erase);
    InvalidateWindowRect(filled, &part, erase);
    ProcessMessages();
    // Top-level windows paint front to back: the newer one first.
    std::vector<TDelivery> expected{{filled, msgPaint}};
    // The erase message follows msgPaint in the list because it is sent while that message is
    // being handled, from within BeginWindowPaint. The session's Erase flag can therefore already
    // tell whether somebody did the erasing.
    if (erase) expected.push_back({filled, msgEraseBackground, 0});
    expected.push_back({plain, msgPaint});
    if (erase) expected.push_back({plain, msgEraseBackground, 0});
    for (TDelivery& d : Painter.Deliveries) d.WParam = 0;  // the context's handle differs each time
    EXPECT_EQ(Painter.Deliveries, expected) << "erase " << erase;
    ASSERT_EQ(Painter.Paints.size(), 2u);
    EXPECT_FALSE(Painter.Paints[0].Erase) << "the default handling filled it";
    EXPECT_EQ(Painter.Paints[1].Erase, erase) << "nobody erased the window without a background";
  }
}

TEST_F(Painting, ChildrenShareAnInvalidationAsTheFlagsAndTheClipStyleSay) {
  struct TCase {
    uint32_t ParentStyle;
    uint32_t Flags;
    // Expected for the grandchild too when the parent is invalidated.
    bool ChildInvalid;
  };
  const TCase cases[] = {
      {0, rfInvalidate, true},
      {wsClipChildren, rfInvalidate, false},
      {0, rfInvalidate | rfNoChildren, false},
      {wsClipChildren, rfInvalidate | rfAllChildren, true},
  };
  for (const TCase& c : cases) {
    const TWindowHandle parent = Painter.Create(0, {0, 0, 100, 100}, wsVisible | c.ParentStyle);
    const TWindowHandle child = Painter.Create(parent, {40, 40, 60, 60});
    const TWindowHandle grandchild = Painter.Create(child, {0, 0, 5, 5});
    Settle();
    // The area meets the child at {40, 40, 45, 45} in the parent, which is {0, 0, 5, 5} in the
    // child and covers the grandchild exactly. The parent's own region stays the full area in
    // every case, even where it clips its children.
    const TRect area{30, 30, 45, 45};
    RedrawWindowArea(parent, &area, nullptr, c.Flags);
    EXPECT_EQ(UpdateRegionOf(parent), TRegion(area));
    EXPECT_EQ(UpdateRegionOf(child), c.ChildInvalid ? TRegion(TRect{0, 0, 5, 5}) : TRegion()) << c.Flags;
    EXPECT_EQ(UpdateRegionOf(grandchild), c.ChildInvalid ? TRegion(TRect{0, 0, 5, 5}) : TRegion());
    // Gives the child an update of its own in all cases, so that validating the parent with the
    // same child flags has something to remove or to leave behind.
    InvalidateWindowRect(child, nullptr, false);
    RedrawWindowArea(parent, nullptr, nullptr, rfValidate | (c.Flags & ~uint32_t{rfInvalidate}));
    EXPECT_TRUE(UpdateRegionOf(parent).IsEmpty());
    EXPECT_EQ(UpdateRegionOf(child).IsEmpty(), c.ChildInvalid) << "validation reaches the same windows";
    DestroyWindowHandle(parent);
  }
}

TEST_F(Painting, TheLoopPaintsParentsBeforeChildrenAndEachOnlyOnce) {
  const TWindowHandle parent = Painter.Create(0, {0, 0, 100, 100});
  const TWindowHandle child = Painter.Create(parent, {10, 10, 50, 50});
  const TWindowHandle hidden = Painter.Create(parent, {60, 60, 70, 70}, 0);
  Settle();
  // Invalidated in the reverse of the expected paint order, so the result cannot merely follow the
  // order of the calls.
  InvalidateWindowRect(hidden, nullptr, false);
  InvalidateWindowRect(child, nullptr, false);
  InvalidateWindowRect(parent, nullptr, false);
  const auto painting = Painter.OnMessage;
  Painter.OnMessage = [](TMessage& message) { return message.Id == msgPaint; };  // never validates
  ProcessMessages();
  EXPECT_EQ(Painter.Deliveries, (std::vector<TDelivery>{{parent, msgPaint}, {child, msgPaint}}));
  Painter.OnMessage = painting;
  ProcessMessages();
  EXPECT_EQ(PaintedWindows(), (std::vector<TWindowHandle>{parent, child})) << "the hidden one waits";
  EXPECT_EQ(UpdateRegionOf(hidden), TRegion(TRect{0, 0, 10, 10}));
}

TEST_F(Painting, PostedMessagesComeBeforePaints) {
  const TWindowHandle window = Painter.Create(0, {0, 0, 10, 10});
  Painter.Watched = {msgPaint, msgUser};
  // The windows are deliberately not settled: the paint from creation is still pending, and the
  // message posted after it must overtake it.
  Painter.Deliveries.clear();
  PostWindowMessage(window, msgUser);
  ProcessMessages();
  EXPECT_EQ(Painter.Deliveries, (std::vector<TDelivery>{{window, msgUser}, {window, msgPaint}}));
}

TEST_F(Painting, UpdatingNowPaintsWithoutTheLoop) {
  const TWindowHandle parent = Painter.Create(0, {0, 0, 100, 100});
  const TWindowHandle child = Painter.Create(parent, {10, 10, 50, 50});
  Settle();
  // Without rfAllChildren the immediate update stops at the given window, although the
  // invalidation itself spreads to the child.
  RedrawWindowArea(parent, nullptr, nullptr, rfInvalidate | rfUpdateNow);
  EXPECT_EQ(PaintedWindows(), (std::vector<TWindowHandle>{parent}));
  EXPECT_FALSE(UpdateRegionOf(child).IsEmpty()) << "invalidated with the parent, not painted";
  Painter.Paints.clear();
  RedrawWindowArea(parent, nullptr, nullptr, rfInvalidate | rfUpdateNow | rfAllChildren);
  EXPECT_EQ(PaintedWindows(), (std::vector<TWindowHandle>{parent, child}));
  EXPECT_FALSE(PaintWindowNow(child)) << "nothing left";
}

TEST_F(Painting, ShowingAndHidingRepaintWhatChangedOnScreen) {
  const TWindowHandle parent = Painter.Create(0, {0, 0, 100, 100});
  const TWindowHandle child = Painter.Create(parent, {10, 20, 40, 50}, 0);
  Settle();
  SetWindowVisible(child, true);
  EXPECT_EQ(UpdateRegionOf(child), TRegion(TRect{0, 0, 30, 30}));
  EXPECT_TRUE(UpdateRegionOf(parent).IsEmpty());
  Settle();
  SetWindowVisible(child, false);
  // The uncovered part is the child's rectangle in the parent's coordinates.
  EXPECT_EQ(UpdateRegionOf(parent), TRegion(TRect{10, 20, 40, 50}));
  ProcessMessages();
  ASSERT_EQ(Painter.Paints.size(), 1u);
  // The parent has no background to erase with, so the flag survives to the paint and shows that
  // hiding asked for erasing.
  EXPECT_TRUE(Painter.Paints[0].Erase);
  Settle();
  SetWindowVisible(child, true);
  Settle();
  // Destroying a visible child must uncover the parent just as hiding it does. Settling beforehand
  // leaves the parent's region empty, so what is found afterwards comes from the destruction.
  DestroyWindowHandle(child);
  EXPECT_EQ(UpdateRegionOf(parent), TRegion(TRect{10, 20, 40, 50}));
}

// The paint of a parent reaches its client area without what it must not draw over: children when it
// clips them, siblings in front of it, everything outside its ancestors' client areas.
TEST_F(Painting, APaintIsClippedToTheVisibleRegion) {
  const TWindowHandle top = Painter.Create(0, {0, 0, 200, 200}, wsVisible | wsClipChildren);
  const TWindowHandle window = Painter.Create(top, {150, 10, 250, 60}, wsVisible | wsClipChildren);
  const TWindowHandle child = Painter.Create(window, {10, 10, 20, 20});
  const TWindowHandle sibling = Painter.Create(top, {140, 40, 160, 80});  // in front of `window`
  Settle();
  Painter.Color = 0x00FF00;
  InvalidateWindowRect(window, nullptr, false);
  ProcessMessages();
  ASSERT_EQ(PaintedWindows(), (std::vector<TWindowHandle>{window}));
  // The window spans {150, 10, 250, 60} on screen. Its parent cuts it off at x = 200, and the
  // sibling takes {150, 40, 160, 60}, leaving these two pieces.
  const TRegion expected = RegionOf({{150, 10, 160, 40}, {160, 10, 200, 60}});
  TRegion visible = expected;
  // The child sits at (10, 10) in the window, hence at (160, 20) on screen.
  visible.Combine(visible, TRegion(TRect{160, 20, 170, 30}), cmDiff);
  EXPECT_EQ(Painter.Paints[0].System, visible);
  EXPECT_EQ(Backend->ScreenPixel(165, 25), 0xFFFF0000u) << "the child keeps its pixels";
  EXPECT_EQ(Backend->ScreenPixel(155, 45), 0xFFFF0000u) << "so does the sibling in front";
  // The last row above the sibling, which starts at y = 40, so an edge off by one would show here.
  EXPECT_EQ(Backend->ScreenPixel(155, 39), 0xFF00FF00u);
  EXPECT_TRUE(IsWindowHandleValid(child) && IsWindowHandleValid(sibling));
}

TEST_F(Painting, AHiddenWindowsPaintDrawsNothing) {
  const TWindowHandle window = Painter.Create(0, {0, 0, 10, 10}, 0);
  InvalidateWindowRect(window, nullptr, false);
  // Begun by hand because the loop passes over hidden windows. The update region is not empty, but
  // nothing of the window is visible, so the paint rectangle and the clip are empty while the
  // region is still validated.
  TPaintSession paint = BeginWindowPaint(window);
  EXPECT_EQ(paint.PaintRect, TRect{});
  EXPECT_TRUE(IsRectEmpty(paint.DC->ClipBox()));
  EndWindowPaint(window, paint);
  EXPECT_TRUE(UpdateRegionOf(window).IsEmpty());
}

}  // namespace
}  // namespace platformtest
