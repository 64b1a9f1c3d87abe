/*
 * Checks how a windowless quick control paints itself when its parent is an ordinary container and
 * not a paint root. The fixture lets the control paint once in blue, clears its records and
 * switches it to green, so pixels tell which parts were painted again. Most tests set flags,
 * invalidate parts of the panel and compare the recorded paints with the window's pixels; the last
 * two send the paint message to the control themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Painting.h"
#include "platform/vcl/CustomControl.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

// A container of the platform's own, not a paint root: its windowless children paint themselves on its
// context. It fills itself red through the context.
class TPlainPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override { Canvas()->DC().FillSolidRect(LocalRect(this), PlatformColour(Red)); }
};

// Fills only its left half; writes down whether its canvas had a context while it painted.
class THalfControl : public TFillControl {
 public:
  using TFillControl::TFillControl;
  using TQuickGraphicControl::SetQuickFlags;
  std::vector<bool> HadContext;

  void Paint() override {
    HadContext.push_back(Canvas()->HandleAllocated());
    TDIB* dib = QuickCanvas()->DIB();
    // Without a bitmap the base class paints the whole control through the context, so only bitmap
    // paints land in Paints here. The half left out below shows what lay under the control.
    if (!dib) return TFillControl::Paint();
    Paints.push_back(dib->ClipRect());
    dib->FillRect({0, 0, Width() / 2, Height()}, Colour, 256);
  }
};

class StandalonePaintTest : public TControlsFixture {
 protected:
  StandalonePaintTest() {
    Panel = NewComponent<TPlainPanel>(Owner.get());
    Panel->SetBounds(10, 10, 200, 100);
    Panel->SetParentWindow(Host());
    Child = Make<THalfControl>(Panel, {20, 20, 60, 60});
    Pump();
    Child->Paints.clear();
    Child->HadContext.clear();
    Child->ContextPaints = 0;
    // What the control paints from now on tells its new pixels from the blue ones it has.
    Child->Colour = Green;
  }
  void Repaint(const std::vector<TRect>& areas) {
    // The areas are in the panel's coordinates and are invalidated together before the pump, so
    // they arrive as one update. The region test needs both rectangles in the same paint.
    for (const TRect& area : areas) Platform::InvalidateWindowRect(Panel->Handle(), &area, false);
    Pump();
  }

  TPlainPanel* Panel;
  THalfControl* Child;
};

TEST_F(StandalonePaintTest, WithoutNoFlickerTheControlPaintsStraightOntoTheContext) {
  Repaint({{0, 0, 200, 100}});
  EXPECT_EQ(Child->ContextPaints, 1);
  EXPECT_TRUE(Child->Paints.empty()) << "no bitmap";
  EXPECT_EQ(PixelAt(Child, 30, 5), Green) << "the whole control, by the context";
}

TEST_F(StandalonePaintTest, WithNoFlickerATemporaryBitmapCoversWhatIsToBePainted) {
  Child->SetNoFlicker(true);
  Repaint({{0, 0, 30, 100}});
  // The area ends at x 30 in the panel and the child starts at 20, so 10 columns of the child
  // remain, over its full height of 40.
  EXPECT_EQ(Child->Paints, (std::vector<TRect>{{0, 0, 10, 40}})) << "the clip box of the control's part";
  EXPECT_EQ(Child->ContextPaints, 0);
  EXPECT_EQ(Child->HadContext, std::vector<bool>{true}) << "the canvas draws into the bitmap's context";
  EXPECT_EQ(PixelAt(Child, 5, 5), Green);
  EXPECT_EQ(PixelAt(Child, 30, 5), Blue) << "outside the repainted part the old pixels stay";
}

TEST_F(StandalonePaintTest, AnOnlyBitmapControlPaintsWithoutAContext) {
  Child->SetQuickFlags(Child->QuickFlags() | qfNoFlicker | qfDIBOnly);
  Repaint({{0, 0, 200, 100}});
  EXPECT_EQ(Child->HadContext, std::vector<bool>{false});
  EXPECT_EQ(PixelAt(Child, 5, 5), Green);
}

// Without the parent's background under it, the right half would show whatever the scratch bitmap held.
TEST_F(StandalonePaintTest, ATransparentControlHasItsParentPaintedUnderIt) {
  Child->SetNoFlicker(true);
  Repaint({{0, 0, 200, 100}});
  EXPECT_NE(PixelAt(Child, 30, 5), Red) << "opaque: the bitmap's own pixels";
  Child->SetTransparent(true);
  Repaint({{0, 0, 200, 100}});
  EXPECT_EQ(PixelAt(Child, 5, 5), Green);
  EXPECT_EQ(PixelAt(Child, 30, 5), Red) << "the parent, painted into the bitmap first";
  EXPECT_EQ(PixelAt(Child, 39, 39), Red);
}

TEST_F(StandalonePaintTest, RegionClipPaintsOncePerRectangleOfWhatIsToBePainted) {
  Child->SetQuickFlags(Child->QuickFlags() | qfNoFlicker | qfRegionClip);
  Repaint({{20, 20, 25, 25}, {50, 50, 60, 60}});
  // From panel to child takes off 20 on each axis: {50, 50, 60, 60} becomes {30, 30, 40, 40}.
  EXPECT_EQ(Child->Paints, (std::vector<TRect>{{0, 0, 5, 5}, {30, 30, 40, 40}}));
  EXPECT_EQ(PixelAt(Child, 2, 2), Green);
  EXPECT_EQ(PixelAt(Child, 15, 15), Blue) << "between the two the old pixels stay";

  Child->SetQuickFlags(Child->QuickFlags() & ~qfRegionClip);
  Child->Paints.clear();
  Repaint({{20, 20, 25, 25}, {50, 50, 60, 60}});
  EXPECT_EQ(Child->Paints, (std::vector<TRect>{{0, 0, 40, 40}})) << "once, over the bounding box";
}

// A container painting into a bitmap hands it over with its origin at the child.
TEST_F(StandalonePaintTest, ABitmapInTheMessageIsPaintedIntoAsItIs) {
  Child->SetQuickFlags(Child->QuickFlags() | qfNoFlicker | qfRegionClip);
  TDIB dib(100, 100);
  dib.MoveOrigin(10, 10);
  dib.SetClipRect({0, 0, 40, 20});
  Platform::TDeviceContext& dc = *dib.DC();
  // A window origin of -10 puts logical (0, 0) at device (10, 10), the same place as the bitmap's
  // moved origin, so both ways of drawing agree on where the child begins.
  dc.SetWindowOrigin({-10, -10});
  dc.IntersectClipRect({0, 0, 40, 20});
  Child->Perform(Platform::msgPaint, dc.Handle(), reinterpret_cast<int64_t>(&dib));
  EXPECT_EQ(Child->Paints, (std::vector<TRect>{{0, 0, 40, 20}})) << "the context's clip region, one rectangle";
  EXPECT_EQ(dib.ClipRect(), (TRect{0, 0, 40, 20})) << "the clip comes back";
  EXPECT_EQ(dc.WindowOrigin(), (Platform::TPoint{-10, -10})) << "and the origin";
  // Back to the bitmap's own coordinates: the child's half, x 0 to 19, clipped to y 0 to 19, is
  // now 10 to 29 on both axes.
  dib.MoveOrigin(-10, -10);
  EXPECT_EQ(dib.GetPixel(10, 10), Green);
  EXPECT_EQ(dib.GetPixel(29, 29), Green);
  EXPECT_EQ(dib.GetPixel(30, 10), 0u) << "the half it leaves";
  EXPECT_EQ(dib.GetPixel(10, 30), 0u) << "outside the bitmap's clip";
}

TEST_F(StandalonePaintTest, APaintWithoutAContextPaintsNothing) {
  Child->SetNoFlicker(true);
  // First no handle at all, then a number that is no context's handle; neither message brings a
  // bitmap either.
  Child->Perform(Platform::msgPaint, 0, 0);
  Child->Perform(Platform::msgPaint, 12345, 0);
  EXPECT_TRUE(Child->Paints.empty());
  EXPECT_EQ(Child->ContextPaints, 0);
}

}  // namespace
}  // namespace controlstest
