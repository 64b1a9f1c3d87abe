/*
 * Checks how a paint root composes itself and the controls inside it into one picture and brings
 * that to its window. Most tests put children into the 200 by 100 Root, let Pump carry out the
 * pending paints, and compare pixels, pending regions and the rectangles the fill controls noted
 * in Paints. A plain write to Colour asks for no repaint, so a test that needs one after the first
 * paint calls Invalidate as well. The later tests send the same composition to bitmaps and to a
 * context passed with the paint message.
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

// Writes down whether it painted in the paint-copy state.
class TCopyProbe : public TFillControl {
 public:
  using TFillControl::TFillControl;
  std::vector<bool> CopyStates;
  void Paint() override {
    CopyStates.push_back((ControlState() & csPaintCopy) != 0);
    TFillControl::Paint();
  }
};

class PaintRootTest : public TControlsFixture {
 protected:
  PaintRootTest() {
    Root = MakeRootPanel(200, 100);
    Root->Colour = Red;
  }
  TFillPanel* Root;
};

TEST_F(PaintRootTest, ARootPaintsItsChildrenOverItselfInTheHostsWindow) {
  auto* a = Make<TFillControl>(Root, {10, 10, 30, 30});
  a->Colour = Green;
  // Made after a, so it lies in front: the two share the square from (20, 20) to (30, 30), where
  // (25, 25) must come out in b's colour. Its colour is left at the default.
  auto* b = Make<TFillControl>(Root, {20, 20, 40, 40});
  Pump();
  EXPECT_EQ(PixelAt(Root, 0, 0), Red);
  EXPECT_EQ(PixelAt(Root, 12, 12), Green);
  EXPECT_EQ(PixelAt(Root, 25, 25), Blue);
  EXPECT_EQ(PixelAt(Root, 199, 99), Red);
  EXPECT_EQ(Backend->ScreenPixel(105, 105), HostPixel) << "the host's window around the panel";
  EXPECT_EQ(b->Paints, (std::vector<TRect>{{0, 0, 20, 20}}));
  EXPECT_EQ(a->Paints, (std::vector<TRect>{{0, 0, 20, 20}})) << "its bounding box; the part b covers is painted over";
}

// One copy to the screen, of the paint rectangle only.
TEST_F(PaintRootTest, ARepaintCopiesOnlyWhatWasToBePainted) {
  auto* child = Make<TFillControl>(Root, {50, 20, 80, 40});
  Pump();
  // Drops the area gathered by the first full paint; otherwise it would be mixed into what the
  // second paint is measured by.
  Backend->TakePresentedArea();
  child->Colour = Green;
  child->Invalidate();
  Pump();
  EXPECT_EQ(Backend->TakePresentedArea(), (TRect{110 + 50, 110 + 20, 110 + 80, 110 + 40}));
  EXPECT_EQ(PixelAt(child, 0, 0), Green);
  EXPECT_EQ(PixelAt(Root, 49, 20), Red);
}

struct TAlphaCase {
  int32_t Alpha;
  uint32_t Pixel;
};

// The straight rule: red + (blue - red) * alpha / 256, per byte with an arithmetic shift.
TEST_F(PaintRootTest, ASemiTransparentControlIsBlendedOverWhatLiesBehindIt) {
  auto* glass = Make<TFillControl>(Root, {20, 20, 60, 60});
  // With alpha 64 the red byte is 255 + (-255 * 64 >> 8) = 255 - 64 = 191 (BF) and the blue one
  // 255 * 64 >> 8 = 63 (3F). Rounding down on both sides is why 255 gives FE and not FF for blue,
  // while red already reaches 0.
  const TAlphaCase cases[] = {{128, 0xFF7F007F}, {0, Red}, {256, Blue}, {64, 0xFFBF003F}, {255, 0xFF0000FE}};
  for (const TAlphaCase& c : cases) {
    glass->SetPaintAlpha(c.Alpha);
    Pump();
    EXPECT_EQ(PixelAt(glass, 10, 10), c.Pixel) << "alpha " << c.Alpha;
    EXPECT_EQ(PixelAt(Root, 19, 19), Red);
  }
}

TEST_F(PaintRootTest, ASemiTransparentComposedWindowIsBlendedWithItsChildren) {
  auto* behind = Make<TFillControl>(Root, {0, 0, 200, 100});
  behind->Colour = Red;
  auto* window = Make<TFillPanel>(Root, {20, 20, 100, 80});
  window->Colour = Green;
  auto* inner = Make<TFillControl>(window, {10, 10, 30, 30});
  window->SetPaintAlpha(128);
  Pump();
  EXPECT_EQ(PixelAt(window, 5, 5), 0xFF7F7F00) << "green half over red";
  // The child replaces the window's green before the blend. Were each control blended on its own,
  // green would still show through here.
  EXPECT_EQ(PixelAt(inner, 5, 5), 0xFF7F007F) << "the window's blue child half over red";
  EXPECT_EQ(PixelAt(Root, 10, 10), Red);
  EXPECT_FALSE(behind->Paints.empty());
  EXPECT_EQ(behind->Paints.back(), (TRect{0, 0, 200, 100})) << "nothing of it was hidden";
}

TEST_F(PaintRootTest, AComposedWindowNeverPaintsItsOwnWindow) {
  auto* window = Make<TFillPanel>(Root, {20, 20, 100, 80});
  window->Colour = Green;
  Pump();
  const size_t painted = window->Paints.size();
  ASSERT_GT(painted, 0u) << "painted by the root";
  // Goes to the window's own handle, past the control's Invalidate, so the paint request reaches
  // this window and not just the root.
  Platform::InvalidateWindowRect(window->Handle(), nullptr, false);
  Pump();
  EXPECT_GE(window->OwnWindowPaints, 1) << "its window was asked";
  EXPECT_EQ(window->Paints.size(), painted) << "and validated without painting";
  EXPECT_TRUE(PendingIn(window).IsEmpty());
  EXPECT_EQ(PixelAt(window, 0, 0), Green);
}

// The list is stale after the move; a paint always rebuilds a stale list, locked or not.
TEST_F(PaintRootTest, AMovedChildIsPaintedAtItsNewPlaceEvenWhileTheListIsLocked) {
  auto* child = Make<TFillControl>(Root, {10, 10, 30, 30});
  Pump();
  LockPaintList(Root);
  // SetBounds takes a width and height where Make takes a right and bottom edge, so this is the
  // rectangle 100, 50, 120, 70.
  child->SetBounds(100, 50, 20, 20);
  // The move only marks the list as stale; rebuilding waits for the next paint.
  EXPECT_EQ(Root->QuickCanvas()->PaintList()->Valid, 0);
  Pump();
  EXPECT_EQ(Root->QuickCanvas()->PaintList()->Valid, 1);
  UnlockPaintList(Root);
  EXPECT_EQ(PixelAt(Root, 15, 15), Red) << "gone from the old place";
  EXPECT_EQ(PixelAt(Root, 105, 55), Blue) << "at the new one";
  EXPECT_EQ(Root->QuickCanvas()->PaintList()->Find(child)->Rect, (TRect{100, 50, 120, 70}));
}

TEST_F(PaintRootTest, AQuickWindowWithoutARootAboveItPaintsAsItsOwnRoot) {
  TFillPanel* panel = MakeRootPanel(100, 50, false);
  panel->Colour = Green;
  Make<TFillControl>(panel, {10, 10, 20, 20});
  EXPECT_EQ(FindPaintRoot(panel), panel);
  Pump();
  EXPECT_EQ(PixelAt(panel, 0, 0), Green);
  EXPECT_EQ(PixelAt(panel, 15, 15), Blue);
}

TEST_F(PaintRootTest, FindPaintRootGivesTheRootAndThePlaceInIt) {
  auto* window = Make<TFillPanel>(Root, {20, 30, 100, 80});
  auto* inner = Make<TFillControl>(window, {5, 6, 10, 10});
  Platform::TPoint offset{1, 1};
  EXPECT_EQ(FindPaintRoot(inner, offset), Root);
  // The offset goes in as a point of the control and comes out as a point of the root: 1 + 5 + 20
  // = 26 and 1 + 6 + 30 = 37.
  EXPECT_EQ(offset, (Platform::TPoint{26, 37}));
  EXPECT_TRUE(IsPaintRoot(Root));
  EXPECT_TRUE(IsComposedQuickControl(window));
  EXPECT_TRUE(IsComposedQuickControl(inner));
  auto* loose = NewComponent<TFillControl>(Owner.get());
  offset = {1, 1};
  EXPECT_EQ(FindPaintRoot(loose, offset), loose);
  EXPECT_EQ(offset, (Platform::TPoint{1, 1}));
}

TEST_F(PaintRootTest, PaintControlImageGivesWhatTheScreenShows) {
  auto* a = Make<TFillControl>(Root, {10, 10, 60, 60});
  a->Colour = Green;
  auto* window = Make<TFillPanel>(Root, {40, 40, 120, 90});
  auto* inner = Make<TFillControl>(window, {10, 10, 30, 30});
  inner->SetPaintAlpha(100);
  Pump();
  TDIB image(Root->Width(), Root->Height());
  PaintControlImage(*Root, image, 0, 0);
  int differences = 0;
  for (int32_t y = 0; y < Root->Height(); ++y) {
    for (int32_t x = 0; x < Root->Width(); ++x) differences += image.GetPixel(x, y) != PixelAt(Root, x, y);
  }
  EXPECT_EQ(differences, 0);

  TDIB part(40, 40);
  PaintControlImage(*inner, part, 5, 5);
  EXPECT_EQ(part.GetPixel(5, 5), PixelAt(inner, 0, 0)) << "the control's top-left at (5, 5)";
  EXPECT_EQ(part.GetPixel(4, 4), PixelAt(inner, -1, -1)) << "and what lies around it";
  EXPECT_EQ(part.GetPixel(24, 24), PixelAt(inner, 19, 19));
}

TEST_F(PaintRootTest, PaintControlToDIBPaintsTheControlAloneInThePaintCopyState) {
  auto* probe = Make<TCopyProbe>(Root, {10, 10, 30, 30});
  TDIB dib(50, 50);
  PaintControlToDIB(*probe, dib, 5, 7);
  EXPECT_EQ(probe->CopyStates, std::vector<bool>{true});
  EXPECT_EQ(probe->Paints, (std::vector<TRect>{{0, 0, 20, 20}}));
  EXPECT_EQ(dib.GetPixel(5, 7), Blue);
  // The last pixel of the 20 by 20 control: 5 + 19 and 7 + 19. The next one along the diagonal is
  // outside and keeps the bitmap's 0.
  EXPECT_EQ(dib.GetPixel(24, 26), Blue);
  EXPECT_EQ(dib.GetPixel(25, 27), 0u);
  EXPECT_EQ(dib.OriginX(), 0) << "put back";
  EXPECT_EQ(dib.DC()->WindowOrigin(), (Platform::TPoint{0, 0}));
  // The bitmap is a local of the caller, so the canvas must not keep pointing to it after the
  // call.
  EXPECT_EQ(probe->QuickCanvas()->DIB(), nullptr);
}

class TRegionClipControl : public TFillControl {
 public:
  using TFillControl::TFillControl;
  using TQuickGraphicControl::SetQuickFlags;
};

// A partly covered control that can only clip to rectangles is called once per rectangle of its visible
// part; the others once, over the bounding box.
TEST_F(PaintRootTest, RegionClipPaintsAListedControlOncePerVisibleRectangle) {
  auto* clipped = Make<TRegionClipControl>(Root, {10, 10, 50, 50});
  clipped->SetQuickFlags(clipped->QuickFlags() | qfRegionClip);
  auto* plain = Make<TFillControl>(Root, {60, 10, 100, 50});
  // Hides the lower right of clipped, leaving a full-width strip 20 high and a 20 by 20 square
  // below its left half. From plain it takes only a corner, so the bounding box stays 40 by 40.
  Make<TFillControl>(Root, {30, 30, 70, 60});
  Pump();
  EXPECT_EQ(clipped->Paints, (std::vector<TRect>{{0, 0, 40, 20}, {0, 20, 20, 40}}));
  EXPECT_EQ(plain->Paints, (std::vector<TRect>{{0, 0, 40, 40}}));
}

// Update paints what is pending at once: a composed window asks its root.
TEST_F(PaintRootTest, UpdatePaintsTheRootAtOnce) {
  auto* window = Make<TFillPanel>(Root, {20, 20, 100, 80});
  Pump();
  window->Colour = Green;
  window->Invalidate();
  // No Pump follows, since it would paint in any case and hide an Update that did nothing.
  window->Update();
  EXPECT_TRUE(PendingIn(Root).IsEmpty()) << "painted without the message loop";
  window->Colour = Blue;
  window->Invalidate();
  Root->Update();
  EXPECT_TRUE(PendingIn(Root).IsEmpty());
}

// A container handing the root a context of its own: the root composes into a bitmap, clipped to what its
// window has pending (all of it when nothing is), and copies it there.
TEST_F(PaintRootTest, ARootPaintsIntoAContextItIsHanded) {
  auto* child = Make<TFillControl>(Root, {10, 10, 30, 30});
  Pump();
  // Painted afresh, not the bitmap of the last paint.
  child->Colour = Green;
  TDIB target(200, 100);
  Platform::TDeviceContext& dc = *target.DC();
  // Nothing is pending after the Pump, so the whole target is filled, out to the corner at (199,
  // 99).
  Root->Perform(Platform::msgPaint, dc.Handle(), 0);
  EXPECT_EQ(target.GetPixel(0, 0), Red);
  EXPECT_EQ(target.GetPixel(15, 15), Green);
  EXPECT_EQ(target.GetPixel(199, 99), Red);

  child->Colour = Blue;
  TRect pending{0, 0, 20, 20};
  Platform::InvalidateWindowRect(Root->Handle(), &pending, false);
  Root->Perform(Platform::msgPaint, dc.Handle(), 0);
  EXPECT_EQ(target.GetPixel(15, 15), Blue) << "within what was pending";
}

}  // namespace
}  // namespace controlstest
