/*
 * Checks a vector slider's geometry, value mapping, mouse handling, sizing, repainting and
 * streamed properties against exact figures, mainly on the editor's level bar and otherwise on
 * sliders made for one test. Geometry is kept in the coordinates of a vertical slider, with
 * position 0 at the high end; a horizontal one is turned when it meets the mouse or the screen, so
 * along the axis column x is row Width - x - 1. Input tests inject events or clock steps into the
 * backend and pump after each one before reading the slider. Many expected numbers follow from the
 * level bar's width of 108 and handle size of 15, so a change to either in the resource shifts
 * them together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/vcl/TypInfo.h"
#include "tests/controls/VectorSliderFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

}  // namespace
}  // namespace controlstest

namespace Platform {
// Google Test finds this by argument-dependent lookup, so it has to stand in the namespace of
// TRect itself and not in the test's. Without it a failed rectangle comparison would print raw
// bytes.
inline void PrintTo(const TRect& r, std::ostream* out) {
  *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace Platform

namespace controlstest {
namespace {

// Adds input and clock helpers to the shared fixture. Those that inject an event or advance the
// clock also pump, so a test can read the slider's state on its next line.
class VectorSliderTest : public TVectorSliderFixture {
 protected:
  // The level bar, enabled (the editor disables it), embedded and shown.
  TVectorSlider* ShownLevelBar() {
    // The plate comes first because the bar is created on it; it is shown last, at the same 120 by
    // 30 it was made with.
    TFillPanel* plate = Plate(120, 30);
    TVectorSlider* bar = EditorLevelBar(plate);
    EmbedShown(plate, 120, 30);
    return bar;
  }
  void MoveTo(const TControl* control, int32_t x, int32_t y) {
    // Tests give points in the control's own coordinates, while the backend takes screen
    // coordinates.
    Backend->InjectMouseMove(control->ClientToScreen({x, y}));
    Pump();
  }
  void Press(const TControl* control, Platform::TPointerButton button, int32_t x, int32_t y) {
    Backend->InjectMouseDown(button, control->ClientToScreen({x, y}));
    Pump();
  }
  void Release(Platform::TPointerButton button) {
    // The button goes up wherever the cursor is by then, not where it went down, so moves injected
    // in between count.
    Backend->InjectMouseUp(button, Platform::CursorPosition());
    Pump();
  }
  void Wait(uint64_t milliseconds) {
    Backend->AdvanceClock(milliseconds);
    Pump();
  }
  // Waits out the repeat, 30 ms at a time, until the value has stood still for a while; false when it
  // never does.
  bool RepeatSettles(TVectorSlider* slider) {
    // Counts ticks in a row without a change; one change sets it back to 0. Ten of them, 300 ms,
    // count as settled, and the search gives up after 2000 ticks, a minute of backend time. A
    // value that keeps hopping to and fro therefore ends as false instead of hanging the test.
    int32_t still = 0;
    for (int tick = 0; tick < 2000 && still < 10; ++tick) {
      const int32_t before = slider->Value();
      Wait(30);
      still = slider->Value() == before ? still + 1 : 0;
    }
    return still >= 10;
  }
  // The pixel column of a value on the horizontal level bar.
  static int32_t ColumnOf(const TVectorSlider* bar, int32_t value) {
    // For 768 the position is 0.75, the row is 100 - 0.75 * 93 = 30.25, rounded to 30, and the
    // column is 108 - 30 - 1 = 77. The -1 is there because row 0 is the last column, Width - 1.
    const double position = static_cast<double>(value - bar->Min()) * bar->RangeScale();
    const auto y = static_cast<int32_t>(std::nearbyint(bar->TrackStart() + position * bar->TrackLength()));
    return bar->Width() - y - 1;
  }
};

// ---- the level bar's figures ----

TEST_F(VectorSliderTest, TheLevelBarHasTheDesignedGeometry) {
  const TVectorSlider* bar = EditorLevelBar();
  ASSERT_TRUE(bar->Horizontal());
  EXPECT_EQ(bar->HandleSize(), 15);
  EXPECT_EQ(bar->HandleHalfWidth() * 2, 15) << "HW";
  EXPECT_EQ(bar->HandleTop(), -7);
  EXPECT_EQ(bar->HandleBottom(), 8);
  EXPECT_EQ(bar->ShadowExtent(), 3);
  EXPECT_EQ(bar->RailLeft(), 5);
  EXPECT_EQ(bar->RailRight(), 9);
  EXPECT_EQ(bar->RailTop(), 7);
  EXPECT_EQ(bar->RailBottom(), 101);
  EXPECT_EQ(bar->TrackStart(), 100);
  // Negative because positions grow towards row 0. The length is the width less the whole handle,
  // 108 - 15 = 93, so the handle stays within the slider at both ends: position 0 is at row 100
  // and position 1 at row 7.
  EXPECT_EQ(bar->TrackLength(), -93);
  EXPECT_EQ(bar->RulerFrom(), 0);
  EXPECT_EQ(bar->RulerTo(), 14);
  // The bottom goes beyond the ruler's 14 because the handle's edge at 14.5 plus the shadow of 3
  // gives 17.5, rounded up to 18. The handle's half pixel above the top is not counted.
  EXPECT_EQ(bar->OutsideRect(), (TRect{0, 0, 108, 18}));
  EXPECT_EQ(bar->GetRect_Outside(), bar->OutsideRect());
  // Its ruler has two marks (no big ones), and the two-mark ruler sizes nothing.
  EXPECT_EQ(bar->RulerMarks().size(), 2u);
  EXPECT_EQ(bar->Width(), 108);
  EXPECT_EQ(bar->Value(), 768);
  EXPECT_EQ(bar->ShownPosition(), 0.75);
}

TEST_F(VectorSliderTest, ValuesAndPlacesMapBothWays) {
  TVectorSlider* bar = EditorLevelBar();
  // Left and Right run across the slider here, Top and Bottom along it. Turning this rect into
  // control space gives 108 - 38.25 = 69.75 and 108 - 23.25 = 84.75 along the axis, which round
  // outwards to 69 and 85.
  const TRectF at768 = bar->HandleRectF(0.75, false);
  EXPECT_EQ(at768.Left, -0.5f);
  EXPECT_EQ(at768.Right, 14.5f);
  EXPECT_EQ(at768.Top, 30.25f - 7);
  EXPECT_EQ(at768.Bottom, 30.25f + 8);
  EXPECT_EQ(bar->HandleRectF(0.75, true).Top, 30 - 7) << "snapped to a whole pixel";
  // In control space, turned, its shadow below, rounded outwards.
  EXPECT_EQ(bar->HandleRect(), (TRect{69, -1, 85, 18}));

  // Each column is turned into a row first: x 8 is row 99, one pixel of 93 from the start, and
  // 1024 / 93 rounds to 11. Rows outside the track are limited to the ends of the range.
  struct Case {
    int32_t X;
    int32_t Value;
  } const cases[] = {
      {54, 518},    // y 53, p = (53 - 100) / -93 = 0.50538
      {7, 0},       // position 0's column
      {0, 0},       // beyond the track's start
      {100, 1024},  // position 1's column
      {107, 1024},  // beyond its end
      {8, 11},
  };
  for (const Case& c : cases) {
    // Starts outside the range, so a call that left the value unwritten would fail the comparison.
    int32_t value = -1;
    EXPECT_EQ(bar->ValueAtPoint(c.X, 5, value), 3) << "set, then drag";
    EXPECT_EQ(value, c.Value) << c.X;
  }
}

TEST_F(VectorSliderTest, AClickToSetAtFiftyFourSetsFiveHundredEighteen) {
  TVectorSlider* bar = ShownLevelBar();
  // The right button sets the value under the pointer at once. The left button, pressed beside the
  // handle of this same bar, starts a repeat instead.
  Press(bar, Platform::pbRight, 54, 7);
  EXPECT_EQ(bar->Value(), 518);
  EXPECT_EQ(bar->DragState(), 1) << "the drag goes on from there";
  Release(Platform::pbRight);
  EXPECT_EQ(bar->Value(), 518);
  EXPECT_EQ(bar->DragState(), 0);
}

TEST_F(VectorSliderTest, FillRangesRunToPositionZeroFromTheMiddleOrFromTheEnd) {
  TVectorSlider* bar = EditorLevelBar();
  struct Case {
    TWheelOptions Options;
    TVectorWheelOptions Vector;
    double Position;
    float From, To;
  } const cases[] = {
      {0, 0, 0.75, 30.25f, 101},        // from the value down to position 0, one pixel further
      {0, 0, 0, 100, 101},              // empty, still a pixel
      {0, vwSnapRuler, 0.75, 30, 101},  // snapped
      {wwCentered, 0, 0.75, 30.25f, 54.5f},
      {wwCentered, 0, 0.25, 53.5f, 77.75f},
      {wwRight, 0, 0.75, 7, 31.25f},
  };
  for (const Case& c : cases) {
    // Both sets are replaced, not added to, so nothing from the resource or the previous case
    // takes part. The middle is row 100 - 46.5 = 53.5: at 0.25 the centred fill runs from there to
    // 76.75 plus the extra pixel. With wwRight it starts at position 1, row 7, and ends a pixel
    // beyond the value.
    bar->SetOptions(c.Options);
    bar->SetVectorOptions(c.Vector);
    float from = 0, to = 0;
    bar->FillRange(c.Position, from, to);
    EXPECT_EQ(from, c.From) << c.Options << " " << c.Position;
    EXPECT_EQ(to, c.To) << c.Options << " " << c.Position;
  }
}

// ---- the increment zones ----

TEST_F(VectorSliderTest, ZonesLieBeyondTheHandleAndSpeedUpBeyondTheRailsEnds) {
  TVectorSlider* bar = EditorLevelBar();
  // The value's handle (snapped at y 30) spans y 23..38, grown by 3 at each end: 20..41.
  struct Case {
    int32_t X;
    int32_t Zone;
  } const cases[] = {
      {88, 1}, {87, 0}, {67, 0}, {66, -1}, {54, -1}, {6, -1}, {0, -7}, {100, 1}, {101, 2}, {104, 5}, {107, 8},
  };
  // The column's row decides. Column 87 is row 20, still inside the grown handle, and 88 is row
  // 19, just outside. Beyond the rail's ends the zone grows by one per pixel: column 107 is row 0,
  // seven above the rail's top at 7, so 1 + 7 = 8; column 0 is row 107, six below position 0's end
  // at 101, so -7.
  for (const Case& c : cases) EXPECT_EQ(bar->HotSideAt(c.X), c.Zone) << c.X;
  EXPECT_EQ(bar->StartValue(), TCustomWheel::NoStartValue) << "hovering records nothing";
  bar->SetOptions(bar->Options() & ~wwSliderIncMode);
  for (const Case& c : cases) EXPECT_EQ(bar->HotSideAt(c.X), 0) << "without the slider's zones, at " << c.X;
}

TEST_F(VectorSliderTest, IncrementRepeatsStopAtTheValueUnderTheMouse) {
  TVectorSlider* bar = ShownLevelBar();
  // Right of the fill's end, inside the rail: the slowest increment.
  MoveTo(bar, 95, 7);
  // The direction comes from hovering, so the move has to precede the press; the assertion makes
  // sure the press starts from a known zone.
  ASSERT_EQ(bar->HotDir(), 1);
  Press(bar, Platform::pbLeft, 95, 7);
  EXPECT_EQ(bar->DragState(), 2) << "a repeat, not a drag";
  ASSERT_TRUE(RepeatSettles(bar));
  // Column 95 is row 12. 963 lies at row 12.54, drawn in 13, and 964 at 12.45, drawn in 12, so a
  // repeat in small steps first reaches the mouse's column at 964.
  EXPECT_EQ(bar->Value(), 964) << "the first value drawn in the mouse's column";
  EXPECT_EQ(ColumnOf(bar, bar->Value()), 95);
  EXPECT_EQ(bar->HotDir(), 0);
  EXPECT_EQ(bar->DragState(), 2) << "still held";
  Release(Platform::pbLeft);
  EXPECT_EQ(bar->Value(), 964);

  // Left of it, the repeat decrements to the mouse.
  MoveTo(bar, 30, 7);
  ASSERT_EQ(bar->HotDir(), -1);
  Press(bar, Platform::pbLeft, 30, 7);
  ASSERT_TRUE(RepeatSettles(bar));
  EXPECT_EQ(ColumnOf(bar, bar->Value()), 30);
  Release(Platform::pbLeft);
}

// Steps of 30 values are nearly three pixels: the repeat lands on the value under the mouse instead of
// stepping over the mouse's column and back.
TEST_F(VectorSliderTest, LargeRepeatStepsStopExactlyOnTheValueUnderTheMouse) {
  TVectorSlider* bar = ShownLevelBar();
  // Must be set before the press, so that the whole repeat runs with the large steps.
  bar->SetMoveSpeed(480);
  MoveTo(bar, 95, 7);
  Press(bar, Platform::pbLeft, 95, 7);
  ASSERT_TRUE(RepeatSettles(bar)) << "the value kept moving, at " << bar->Value();
  // Differs from the 964 of the slow repeat: a step that would pass the mouse ends on the value
  // computed from its row, not on the first one drawn in that column.
  EXPECT_EQ(bar->Value(), 969) << "Round((12 - 100) / -93 * 1024)";
  EXPECT_EQ(bar->HotDir(), 0);
  Release(Platform::pbLeft);
}

// ---- sizes ----

TEST_F(VectorSliderTest, TheHandleSizeTakesTheThinLinesParity) {
  TVectorSlider* bar = EditorLevelBar();
  // The thin line is odd here, so even sizes go up by one. Zero becomes 1, which keeps the handle
  // from vanishing.
  const std::pair<int32_t, int32_t> cases[] = {{16, 17}, {15, 15}, {30, 31}, {1, 1}, {0, 1}};
  for (const auto& [asked, stored] : cases) {
    bar->SetHandleSize(asked);
    EXPECT_EQ(bar->HandleSize(), stored) << asked;
  }
  // The geometry follows at once.
  bar->SetHandleSize(16);
  // An odd size of 17 splits into 8 above the centre and 9 below. The rail gives way at both ends:
  // it starts at 8 and ends at 108 - 8 = 100.
  EXPECT_EQ(bar->HandleTop(), -8);
  EXPECT_EQ(bar->HandleBottom(), 9);
  EXPECT_EQ(bar->RailTop(), 8);
  EXPECT_EQ(bar->RailBottom(), 100);
}

TEST_F(VectorSliderTest, NonRoundHandlesCentreOnThePixelGrid) {
  TVectorSlider* slider = MakeSlider(false, 120, 36);
  struct Case {
    TVectorSliderHandleStyle Style;
    int32_t Across;
    float HalfWidth;
  } const cases[] = {
      {VSH_Classic, 36, 9},     // Round(30 * 0.6) = 18, even on an even width
      {VSH_Classic, 35, 9.5f},  // made odd on an odd one
      {VSH_Mixer, 36, 9},      {VSH_SoftBumpKnob, 36, 15}, {VSH_PointUp, 35, 15}, {VSH_None, 36, 15},
  };
  // Classic and Mixer take their width from the size aspect, and Classic's also follows the parity
  // of the width across. The other styles listed stay at half the handle size, 30 / 2 = 15, even
  // on an odd width.
  for (const Case& c : cases) {
    slider->SetHandleStyle(c.Style);
    slider->SetBounds(0, 0, c.Across, 120);
    EXPECT_EQ(slider->HandleHalfWidth(), c.HalfWidth) << c.Style << " " << c.Across;
  }
}

TEST_F(VectorSliderTest, RulerPanMovesTheRailAgainstTheRuler) {
  TVectorSlider* bar = EditorLevelBar();
  bar->SetRulerPan(1);
  // The tests ask for the new geometry explicitly after changing the pan, before reading any edge.
  bar->UpdateGeometry();
  EXPECT_EQ(bar->RulerFrom(), 0);
  EXPECT_EQ(bar->RulerTo(), 0) << "the ruler band is empty";
  EXPECT_EQ(bar->RailLeft(), 5) << "the wide handle keeps the rail where it is";

  // A narrow handle on a wide slider: the rail goes as far as the handle lets it.
  TVectorSlider* slider = MakeSlider(false, 120, 40);
  slider->SetHandleStyle(VSH_None);
  slider->SetHandleSize(10);
  struct Case {
    float Pan;
    float RailLeft, RulerFrom, RulerTo;
  } const cases[] = {
      {0, 19, 0, 40},     {0.5f, 27, 0, 32},  // V = 0.5 * (40 - 2 - 2 - 6) * 0.5 = 7.5, rounded to 8
      {1, 33, 0, 0},                          // the handle's half width (5.5) stops the rail
      {-0.5f, 11, 8, 40},                     // the mirror image
      {-1, 5, 40, 40},    {-3, 5, 40, 40},    // limited to -1
  };
  for (const Case& c : cases) {
    // For 0.5 the shift of 8 moves the rail from 19 to 27 and takes the same 8 off the ruler's far
    // side, 40 - 8 = 32. A negative pan takes it off the near side instead.
    slider->SetRulerPan(c.Pan);
    slider->UpdateGeometry();
    EXPECT_EQ(slider->RailLeft(), c.RailLeft) << c.Pan;
    EXPECT_EQ(slider->RulerFrom(), c.RulerFrom) << c.Pan;
    EXPECT_EQ(slider->RulerTo(), c.RulerTo) << c.Pan;
  }
  // Added to the existing flags, so the difference from the 0.5 case above, where the rail moved
  // to 27, comes from this flag alone.
  slider->SetVectorOptions(slider->VectorOptions() | vwAltRulerPan);
  slider->SetRulerPan(0.5f);
  slider->UpdateGeometry();
  EXPECT_EQ(slider->RailLeft(), 19) << "with vwAltRulerPan only the ruler moves";
  EXPECT_EQ(slider->RulerTo(), 32);
}

TEST_F(VectorSliderTest, PauseMarksWidenTheOutsideOnTheSidesTheyAreDrawnOn) {
  TVectorSlider* slider = MakeSlider(false, 120, 36);
  slider->SetOptions(slider->Options() | wwRulerPauses);
  slider->SetRulerBigSteps(4);
  ASSERT_EQ(slider->Pauses().size(), 3u);
  struct Case {
    TVectorSliderPauseStepStyle Style;
    float Pan;
    TRect Outside;
  } const cases[] = {
      {VSPS_Dot, 0, {-4, 0, 40, 126}}, {VSPS_Dot, 0.5f, {-4, 0, 36, 126}}, {VSPS_Dot, -0.5f, {0, 0, 40, 126}},
      {VSPS_Bar, 0, {-2, 0, 38, 126}}, {VSPS_Ruler, 0, {-3, 0, 39, 126}},  {VSPS_HorseShoe, 0, {-3, 0, 39, 126}},
      {VSPS_None, 0, {0, 0, 36, 126}}, {VSPS_InRuler, 0, {0, 0, 36, 126}},
  };
  // The bottom stays at 126 even for the styles without marks, so what varies is left and right. A
  // pan takes away the mark on one side: at 0.5 the dot's 4 pixels remain on the left, at -0.5 on
  // the right.
  for (const Case& c : cases) {
    slider->SetPauseStepStyle(c.Style);
    slider->SetRulerPan(c.Pan);
    slider->UpdateOutsideRect();
    EXPECT_EQ(slider->OutsideRect(), c.Outside) << c.Style << " " << c.Pan;
  }
  // A horizontal slider grows at the top and bottom.
  TVectorSlider* across = MakeSlider(true, 120, 36);
  across->SetOptions(across->Options() | wwRulerPauses);
  across->SetRulerBigSteps(4);
  EXPECT_EQ(across->OutsideRect(), (TRect{0, -4, 120, 40}));
}

TEST_F(VectorSliderTest, ACarvedRailKeepsTheHandleOffTheEnds) {
  TVectorSlider* slider = MakeSlider(false, 120, 36);
  // Read before the style changes, because the carved rail is checked as an inset from the plain
  // one: 36 * 0.15 = 5.4, so 5 pixels at each end.
  const float top = slider->RailTop(), bottom = slider->RailBottom();
  slider->SetRailStyle(VSR_Carved);
  slider->UpdateGeometry();
  EXPECT_EQ(slider->RailTop(), top + 5) << "Round(36 * 0.15)";
  EXPECT_EQ(slider->RailBottom(), bottom - 5);
}

TEST_F(VectorSliderTest, AutoSizingMakesEveryRulerIntervalAWholeNumberOfPixels) {
  TVectorSlider* slider = MakeSlider(false, 120, 36);
  slider->SetBounds(10, 20, 36, 120);
  // From position 0 to 1 (HandleTop -14, HandleBottom 16): 90 rows, over 4 intervals.
  ASSERT_EQ(slider->TrackLength(), -90);
  // Works both ways: zero asks the call to choose the interval and report it here, while a nonzero
  // value is used as given.
  int32_t pixels = 0;
  slider->AutoSizeToRuler(0.25, pixels, -0.5);
  EXPECT_EQ(pixels, 22) << "Round(22.5)";
  EXPECT_EQ(slider->TrackLength(), -88);
  // Four intervals of 22 make a track of 88, and the handle's 30 brings the height to 118. The
  // last argument is the share of the change added to Top: -0.5 * (118 - 120) = 1, so 20 becomes
  // 21.
  EXPECT_EQ(slider->Height(), 118);
  EXPECT_EQ(slider->Top(), 21) << "half of the change at each end";
  // Four intervals of 30 make 120, plus the handle's 30. With a share of 0 the top stays and the
  // slider grows downwards.
  pixels = 30;
  slider->AutoSizeToRuler(0.25, pixels, 0);
  EXPECT_EQ(slider->Height(), 150);
  EXPECT_EQ(slider->Top(), 21);
  // With wwAutoSize a new ruler sizes the slider by itself: 28 intervals of Round(120 / 28) = 4 pixels.
  slider->SetOptions(slider->Options() | wwAutoSize);
  slider->SetRulerSmallSteps(7);
  EXPECT_EQ(slider->TrackLength(), -112);
  // A step beyond the ruler leaves the size alone.
  pixels = 0;
  // Taken after the automatic sizing, since the height is no longer the 150 from before.
  const int32_t height = slider->Height();
  slider->AutoSizeToRuler(0, pixels, -0.5);
  EXPECT_EQ(slider->Height(), height);
}

TEST_F(VectorSliderTest, ScalingKeepsTheHandlesParityAndTheRailsAndTheCrossSizes) {
  TVectorSlider* bar = EditorLevelBar();
  bar->ChangeScale(2, 1);
  EXPECT_EQ(bar->HandleSize(), 29) << "Round(14 * 2) with the thin line's parity";
  EXPECT_EQ(bar->RailSize(), 8);
  EXPECT_EQ(bar->RailPressedSize(), 8);
  EXPECT_EQ(bar->Width(), 216);
  EXPECT_EQ(bar->Height(), 28);
  // The track follows from the two scaled sizes: 216 - 29 = 187. A handle of plain 30 would give
  // 186 and lose the odd parity that centres it on the thin line.
  EXPECT_EQ(bar->TrackLength(), -187);

  TVectorSlider* slider = MakeSlider(false, 120, 35);
  slider->SetRailSize(3);
  // The arguments are a multiplier and a divisor, here one and a half. 3 * 1.5 = 4.5 rounds to the
  // even 4, and the old odd bit makes it 5.
  slider->ChangeScale(3, 2);
  EXPECT_EQ(slider->RailSize(), 5) << "Round(4.5) even, with its old odd bit";
  EXPECT_EQ(slider->Width() & 1, 1) << "the cross size keeps its odd width: " << slider->Width();
  slider->ChangeScale(1, 1);
  EXPECT_EQ(slider->RailSize(), 5) << "no scale, no change";
}

// ---- showing and releasing ----

TEST_F(VectorSliderTest, WithInvalidateHandleOnlyTheHandlesStretchIsRepainted) {
  TFillPanel* plate = Plate(150, 80);
  TVectorSlider* bar = EditorLevelBar(plate);
  // With smoothing off, the handle's rect read straight after SetValue is already the new one; no
  // clock step is made in between.
  bar->SetOptions((bar->Options() | wwInvalidateHandle) & ~wwSmoothing);
  EmbedShown(plate, 150, 80);
  Pump();
  // Has to be read before the value changes, since the repaint must cover the old place as well as
  // the new one.
  const TRect before = bar->HandleRect();
  bar->SetValue(512);
  const TRect after = bar->HandleRect();
  ASSERT_LT(after.Left, before.Left);
  const Platform::TRect pending = PendingIn(plate).BoundingBox();
  // Pending areas are in the plate's coordinates, so the bar's own offset is added. The top is the
  // bar's top, not the handle's, because the handle's rect starts at -1 and is cut to the outside.
  const Platform::TPoint at = {bar->Left(), bar->Top()};
  // From the new handle's left to the old one's right, within the slider's outside.
  EXPECT_EQ(pending, (TRect{after.Left + at.X, at.Y, before.Right + at.X, before.Bottom + at.Y}));
  // Clears what is pending, so that the next check sees the repaint of the one-value change alone.
  // That change moves the handle by 93 / 1024, about 0.09 of a pixel.
  Pump();
  // A change smaller than the handle's pixel repaints nothing.
  bar->SetValue(513);
  EXPECT_TRUE(PendingIn(plate).IsEmpty());

  // A vertical slider repaints the stretch along its own axis.
  TVectorSlider* slider = MakeSlider(false, 50, 20);
  slider->SetParent(plate);
  slider->SetOptions(wwInvalidateHandle);
  Pump();
  const TRect from = slider->HandleRect();
  slider->SetValue(0);
  const TRect to = slider->HandleRect();
  // Value 0 is at the bottom of a vertical slider, so the stretch runs from the old top to the new
  // bottom.
  ASSERT_GT(to.Top, from.Top);
  EXPECT_EQ(PendingIn(plate).BoundingBox(), (TRect{from.Left + slider->Left(), from.Top + slider->Top(),
                                                   from.Right + slider->Left(), to.Bottom + slider->Top()}));
}

TEST_F(VectorSliderTest, ADraggedPointerComesBackOnTheHandle) {
  TVectorSlider* bar = ShownLevelBar();
  bar->SetOptions(bar->Options() & ~wwSmoothing);
  for (const bool relocated : {true, false}) {
    if (!relocated) bar->SetOptions(bar->Options() | wwNoMouseRelocation);
    // Puts the second round back to the first one's start; column 77 is where 768 is drawn, so the
    // press lands on the handle and starts a drag.
    bar->SetValue(768);
    const Platform::TPoint pressed = bar->ClientToScreen({77, 7});
    MoveTo(bar, 77, 7);
    Press(bar, Platform::pbLeft, 77, 7);
    ASSERT_EQ(bar->DragState(), 1);
    // The drag adds one value per pixel along the axis, 768 + 20 = 788, though a pixel of the
    // track stands for about 11 values. The 3 pixels across add nothing.
    Backend->InjectMouseMove({pressed.X + 20, pressed.Y + 3});
    Pump();
    ASSERT_EQ(bar->Value(), 788);
    Release(Platform::pbLeft);
    const Platform::TPoint back = Platform::CursorPosition();
    EXPECT_EQ(back.Y, pressed.Y) << "across the axis it comes back where it was";
    // 788 is drawn in column 79, so the pointer comes back there and not to column 97 where the
    // mouse had gone. With wwNoMouseRelocation it returns to the column of the press.
    EXPECT_EQ(back.X, relocated ? bar->ClientToScreen({ColumnOf(bar, 788), 0}).X : pressed.X) << relocated;
  }
}

TEST_F(VectorSliderTest, PauseMarkModeFollowsTheStyleAndTheBypass) {
  TVectorSlider* slider = MakeSlider(false);
  EXPECT_EQ(slider->PauseMarkMode(), 0) << "no pauses";
  slider->SetOptions(slider->Options() | wwRulerPauses);
  // The option alone gives no pauses; they come from the big steps of the ruler.
  slider->SetRulerBigSteps(4);
  EXPECT_EQ(slider->PauseMarkMode(), 2);
  slider->SetPauseStepStyle(VSPS_InRuler);
  EXPECT_EQ(slider->PauseMarkMode(), 0);
  slider->SetPauseStepStyle(VSPS_None);
  EXPECT_EQ(slider->PauseMarkMode(), 0);
}

// ---- the class ----

TEST_F(VectorSliderTest, StreamDefaultsLeaveTheConstructorsValuesOut) {
  const TVectorSlider* slider = NewComponent<TVectorSlider>(Owner.get());
  const TVectorSliderLook& look = slider->Look();
  EXPECT_EQ(slider->Orientation(), trVertical);
  EXPECT_EQ(look.FillColor, -1);
  EXPECT_EQ(look.HandleColor, 9932427);
  EXPECT_EQ(look.HandlePressedColor, 536870911);
  EXPECT_EQ(look.HandleSize, 30);
  EXPECT_EQ(look.HandleSizeAspect, 0.6f);
  EXPECT_EQ(look.RulerGap, 2.0f);
  EXPECT_EQ(slider->VectorOptions(), vwSnapRuler | vwSnapHandle | vwFillRail);
  EXPECT_EQ(slider->RailRingColor(), 536870911);
  EXPECT_EQ(slider->FXWhen(), FX_OnDemand);
  EXPECT_TRUE(slider->QuickFlags() & qfNoFlicker);
  EXPECT_TRUE(slider->QuickFlags() & qfDIBOnly);
  EXPECT_TRUE(slider->QuickFlags() & qfTransparent);
  for (const char16_t* name :
       {u"Orientation", u"FillColor",       u"FillPressedColor", u"HandleColor",      u"HandlePressedColor",
        u"RailSize",    u"RailPressedSize", u"RailOutline",      u"HandleSize",       u"HandleSizeAspect",
        u"HandlePinch", u"HandleMiddle",    u"HandleBorder",     u"HandleCornerSize", u"HandleCornerAspect",
        u"RulerPan",    u"ShadowSize",      u"PauseStepStyle",   u"RulerStyle",       u"RailStyle",
        u"HandleStyle", u"PointerStyle",    u"FXWhen",           u"FXBlink",          u"PreciseHitTest"}) {
    // The message shows the name's length because a UTF-16 string cannot be written to a narrow
    // stream.
    EXPECT_TRUE(IsDefaultPropValue(*slider, name)) << std::u16string(name).size();
  }
  // The constructor turns on three flags while the declared default stays empty, so this property
  // counts as changed on an untouched slider and is the exception to the list above.
  EXPECT_FALSE(IsDefaultPropValue(*slider, u"VectorOptions")) << "the base's default is the empty set";
  EXPECT_EQ(GetPropValue(*slider, u"HandleStyle").Text, u"VSH_Classic");
  EXPECT_EQ(GetPropValue(*slider, u"PointerStyle").Text, u"VSP_CarvedLine");
  EXPECT_EQ(GetPropValue(*slider, u"HandlePressedColor").Text, u"clNone");
  EXPECT_EQ(GetPropValue(*slider, u"Orientation").Text, u"trVertical");
}

TEST_F(VectorSliderTest, TheLevelBarReadsFromItsResourceAsDesigned) {
  const TVectorSlider* bar = EditorLevelBar();
  // wwSliderIncMode is what gives this bar its increment zones, and wwAutoSize lets a ruler set
  // its length. Tests that replace the options as a whole lose both.
  EXPECT_EQ(bar->Options(), wwAutoSize | wwSmoothing | wwSliderIncMode);
  EXPECT_EQ(bar->RailStyle(), VSR_AltGauge);
  EXPECT_EQ(bar->HandleStyle(), VSH_None);
  EXPECT_EQ(bar->PointerStyle(), VSP_None);
  EXPECT_EQ(bar->RulerStyle(), VSRU_None);
  EXPECT_EQ(bar->PauseStepStyle(), VSPS_Ruler);
  EXPECT_EQ(bar->RailColor(), 0x3F3B35);
  EXPECT_EQ(bar->RailRingColor(), clBlack);
  EXPECT_EQ(bar->FillColor(), 0xB7B3E5);
  EXPECT_EQ(bar->HandlePressedColor(), 0x4A4740);
  EXPECT_EQ(bar->HandleSizeAspect(), 2.0f);
  EXPECT_EQ(bar->HandlePinch(), 0.3f);
  EXPECT_EQ(bar->HandleCornerSize(), 0.1f);
  // Of the constructor's three flags the resource keeps one. Both snapping flags are off on this
  // bar, which is why fractional rows such as 30.25 appear in its figures.
  EXPECT_EQ(bar->VectorOptions(), vwFillRail);
  EXPECT_EQ(bar->FXWhen(), FX_OnOver);
  EXPECT_EQ(bar->Tag, -1);
}

}  // namespace
}  // namespace controlstest
