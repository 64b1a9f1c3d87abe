/*
 * Exercises the ways to change a knob other than plain dragging: wheel notches, held zones and
 * extra buttons, clicks that set a value, resets and gestures. Input is injected at knob points
 * and the results are read from the value, the drag state and the event log. Repeats and delayed
 * releases run on the backend's clock, which moves only when a test waits, so their timing is
 * checked to the millisecond. Wheel input carries no position, so a test moves the pointer over
 * the knob before it turns the wheel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Touch.h"
#include "platform/vcl/PopupMenu.h"
#include "src/controls/CommonQuickControls.h"
#include "tests/controls/WheelFixture.h"

namespace controlstest {
namespace {

using Platform::pbExtra1;
using Platform::pbExtra2;
using Platform::pbLeft;
using Platform::pbMiddle;
using Platform::pbRight;

class WheelStepTest : public TWheelFixture {
 protected:
  WheelStepTest() { MakeEditorKnob(); }

  // Waits a millisecond at a time until the value changes: the milliseconds it took and the step.
  struct TBeat {
    uint64_t Milliseconds = 0;
    // Signed: negative when the value went down.
    int32_t Step = 0;
  };
  // The time counts from this call and not from the last step, so a beat already under way is
  // measured short or at its old interval.
  TBeat NextBeat() {
    const int32_t before = Knob->Value();
    for (uint64_t waited = 1; waited <= 1000; ++waited) {
      Wait(1);
      if (Knob->Value() != before) return {waited, Knob->Value() - before};
    }
    // After a second without a change the answer is 0 and 0, which makes the caller's expectation
    // fail instead of looping forever.
    return {};
  }
};

struct TNotchCase {
  const char* Name;
  uint32_t Key;
  int32_t Notches;
  int32_t Expected;  // from 100
};

TEST_F(WheelStepTest, ANotchMoves8Values4WithCtrlAnd16WithShift) {
  const TNotchCase cases[] = {
      {"up", 0, 1, 108},
      {"down", 0, -1, 92},
      {"Ctrl", Platform::kcLeftControl, 1, 104},
      {"Ctrl down", Platform::kcLeftControl, -1, 96},
      {"Shift", Platform::kcLeftShift, 1, 116},
  };
  MoveTo(14, 14);
  for (const TNotchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Knob->SetValue(100);
    if (c.Key) Hold(c.Key);
    Wheel(c.Notches);
    if (c.Key) Let(c.Key);
    EXPECT_EQ(Knob->Value(), c.Expected);
  }
  Knob->SetOrientation(0);
  Knob->SetValue(100);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 92) << "a horizontal wheel turns the other way";
}

TEST_F(WheelStepTest, ANotchStopsOnTheFirstPauseItWouldCrossAndLeavesAPauseItStartsOn) {
  // From 100 a notch of 8 would pass both pauses on its way to 108. It stops at 103, then at 105,
  // and only from there, with no pause ahead, goes the full 8 to 113.
  Knob->SetPauses({103, 105});
  MoveTo(14, 14);
  Knob->SetValue(100);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 103);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 105);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 113);
  // Downwards the order turns round: on the way from 110 to 102 the first pause met is 105, not
  // 103.
  Knob->SetValue(110);
  Wheel(-1);
  EXPECT_EQ(Knob->Value(), 105) << "the nearest pause below";
  Knob->SetValue(108);
  Wheel(-1);
  EXPECT_EQ(Knob->Value(), 105);
}

TEST_F(WheelStepTest, EveryNotchReleasesAlsoWhenTheValueCannotMove) {
  MoveTo(14, 14);
  Knob->SetValue(1024);
  Wheel(1);
  Knob->SetValue(0);
  Wheel(-1);
  // SetValue logs nothing, so the two releases come from the notches alone, with no change before
  // them.
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"release 1024", "release 0"}));
  Wheel(1);
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"release 1024", "release 0", "change 8", "release 8"}));
}

TEST_F(WheelStepTest, AltAndTheWheelJumpToTheNextPauseOrTheEnd) {
  struct TCase {
    int32_t From, Notches, Expected;
  };
  // With no pause left in the direction the jump goes to the end of the range: 800 up to 1024, 100
  // down to 0.
  const TCase cases[] = {{300, 1, 512},  {300, -1, 256}, {256, 1, 512},  {512, -1, 256},
                         {800, 1, 1024}, {100, -1, 0},   {1024, -1, 768}};
  Knob->SetPauses({256, 512, 768});
  MoveTo(14, 14);
  Hold(Platform::kcLeftAlt);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From);
    Knob->SetValue(c.From);
    Wheel(c.Notches);
    EXPECT_EQ(Knob->Value(), c.Expected);
  }
  // With wwEndless the ends are no longer stops: from 800 the jump passes over both 1024 and 0.
  Knob->SetOptions(Knob->Options() | wwEndless);
  Knob->SetValue(800);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 256) << "endless: round to the first pause";
  Knob->SetValue(100);
  Wheel(-1);
  EXPECT_EQ(Knob->Value(), 768) << "and back to the last";
  Let(Platform::kcLeftAlt);
}

TEST_F(WheelStepTest, AnEndlessWheelStepsFromMaxToMin) {
  Knob->SetOptions(Knob->Options() | wwEndless);
  MoveTo(14, 14);
  // 0..1024 is 1025 values, so 1017 + 8 = 1025 lands on 0, 1024 + 8 on 7, and 7 - 8 = -1 on 1024.
  Knob->SetValue(1017);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 0);
  Knob->SetValue(1024);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 7);
  Wheel(-1);
  EXPECT_EQ(Knob->Value(), 1024);
}

TEST_F(WheelStepTest, TheWheelIsSwallowedDuringADrag) {
  Press(pbLeft, 14, 14);
  Wheel(1);
  EXPECT_EQ(Knob->Value(), 0);
  // Even the release that a notch otherwise brings without a change is missing.
  EXPECT_TRUE(Events.Log.empty());
  Release(pbLeft);
}

// The 29-pixel knob: a third is 9 pixels, an eighth the least of 4.
TEST_F(WheelStepTest, HoveringOnlyTheOuterEighthsAreZones) {
  struct TCase {
    int32_t Y, HotDir;
    TCursor Cursor;
  };
  // HotDir is the depth in the zone, with its sign as the direction. Above it is 4 - y, so 4 at
  // the edge and 1 at y 3; below it is 24 - y, so -1 at y 25 and -4 at the last pixel.
  const TCase cases[] = {{0, 4, crZoneIncrementVertical},
                         {3, 1, crZoneIncrementVertical},
                         {4, 0, crHandPoint},
                         {8, 0, crHandPoint},
                         {14, 0, crHandPoint},
                         {24, 0, crHandPoint},
                         {25, -1, crZoneDecrementVertical},
                         {28, -4, crZoneDecrementVertical}};
  Knob->SetCursor(crHandPoint);
  MoveTo(14, 14);
  EXPECT_EQ(Knob->HotDir(), 0) << "without wwIncMode there are no zones";
  Knob->SetOptions(Knob->Options() | wwIncMode);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y);
    MoveTo(14, c.Y);
    EXPECT_EQ(Knob->HotDir(), c.HotDir);
    EXPECT_EQ(Knob->Cursor(), c.Cursor);
    EXPECT_EQ(Knob->SavedCursor(), crHandPoint) << "the user's cursor is kept";
  }
}

TEST_F(WheelStepTest, AHorizontalWheelShowsTheHorizontalZoneCursors) {
  Knob->SetOrientation(0);
  for (const int32_t zone : {1, -1}) {
    // Zone answers for HotSideAt, so the middle of the knob counts as a zone without wwIncMode.
    // The answer takes effect with the next move.
    Knob->Zone = zone;
    MoveTo(14, 14);
    EXPECT_EQ(Knob->Cursor(), zone > 0 ? crZoneIncrementHorizontal : crZoneDecrementHorizontal);
  }
  // A Zone of 0 is still an answer, namely no zone; only an empty Zone asks the wheel itself.
  Knob->Zone = 0;
  MoveTo(14, 15);
  EXPECT_EQ(Knob->Cursor(), crDefault);
}

TEST_F(WheelStepTest, AZonePressStepsAtOnceThenEvery30Milliseconds) {
  Knob->SetOptions(Knob->Options() | wwIncMode);
  Knob->SetValue(100);
  // y 3 is the innermost pixel of the upper zone, where the repeat is at its slowest.
  Press(pbLeft, 14, 3);
  EXPECT_EQ(Knob->DragState(), 2);
  EXPECT_EQ(Knob->Value(), 101) << "the first step at once";
  EXPECT_TRUE(Platform::IsCursorShown()) << "a zone press does not hide the pointer";
  for (int beat = 0; beat < 3; ++beat) {
    const TBeat next = NextBeat();
    EXPECT_EQ(next.Milliseconds, 30u);
    EXPECT_EQ(next.Step, 1);
  }
  Release(pbLeft);
  EXPECT_FALSE(ControlTimerRunning());
  // One step at the press and three beats: 100 + 4.
  EXPECT_EQ(Events.Log.back(), "release 104");
  EXPECT_EQ(Events.Count("release"), 1);
  // Long enough for three more beats if the timer were still running.
  Wait(100);
  EXPECT_EQ(Knob->Value(), 104);
}

TEST_F(WheelStepTest, ASmallRangeRepeatsAfter240ThenEvery60Milliseconds) {
  Knob->SetOptions(Knob->Options() | wwIncMode);
  Knob->SetMax(32);
  Knob->SetValue(10);
  Press(pbLeft, 14, 25);
  EXPECT_EQ(Knob->Value(), 9);
  // The long first wait lets a short click make a single step. With the step at the press the
  // three beats take the value from 10 down to 6.
  EXPECT_EQ(NextBeat().Milliseconds, 240u);
  EXPECT_EQ(NextBeat().Milliseconds, 60u);
  EXPECT_EQ(NextBeat().Milliseconds, 60u);
  EXPECT_EQ(Knob->Value(), 6);
  Release(pbLeft);
}

// Every 32 pixels beyond the eighth line halve the interval; below 6 ms the step doubles instead.
TEST_F(WheelStepTest, TheRepeatQuickensWithTheDepthOfThePointer) {
  struct TCase {
    int32_t Y;
    uint64_t Interval;
    int32_t Step;
  };
  // From y 3 each row up to -125 goes 32 pixels further: 30, 15, then 7.5 ms, which shows as 8.
  // Another halving would give 3.75, below the limit, so the interval stays and the step becomes
  // 2, then 4. The last row is back inside the knob and out of the zone: the repeat goes on at its
  // slowest.
  const TCase cases[] = {{3, 30, 1}, {-29, 15, 1}, {-61, 8, 1}, {-93, 8, 2}, {-125, 8, 4}, {8, 30, 1}};
  Knob->SetOptions(Knob->Options() | wwIncMode);
  Knob->SetValue(10);
  Press(pbLeft, 14, 3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y);
    MoveTo(14, c.Y);
    // This beat began at the previous depth and may still have the old interval, so only the one
    // after it is measured.
    NextBeat();
    const TBeat beat = NextBeat();
    EXPECT_EQ(beat.Milliseconds, c.Interval);
    EXPECT_EQ(beat.Step, c.Step);
  }
  Release(pbLeft);
}

TEST_F(WheelStepTest, WithShiftAZonePressDrags) {
  Knob->SetOptions(Knob->Options() | wwIncMode);
  Knob->SetValue(100);
  Hold(Platform::kcLeftShift);
  Press(pbLeft, 14, 3);
  // State 1 is the drag, where the same press without Shift gives the repeat's state 2. The five
  // pixels therefore count one value each.
  EXPECT_EQ(Knob->DragState(), 1);
  Travel(0, -1, 5);
  Release(pbLeft);
  Let(Platform::kcLeftShift);
  EXPECT_EQ(Knob->Value(), 105);
  EXPECT_FALSE(ControlTimerRunning());
}

TEST_F(WheelStepTest, TheExtraButtonsRepeatWithTheHiddenPointer) {
  Knob->SetValue(100);
  Press(pbExtra1, 14, 14);
  EXPECT_EQ(Knob->DragState(), 3);
  // The first extra button steps down at once, and the beat below takes the value to the 98 that
  // the release reports.
  EXPECT_EQ(Knob->Value(), 99);
  EXPECT_FALSE(Platform::IsCursorShown());
  EXPECT_EQ(NextBeat().Milliseconds, 30u);
  Release(pbExtra1);
  EXPECT_TRUE(Platform::IsCursorShown());
  EXPECT_EQ(Events.Log.back(), "release 98");

  Hold(Platform::kcLeftShift);
  Press(pbExtra2, 14, 14);
  // Shift acts like a pointer 32 pixels deeper than the innermost depth of 1, which halves the
  // interval from 30 to 15 ms.
  EXPECT_EQ(Knob->HotDir(), 33) << "1 + Round(32 * display ratio)";
  NextBeat();
  const TBeat beat = NextBeat();
  EXPECT_EQ(beat.Milliseconds, 15u);
  EXPECT_EQ(beat.Step, 1);
  Release(pbExtra2);
  Let(Platform::kcLeftShift);
}

TEST_F(WheelStepTest, AFreedKnobStopsItsRepeat) {
  Knob->SetOptions(Knob->Options() | wwIncMode);
  Press(pbLeft, 14, 3);
  EXPECT_TRUE(ControlTimerRunning());
  TComponentDeleter()(Knob);
  Knob = nullptr;
  EXPECT_FALSE(ControlTimerRunning());
  // A repeat left behind would fire in this time and step a knob that no longer exists.
  Wait(100);
}

// OnRelease comes 60 ms after the last step of a drag, and again at its end.
TEST_F(WheelStepTest, ADelayedChangeReleases60MillisecondsAfterTheLastDragStep) {
  Knob->SetOptions(Knob->Options() | wwDelayedChange);
  Press(pbLeft, 14, 14);
  Travel(0, -1, 1);
  Wait(59);
  Travel(0, -1, 1);
  Wait(59);
  // 118 ms have passed since the first step but only 59 since the second, so the next millisecond
  // brings the release.
  EXPECT_EQ(Events.Count("release"), 0) << "each step puts it off";
  Wait(1);
  EXPECT_EQ(Events.Log.back(), "release 2");
  Wait(200);
  EXPECT_EQ(Events.Count("release"), 1) << "once";
  Travel(0, -1, 1);
  // The button goes up before the 60 ms are over. The drag's own release is the second one, and
  // the wait below shows that no third follows.
  Release(pbLeft);
  EXPECT_EQ(Events.Count("release"), 2);
  Wait(200);
  EXPECT_EQ(Events.Count("release"), 2) << "the release took the waiting one away";
}

// A knob whose pause marks show whether pauses are bypassed is redrawn when a press bypasses them and
// again when the bypass ends.
TEST_F(WheelStepTest, BypassingPausesRedrawsAKnobThatMarksThem) {
  Knob->SetFXWhen(FX_OnDemand);
  for (const int32_t marks : {0, 1}) {
    Knob->PauseMarks = marks;
    Hold(Platform::kcLeftShift);
    // Cleared after the key goes down, so that only the press and the release are counted.
    Knob->ShownChanges = 0;
    Press(pbLeft, 14, 14);
    // The number of marks doubles as the expected count: no redraw with 0, one at the press and
    // one at the release with 1.
    EXPECT_EQ(Knob->ShownChanges, marks);
    Release(pbLeft);
    EXPECT_EQ(Knob->ShownChanges, 2 * marks);
    Let(Platform::kcLeftShift);
  }
}

TEST_F(WheelStepTest, ARightClickSetsTheValueOfThePointWhenTheKnobKnowsOne) {
  Knob->ClickValue = 700;
  // The answer chooses what follows: 1 sets the value and ends there, 3 sets it and goes on as a
  // drag, 0 sets nothing and drags.
  Knob->ClickAnswer = 1;
  Press(pbRight, 5, 5);
  EXPECT_EQ(Knob->Value(), 700);
  EXPECT_EQ(Knob->DragState(), 0) << "set, no drag";
  Release(pbRight);
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"change 700", "release 700"}));

  Knob->ClickValue = 300;
  Knob->ClickAnswer = 3;
  Press(pbRight, 5, 5);
  EXPECT_EQ(Knob->DragState(), 1) << "set, then a drag";
  // The mask names what makes a drag fine. It is empty for this drag, so 10 pixels are 10 values,
  // and the release puts the usual Ctrl and right button back.
  EXPECT_EQ(Knob->SlowMask(), 0u) << "the right button does not make it fine";
  Travel(0, -1, 10);
  EXPECT_EQ(Knob->Value(), 310);
  Release(pbRight);
  EXPECT_EQ(Knob->SlowMask(), ssCtrl | ssRight);

  Knob->ClickAnswer = 0;
  Press(pbRight, 5, 5);
  EXPECT_EQ(Knob->DragState(), 1) << "nothing to set: a fine drag";
  // 40 pixels at a quarter are 10 values, from 310 to 320. The 300 still in ClickValue is not
  // taken, because the answer is 0.
  Travel(0, -4, 10);
  Release(pbRight);
  EXPECT_EQ(Knob->Value(), 320);
}

TEST_F(WheelStepTest, CtrlSetsTheValueInAZoneOrWithTheRightCtrlKey) {
  Knob->SetOptions(Knob->Options() | wwIncMode);
  Knob->ClickValue = 600;
  Knob->ClickAnswer = 1;
  Hold(Platform::kcLeftControl);
  Press(pbLeft, 14, 14);
  // The press has no travel, so a drag leaves the value at 0, where a click that sets would show
  // 600.
  EXPECT_EQ(Knob->Value(), 0) << "left Ctrl outside a zone drags";
  Release(pbLeft);
  Press(pbLeft, 14, 2);
  EXPECT_EQ(Knob->Value(), 600);
  Release(pbLeft);
  Let(Platform::kcLeftControl);
  Knob->ClickValue = 400;
  Hold(Platform::kcRightControl);
  // The same point as the first press: the right Ctrl key needs no zone.
  Press(pbLeft, 14, 14);
  EXPECT_EQ(Knob->Value(), 400);
  Release(pbLeft);
  Let(Platform::kcRightControl);
}

TEST_F(WheelStepTest, ARightPressOnAKnobWithAMenuLeavesItToTheMenu) {
  auto* menu = NewComponent<TPopupMenu>(Owner.get());
  // The menu stays closed; that the knob has one is enough for it to pass up the right press.
  menu->AutoPopup = false;
  Knob->SetPopupMenu(menu);
  // Without the menu this answer would make the press set 700.
  Knob->ClickAnswer = 1;
  Knob->ClickValue = 700;
  Press(pbRight, 5, 5);
  EXPECT_EQ(Knob->Value(), 0);
  EXPECT_EQ(Knob->DragState(), 0);
  Release(pbRight);
  EXPECT_TRUE(Events.Log.empty());
}

struct TResetCase {
  const char* Name;
  Platform::TPointerButton Button;
  uint32_t Key;
  bool HasDefault;
  int32_t Expected;  // from 700, default 300
  int32_t DragState;
};

TEST_F(WheelStepTest, TheMiddleButtonAndAltResetToTheDefault) {
  const TResetCase cases[] = {
      {"middle", pbMiddle, 0, true, 300, 0},
      {"middle without a default", pbMiddle, 0, false, 700, 0},
      {"Alt", pbLeft, Platform::kcLeftAlt, true, 300, 0},
      {"Alt without a default drags", pbLeft, Platform::kcLeftAlt, false, 700, 1},
  };
  for (const TResetCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.Log.clear();
    Knob->SetValue(700);
    // NoDefaultValue marks the knob as having none, and then there is nothing to reset to.
    Knob->SetDefaultValue(c.HasDefault ? 300 : TCustomSelector::NoDefaultValue);
    if (c.Key) Hold(c.Key);
    Press(c.Button, 14, 14);
    EXPECT_EQ(Knob->Value(), c.Expected);
    EXPECT_EQ(Knob->DragState(), c.DragState);
    EXPECT_EQ(Knob->Pressed(), c.DragState != 0);
    if (c.DragState == 0) {
      // Checked while the button is still down: a reset starts no drag that would need the mouse.
      EXPECT_EQ(GetCaptureControl(), nullptr) << "the capture is given up at once";
    }
    Release(c.Button);
    if (c.Key) Let(c.Key);
    const std::vector<std::string> reset{"change 300", "release 300"};
    // Without a default the log stays empty in both cases, since the Alt drag ends where it began.
    EXPECT_EQ(Events.Log, c.HasDefault ? reset : std::vector<std::string>{});
  }
}

// A finger acting as the mouse: its second tap soon after the first is a double click.
TEST_F(WheelStepTest, ADoubleTapResetsAndTheFirstTapLeavesThePointerWhereItIs) {
  Knob->SetValue(700);
  Knob->SetDefaultValue(300);
  const Platform::TPoint at = ScreenOf(14, 14);
  // Touch positions are in hundredths of a pixel; the 50 puts the finger in the middle of the
  // pixel, so x 144 becomes 14450.
  const Platform::TPoint hundredths{at.X * 100 + 50, at.Y * 100 + 50};
  for (int tap = 0; tap < 2; ++tap) {
    Backend->InjectTouch({{1, hundredths, Platform::tfDown, {}}});
    Pump();
    Backend->InjectTouch({{1, hundredths, Platform::tfUp, {}}});
    Pump();
    Wait(50);
  }
  EXPECT_EQ(Knob->Value(), 300);
  // The first tap leaves no entry, so the single change and release belong to the second.
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"change 300", "release 300"}));
  EXPECT_TRUE(Backend->CursorWarps().empty()) << "a finger is never moved back";
}

TEST_F(WheelStepTest, ATwoFingerTapResets) {
  Knob->SetValue(700);
  Knob->SetDefaultValue(300);
  // Begin and end in one report: the tap is a complete gesture with nothing to follow.
  Backend->InjectGesture({Platform::giTwoFingerTap, Platform::gfBegin | Platform::gfEnd, ScreenOf(14, 14), 40, 0});
  Pump();
  EXPECT_EQ(Knob->Value(), 300);
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"change 300", "release 300"}));
}

TEST_F(WheelStepTest, ZoomAndRotateGesturesDragTheValue) {
  Knob->SetValue(100);
  const Platform::TPoint at = ScreenOf(14, 14);
  Backend->InjectGesture({Platform::giRotate, Platform::gfBegin, at, 0, 0});
  Pump();
  EXPECT_TRUE(Knob->Pressed());
  Backend->InjectGesture({Platform::giRotate, 0, at, 0, -0.25});
  // The angle is the total since the beginning and not a further turn: 0.5 * 64 = 32 values, where
  // adding both reports up would give 48.
  Backend->InjectGesture({Platform::giRotate, Platform::gfEnd, at, 0, -0.5});
  Pump();
  EXPECT_EQ(Knob->Value(), 132) << "64 pixels a radian, clockwise up";
  EXPECT_FALSE(Knob->Pressed());
  EXPECT_EQ(Events.Log.back(), "release 132");

  Backend->InjectGesture({Platform::giZoom, Platform::gfBegin, at, 100, 0});
  Backend->InjectGesture({Platform::giZoom, 0, at, 140, 0});
  // The last distance counts, also when the fingers have closed again: (130 - 100) / 2 = 15, on
  // top of 132.
  Backend->InjectGesture({Platform::giZoom, Platform::gfEnd, at, 130, 0});
  Pump();
  EXPECT_EQ(Knob->Value(), 147) << "half the change of the distance";
  EXPECT_EQ(Events.Log.back(), "release 147");
}

}  // namespace
}  // namespace controlstest
