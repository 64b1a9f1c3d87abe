/*
 * Drives a wheel knob through whole mouse drags and checks the value, the events and the pointer
 * they leave behind. Each test gets a fresh knob of 0..1024 where one pixel is one value, so
 * expected values are plain arithmetic on the pixels travelled. Screen y grows downwards, which is
 * why negative y steps go with rising values. A drag has to end, by a release or by freeing the
 * knob, before another can start, because the pointer relocation behind it belongs to the process
 * and not to the knob.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "src/controls/CommonQuickControls.h"
#include "tests/controls/WheelFixture.h"

namespace controlstest {
namespace {

using Platform::pbLeft;
using Platform::pbRight;
using Platform::TPoint;

class WheelDragTest : public TWheelFixture {
 protected:
  WheelDragTest() { MakeEditorKnob(); }

  // The knob is 29 pixels wide and high and 29 / 2 is 14, so this is also the point that Drag
  // presses. It goes through Knob and cannot be called once the knob is freed.
  TPoint Middle() const { return ScreenOf(14, 14); }
  void PressMiddle(Platform::TPointerButton button = pbLeft) { Press(button, 14, 14); }
};

struct TTravelCase {
  const char* Name;
  uint32_t Key;      // held through the drag, 0 for none
  bool RightButton;  // pressed after the left one
  int32_t Pixels;    // upwards
  int32_t Expected;
};

// One value per pixel at the editor's settings; a quarter in fine mode. The drag wraps at the monitor's
// edge several times on the way.
TEST_F(WheelDragTest, VerticalTravelCoversTheRangeIn1024PixelsOr4096InFineMode) {
  // The cases that reach 1024 would also pass if the drag were too fast, since the value stops at
  // Max. The ones just short of the end rule that out: 4088 fine pixels must give 4088 / 4 = 1022.
  const TTravelCase cases[] = {
      {"plain, short of the end", 0, false, 1016, 1016},
      {"plain", 0, false, 1024, 1024},
      {"Ctrl, short of the end", Platform::kcLeftControl, false, 4088, 1022},
      {"Ctrl", Platform::kcLeftControl, false, 4096, 1024},
      {"right button, short of the end", 0, true, 4088, 1022},
      {"right button", 0, true, 4096, 1024},
  };
  for (const TTravelCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Knob->SetValue(0);
    if (c.Key) Hold(c.Key);
    PressMiddle();
    if (c.RightButton) {
      // The second button goes down where the pointer is, so it adds no travel of its own.
      Backend->InjectMouseDown(pbRight, Platform::CursorPosition());
      Pump();
    }
    // Pixels has to be a multiple of 8, or the division drops the rest: 1016 / 8 is 127 steps.
    Travel(0, -8, c.Pixels / 8);
    EXPECT_EQ(Knob->Value(), c.Expected);
    if (c.RightButton) Release(pbRight);
    Release(pbLeft);
    if (c.Key) Let(c.Key);
    EXPECT_EQ(Knob->DragState(), 0);
  }
}

TEST_F(WheelDragTest, ADragDownAndARightwardDragOfAHorizontalWheelMoveAsTheirAxesSay) {
  Knob->SetValue(500);
  Drag(0, 3, 10);
  EXPECT_EQ(Knob->Value(), 470) << "down decreases";
  Drag(5, 0, 10);
  EXPECT_EQ(Knob->Value(), 470) << "the cross axis has no linked wheel";
  // Orientation 0 is horizontal. From here the same rightward 50 pixels that changed nothing above
  // give 470 + 50.
  Knob->SetOrientation(0);
  Drag(5, 0, 10);
  EXPECT_EQ(Knob->Value(), 520) << "right increases a horizontal wheel";
  Knob->SetOptions(Knob->Options() | wwFlipOrientation);
  Drag(0, -5, 10);
  EXPECT_EQ(Knob->Value(), 570) << "flipped back to the vertical axis";
}

TEST_F(WheelDragTest, ThePauseHoldsTheValueForPauseWidthSubSteps) {
  Knob->SetOptions(Knob->Options() | wwPause);
  Knob->SetDefaultValue(512);
  // No pause is set by hand: with wwPause the default value serves as the only one. The travel
  // below counts on it, so the test stops here if it is missing.
  ASSERT_EQ(Knob->Pauses(), std::vector<int32_t>{512});
  EXPECT_EQ(Knob->PauseWidth(), 1280) << "16 * 20 * 4: 20 pixels of travel";
  PressMiddle();
  Travel(0, -1, 511);
  EXPECT_EQ(Knob->Value(), 511);
  Travel(0, -1, 1);
  EXPECT_EQ(Knob->Value(), 512);
  // One pixel at full speed is 16 * 4 = 64 sub-steps, so the 1280 of the pause last 20 pixels. The
  // value moves on only with the 21st.
  Travel(0, -1, 20);
  EXPECT_EQ(Knob->Value(), 512) << "held for 20 pixels";
  Travel(0, -1, 1);
  EXPECT_EQ(Knob->Value(), 513);
  Travel(0, 1, 1);
  EXPECT_EQ(Knob->Value(), 512) << "back onto the pause";
  Release(pbLeft);
}

// Ctrl only at the press: the drag is at full speed, and passes the pause all the same.
TEST_F(WheelDragTest, ShiftOrCtrlAtThePressPassesThePauseFreely) {
  Knob->SetOptions(Knob->Options() | wwPause);
  Knob->SetDefaultValue(512);
  for (const uint32_t key : {Platform::kcLeftShift, Platform::kcLeftControl}) {
    SCOPED_TRACE(key);
    Knob->SetValue(500);
    Hold(key);
    PressMiddle();
    // Ctrl has to go up before the travel. Held on, it would make the drag fine, and 13 pixels
    // would give about 3 values instead of 13.
    if (key == Platform::kcLeftControl) Let(key);
    EXPECT_TRUE(Knob->BypassPauses());
    // 500 + 13 crosses 512. A pause in force would hold the value there at the 12th pixel and the
    // 13th would not show.
    Travel(0, -1, 13);
    EXPECT_EQ(Knob->Value(), 513);
    Release(pbLeft);
    if (key == Platform::kcLeftShift) Let(key);
    EXPECT_FALSE(Knob->BypassPauses());
  }
}

TEST_F(WheelDragTest, ADragThatStartsOnAPauseLeavesItAtOnceEitherWay) {
  Knob->SetOptions(Knob->Options() | wwPause);
  Knob->SetDefaultValue(512);
  for (const int32_t dy : {-1, 1}) {
    Knob->SetValue(512);
    PressMiddle();
    EXPECT_TRUE(Knob->OnPause());
    Travel(0, dy, 1);
    EXPECT_EQ(Knob->Value(), 512 - dy);
    EXPECT_FALSE(Knob->OnPause());
    Release(pbLeft);
  }
}

TEST_F(WheelDragTest, OnChangeFiresOnEveryChangeOfADragAndOnReleaseOnceAtTheRelease) {
  Knob->SetValue(100);
  PressMiddle();
  Travel(0, -1, 3);
  // A single move of two pixels is one change of two values, so the log goes from 103 to 105 with
  // no 104.
  Travel(0, -2, 1);
  // SetValue leaves no entry, so the log begins with the first step of the drag.
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"change 101", "change 102", "change 103", "change 105"}));
  Release(pbLeft);
  EXPECT_EQ(Events.Log.back(), "release 105");
  EXPECT_EQ(Events.Count("release"), 1);
}

// Without wwNeedRelease a drag that ends where it began tells nothing.
TEST_F(WheelDragTest, ADragBackToItsStartReleasesOnlyWithNeedRelease) {
  for (const bool needRelease : {false, true}) {
    Events.Log.clear();
    Knob->SetOptions(needRelease ? Knob->Options() | wwNeedRelease : Knob->Options() & ~wwNeedRelease);
    PressMiddle();
    Travel(0, -1, 2);
    Travel(0, 1, 2);
    Release(pbLeft);
    // Two steps up and two back are four changes, although the value ends at the 0 it started
    // from.
    EXPECT_EQ(Events.Count("change"), 4);
    EXPECT_EQ(Events.Count("release"), needRelease ? 1 : 0);
  }
}

TEST_F(WheelDragTest, TheHiddenPointerWrapsInsideTheMonitorAndComesBackToThePressPoint) {
  PressMiddle();
  EXPECT_FALSE(Platform::IsCursorShown());
  EXPECT_EQ(MouseRelocationArea(), (Platform::TRect{32, 32, 1888, 1048})) << "the monitor less 32 pixels";
  // From the press point up to 30: the first move beyond the area's top edge wraps it to the bottom.
  Travel(0, Middle().Y > 40 ? 30 - Middle().Y : 0, 1);
  ASSERT_EQ(Backend->CursorWarps().size(), 1u);
  // The area is 1048 - 32 = 1016 pixels high, and the wrap adds that height: 30 + 1016 = 1046.
  EXPECT_EQ(Backend->CursorWarps().back(), (TPoint{Middle().X, 1046}));
  // Only the finger-sized travel counts, not the jump: the value is the distance from the press
  // point to 30, as if the pointer had never been warped.
  EXPECT_EQ(Knob->Value(), Middle().Y - 30);
  Travel(0, -10, 1);
  EXPECT_EQ(Knob->Value(), Middle().Y - 20) << "the value goes on from the wrapped point";
  Travel(-2000, 0, 1);
  EXPECT_EQ(Platform::CursorPosition().X, 1856) << "the screen's edge at 0 wraps to 1888 - 32";
  Release(pbLeft);
  EXPECT_TRUE(Platform::IsCursorShown());
  EXPECT_EQ(Backend->CursorWarps().back(), Middle());
  EXPECT_EQ(Platform::CursorPosition(), Middle());
}

TEST_F(WheelDragTest, AnEndlessWheelWrapsPastMaxToMin) {
  Knob->SetOptions(Knob->Options() | wwEndless);
  Knob->SetValue(1020);
  Drag(0, -1, 10);
  // The range holds 1025 values, both ends included: 1020 + 10 = 1030, less 1025 is 5.
  EXPECT_EQ(Knob->Value(), 5) << "1021..1024, 0, 1..5";
  Drag(0, 1, 10);
  EXPECT_EQ(Knob->Value(), 1020) << "and back";
}

TEST_F(WheelDragTest, TheCrossAxisDrivesTheLinkedWheel) {
  auto* linked = Make<TTestKnob>(Root, {100, 20, 129, 49});
  // The linked wheel needs the same speed and range as the knob for 10 pixels to mean 10 values on
  // both axes.
  linked->SetMoveSpeed(16);
  linked->SetMax(1024);
  Knob->SetLinkedWheel(linked);
  Drag(1, -1, 10);
  EXPECT_EQ(Knob->Value(), 10);
  EXPECT_EQ(linked->Value(), 10) << "right increases the linked wheel";
  TComponentDeleter()(linked);
  EXPECT_EQ(Knob->LinkedWheel(), nullptr);
  // The same diagonal drag again, now with the linked wheel freed: the sideways part must go
  // nowhere instead of to a dangling pointer.
  Drag(1, -1, 10);
  EXPECT_EQ(Knob->Value(), 20);
}

TEST_F(WheelDragTest, AFreedKnobInTheMiddleOfADragGivesThePointerBack) {
  // Taken before the knob is freed, because Middle needs it.
  const TPoint pressed = Middle();
  PressMiddle();
  Travel(0, -5, 4);
  EXPECT_FALSE(Platform::IsCursorShown());
  TComponentDeleter()(Knob);
  // The fixture keeps a plain pointer that the deleter does not clear.
  Knob = nullptr;
  EXPECT_TRUE(Platform::IsCursorShown());
  EXPECT_FALSE(MouseRelocationRunning());
  ASSERT_FALSE(Backend->CursorWarps().empty());
  EXPECT_EQ(Backend->CursorWarps().back(), pressed);
  ASSERT_FALSE(Events.Log.empty());
  EXPECT_EQ(Events.Log.back(), "release 20") << "its drag ended as a release ends it";
}

TEST_F(WheelDragTest, APressWhileAnotherDragHoldsThePointerStartsNothing) {
  auto* other = Make<TTestKnob>(Root, {100, 20, 129, 49});
  PressMiddle();
  // Called directly, past the injected input, so the press is certain to reach the second knob
  // while the first one is dragging.
  other->MouseDown(mbLeft, ssLeft, 5, 5);
  EXPECT_EQ(other->DragState(), 0);
  Release(pbLeft);
}

}  // namespace
}  // namespace controlstest
