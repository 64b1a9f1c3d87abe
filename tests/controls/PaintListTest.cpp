/*
 * Checks the front-to-back list of visible parts that a paint root keeps for itself and its
 * children. Tests build overlapping controls, bring the list up to date through List or EntryOf,
 * and compare entries, their rectangles and their regions with region arithmetic done by hand. An
 * entry without a region shows its whole rectangle, and a control that cannot be seen has no
 * entry. Composed child windows keep a list of their own, which is read straight from their canvas
 * once the root's list has been brought up to date.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/CustomControl.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;
using Platform::TRegion;

// Notes for each Paint call whether it was the overlay pass, so a test can check both the number
// and the order of the passes.
class TOverlayPanel : public TFillPanel {
 public:
  using TFillPanel::TFillPanel;
  std::vector<bool> Passes;
  void Paint() override {
    Passes.push_back(QuickCanvas()->OverlayPass());
    TFillPanel::Paint();
  }
};

class PaintListTest : public TControlsFixture {
 protected:
  PaintListTest() {
    Root = MakeRootPanel(200, 100);
    Pump();
  }
  // Asks for an up-to-date list on each call, so lookups after a change see its effect. EXPECT is
  // used because gtest's ASSERT cannot be used in a function that returns a value.
  TQuickPaintList& List() {
    EXPECT_TRUE(EnsurePaintList(Root));
    return *Root->QuickCanvas()->PaintList();
  }
  // The controls of the list in its order (front to back).
  std::vector<TControl*> Order() {
    std::vector<TControl*> order;
    for (const TQuickPaintEntry& entry : List()) order.push_back(entry.Control);
    return order;
  }
  // Null when the control is not listed. The pointer leads into the list, so look it up again
  // after changing controls.
  const TQuickPaintEntry* EntryOf(const TControl* control) { return List().Find(control); }

  TFillPanel* Root;
};

TEST_F(PaintListTest, TheListRunsFromTheFrontToTheRootItself) {
  auto* back = Make<TFillControl>(Root, {0, 0, 50, 50});
  auto* front = Make<TFillControl>(Root, {60, 0, 110, 50});
  auto* window = Make<TFillPanel>(Root, {120, 0, 170, 50});
  // Window comes first for being windowed, not for being made last; among the windowless ones the
  // later made is in front.
  EXPECT_EQ(Order(), (std::vector<TControl*>{window, front, back, Root}))
      << "windowed children in front of the windowless ones";
  EXPECT_EQ(EntryOf(window)->Kind, pkWindow);
  EXPECT_EQ(EntryOf(front)->Kind, pkControl);
  EXPECT_EQ(EntryOf(Root)->Kind, pkOwner);
  EXPECT_EQ(EntryOf(front)->OffsetX, 60);
  EXPECT_EQ(EntryOf(front)->Rect, (TRect{60, 0, 110, 50})) << "owner coordinates";
  EXPECT_EQ(EntryOf(Root)->Rect, (TRect{0, 0, 200, 100}));
  EXPECT_TRUE(EntryOf(Root)->Region) << "the root shows around its children";
  EXPECT_FALSE(EntryOf(front)->Region);
  EXPECT_FALSE(List().BaseClipRgn) << "all of the root may be painted";

  const TRegion* own = &*EntryOf(Root)->Region;
  TRegion expected({0, 0, 200, 100});
  // The three children are cut out of the root's 200 by 100, and what is left is the part the root
  // has to paint itself.
  expected.Combine(expected, TRegion(std::vector<TRect>{{0, 0, 50, 50}, {60, 0, 110, 50}, {120, 0, 170, 50}}),
                   Platform::cmDiff);
  EXPECT_EQ(*own, expected) << "the opaque composed window hides its place through the entry in its own list";
}

TEST_F(PaintListTest, AControlBehindOpaqueOnesGetsNoEntryOrJustItsVisiblePart) {
  auto* hidden = Make<TFillControl>(Root, {10, 10, 30, 30});
  auto* partly = Make<TFillControl>(Root, {50, 10, 90, 50});
  Make<TFillControl>(Root, {0, 0, 40, 40});
  Make<TFillControl>(Root, {70, 30, 100, 60});
  EXPECT_EQ(EntryOf(hidden), nullptr);
  ASSERT_NE(EntryOf(partly), nullptr);
  // The front control hides only the corner {70, 30, 90, 50}; the L that remains still reaches all
  // four sides, so the rectangle does not shrink.
  EXPECT_EQ(EntryOf(partly)->Rect, (TRect{50, 10, 90, 50})) << "the bounding box of what shows";
  ASSERT_TRUE(EntryOf(partly)->Region);
  TRegion visible({50, 10, 90, 50});
  visible.Combine(visible, TRegion(TRect{70, 30, 100, 60}), Platform::cmDiff);
  EXPECT_EQ(*EntryOf(partly)->Region, visible);

  Pump();
  // Forgets paints from before the list was checked, so that whatever is recorded next comes from
  // the full repaint below.
  hidden->Paints.clear();
  Root->Invalidate();
  Pump();
  EXPECT_TRUE(hidden->Paints.empty()) << "its Paint never runs";
}

// Semi-transparent, invisible and transparent controls hide nothing; qfNoPaint ones are not listed.
TEST_F(PaintListTest, OnlyOpaqueControlsHideWhatLiesBehindThem) {
  auto* behind = Make<TFillControl>(Root, {10, 10, 50, 50});
  auto* glass = Make<TFillControl>(Root, {0, 0, 60, 60});
  // Glass covers behind completely, so opacity alone decides. An alpha of 255 already lets it
  // through; just 256 without the transparent flag hides.
  const struct {
    int32_t Alpha;
    bool Transparent;
    bool Hides;
  } cases[] = {{256, false, true}, {255, false, false}, {128, false, false}, {0, false, false}, {256, true, false}};
  for (const auto& c : cases) {
    glass->SetPaintAlpha(c.Alpha);
    glass->SetTransparent(c.Transparent);
    // Marks the list out of date explicitly, so each case is judged on a fresh one. After Hide
    // below there is no such call: hiding has to be noticed by itself.
    InvalidatePaintList(Root);
    EXPECT_EQ(EntryOf(behind) == nullptr, c.Hides) << c.Alpha << (c.Transparent ? " transparent" : "");
    EXPECT_NE(EntryOf(glass), nullptr) << "listed, whatever its opacity";
  }
  glass->SetQuickFlags(glass->QuickFlags() | qfNoPaint);
  InvalidatePaintList(Root);
  EXPECT_EQ(EntryOf(glass), nullptr);
  glass->SetQuickFlags(glass->QuickFlags() & ~qfNoPaint);
  glass->Hide();
  EXPECT_EQ(EntryOf(glass), nullptr);
  EXPECT_NE(EntryOf(behind), nullptr);
}

// A semi-transparent composed window lets its children's opaque parts hide nothing behind it.
TEST_F(PaintListTest, ASemiTransparentComposedWindowHidesNothing) {
  auto* behind = Make<TFillControl>(Root, {10, 10, 90, 90});
  auto* window = Make<TFillPanel>(Root, {0, 0, 100, 100});
  auto* inner = Make<TFillControl>(window, {20, 20, 60, 60});
  // This lookup also brings the window's own list up to date, which the next lines read directly.
  EXPECT_EQ(EntryOf(behind), nullptr) << "the opaque window hides it";
  const TQuickPaintList& windowList = *window->QuickCanvas()->PaintList();
  EXPECT_NE(windowList.Find(inner), nullptr) << "listed in the window's own list";
  EXPECT_EQ(windowList.Find(inner)->OffsetX, 20) << "in the window's coordinates";

  window->SetPaintAlpha(128);
  InvalidatePaintList(Root);
  ASSERT_NE(EntryOf(behind), nullptr);
  // Inner is still opaque and lies over {20, 20, 60, 60} of this control, yet takes nothing away,
  // because it reaches the screen only through its half-transparent window.
  EXPECT_FALSE(EntryOf(behind)->Region) << "nothing of it is hidden";
  EXPECT_NE(window->QuickCanvas()->PaintList()->Find(inner), nullptr);
}

TEST_F(PaintListTest, AWindowOfItsOwnIsLeftOutOfWhatTheRootPaints) {
  auto* behind = Make<TFillControl>(Root, {0, 0, 50, 50});
  // A plain TCustomControl is not composed into the root. It gets no entry, but its place is cut
  // from the controls behind it and from BaseClipRgn, the limit for all the root paints.
  auto* foreign = Make<TCustomControl>(Root, {20, 20, 80, 80});
  ASSERT_TRUE(EntryOf(behind)->Region);
  TRegion visible({0, 0, 50, 50});
  visible.Combine(visible, TRegion(TRect{20, 20, 80, 80}), Platform::cmDiff);
  EXPECT_EQ(*EntryOf(behind)->Region, visible);
  ASSERT_TRUE(List().BaseClipRgn);
  TRegion base({0, 0, 200, 100});
  base.Combine(base, TRegion(TRect{20, 20, 80, 80}), Platform::cmDiff);
  EXPECT_EQ(*List().BaseClipRgn, base);
  EXPECT_EQ(EntryOf(foreign), nullptr);
}

TEST_F(PaintListTest, AnOverlayContainerIsListedFirstAndPaintedAgainOverItsChildren) {
  auto* panel = Make<TOverlayPanel>(Root, {0, 0, 100, 100});
  Make<TFillControl>(panel, {10, 10, 20, 20});
  SetQuickFlagsOf(panel, panel->QuickFlags() | qfPaintOverlay);
  InvalidatePaintList(Root);
  // Called just for its effect: it rebuilds the lists before the panel's own is read.
  List();
  const TQuickPaintList& list = *panel->QuickCanvas()->PaintList();
  // The panel is listed twice, as overlay at the front and as owner at the back, with its one
  // child between.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0].Control, panel);
  EXPECT_EQ(list[0].Kind, pkOwnerOverlay);
  EXPECT_EQ(list[list.Count() - 1].Kind, pkOwner);
  panel->Passes.clear();
  Root->Invalidate();
  Pump();
  // Painting runs from the back of the list to the front, so the overlay entry, listed first, is
  // painted last.
  EXPECT_EQ(panel->Passes, (std::vector<bool>{false, true})) << "its own painting, then the overlay";
}

TEST_F(PaintListTest, AHiddenComposedWindowListsNothing) {
  auto* window = Make<TFillPanel>(Root, {0, 0, 100, 100});
  auto* inner = Make<TFillControl>(window, {20, 20, 60, 60});
  // Builds the list while the window still shows, so that the check after Hide proves entries were
  // removed and not just never made.
  Pump();
  ASSERT_NE(window->QuickCanvas()->PaintList()->Find(inner), nullptr);
  window->Hide();
  EXPECT_EQ(EntryOf(window), nullptr);
  EXPECT_TRUE(window->QuickCanvas()->PaintList()->IsEmpty());
  // Empty and valid together: the list was worked out and holds nothing, as opposed to waiting to
  // be rebuilt.
  EXPECT_EQ(window->QuickCanvas()->PaintList()->Valid, 1);
}

TEST_F(PaintListTest, ChildClipRegionAnswersWhatCanBeSeenOfAChild) {
  auto* hidden = Make<TFillControl>(Root, {10, 10, 20, 20});
  auto* whole = Make<TFillControl>(Root, {100, 10, 140, 50});
  auto* partly = Make<TFillControl>(Root, {50, 10, 90, 50});
  Make<TFillControl>(Root, {0, 0, 30, 30});
  Make<TFillControl>(Root, {70, 30, 100, 60});
  TRegion region;
  // The rectangle goes in as the part asked about, in root coordinates, and comes back cut to what
  // can be seen; for a hidden child it comes back empty.
  TRect r{0, 0, 200, 100};
  EXPECT_EQ(ChildClipRegion(List(), *hidden, r, region), TChildClip::Hidden);
  EXPECT_EQ(r, TRect{});
  r = {120, 0, 200, 30};
  EXPECT_EQ(ChildClipRegion(List(), *whole, r, region), TChildClip::Rectangle);
  // {120, 0, 200, 30} and the child's {100, 10, 140, 50} share this part. The control ending at x
  // = 100 only touches the child's edge, so a plain rectangle is enough.
  EXPECT_EQ(r, (TRect{120, 10, 140, 30}));
  r = {70, 30, 90, 50};
  EXPECT_EQ(ChildClipRegion(List(), *partly, r, region), TChildClip::Hidden) << "inside the covered corner";
  r = {60, 20, 90, 50};
  EXPECT_EQ(ChildClipRegion(List(), *partly, r, region), TChildClip::Region);
  EXPECT_EQ(r, (TRect{60, 20, 90, 50}));
  // The request overlaps the covered corner, so the rectangle alone would claim too much and the
  // region carries the L that really shows.
  TRegion expected({60, 20, 90, 50});
  expected.Combine(expected, TRegion(TRect{70, 30, 100, 60}), Platform::cmDiff);
  EXPECT_EQ(region, expected);
}

}  // namespace
}  // namespace controlstest
