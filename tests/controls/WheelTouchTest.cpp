#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Touch.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/TouchTools.h"
#include "tests/controls/WheelFixture.h"

namespace controlstest {
namespace {

using Platform::TPoint;

class WheelTouchTest : public TWheelFixture {
 protected:
  WheelTouchTest() { MakeEditorKnob(); }

  // A knob that takes touches itself, through the engine.
  void TakeTouches() { Knob->SetControlStyle(Knob->ControlStyle() | csTouch); }
  // The finger at the knob's point (hundredths of a pixel kept), one report delivered.
  void Finger(uint32_t flags, double x, double y, uint32_t id = 1) {
    const TPoint screen = ScreenOf(0, 0);
    const TPoint at{static_cast<int32_t>(std::lround((screen.X + x) * 100)),
                    static_cast<int32_t>(std::lround((screen.Y + y) * 100))};
    Backend->InjectTouch({{id, at, flags, {}}});
    Pump();
  }
  // Down at (x, y), `steps` moves by (dx, dy), up where it ended.
  void Swipe(double x, double y, double dx, double dy, int steps) {
    Finger(Platform::tfDown, x, y);
    for (int step = 1; step <= steps; ++step) Finger(Platform::tfMove, x + dx * step, y + dy * step);
    Finger(Platform::tfUp, x + dx * steps, y + dy * steps);
  }
};

// Two values a pixel: a finger covers twice a mouse's distance. The mouse the platform makes of the same
// finger is left alone, or the value would move twice.
TEST_F(WheelTouchTest, AFingerDragsAKnobThatTakesTouchesThroughTheEngine) {
  TakeTouches();
  Knob->SetValue(100);
  Finger(Platform::tfDown, 14, 14);
  EXPECT_EQ(Knob->DragState(), -1);
  EXPECT_TRUE(Knob->Pressed());
  for (int step = 1; step <= 10; ++step) Finger(Platform::tfMove, 14, 14 - step);
  EXPECT_EQ(Knob->Value(), 120);
  EXPECT_EQ(Events.Count("change"), 10);
  EXPECT_EQ(Events.Count("release"), 0);
  EXPECT_TRUE(Platform::IsCursorShown()) << "no relocation for a finger";
  Finger(Platform::tfUp, 14, 4);
  EXPECT_EQ(Knob->DragState(), 0);
  EXPECT_FALSE(Knob->Pressed());
  EXPECT_EQ(Events.Log.back(), "release 120");
  EXPECT_EQ(Events.Count("release"), 1);
}

TEST_F(WheelTouchTest, SubPixelStepsCountAndTouchStepsSmooth) {
  TakeTouches();
  Knob->SetOptions(Knob->Options() | wwSmoothing);
  Swipe(14, 14, 0, -0.25, 8);
  EXPECT_EQ(Knob->Value(), 4) << "eight quarters of a pixel";
  EXPECT_LT(Knob->ShownPosition(), Knob->TargetPosition()) << "still on its way";
}

// 112 pixels to the side: 100 beyond the allowance make the value change 2^-0.5 as fast.
TEST_F(WheelTouchTest, AFingerThatDriftsSidewaysMakesTheChangeFiner) {
  TakeTouches();
  Finger(Platform::tfDown, 14, 14);
  Finger(Platform::tfMove, 126, 14);
  EXPECT_EQ(Knob->Value(), 0) << "sideways alone changes nothing";
  for (int step = 1; step <= 10; ++step) Finger(Platform::tfMove, 126, 14 - step);
  Finger(Platform::tfUp, 126, 4);
  EXPECT_EQ(Knob->Value(), static_cast<int32_t>(std::nearbyint(20 * std::exp2(-0.5))));
}

TEST_F(WheelTouchTest, ATouchWithAltHeldResets) {
  TakeTouches();
  Knob->SetValue(700);
  Knob->SetDefaultValue(300);
  Hold(Platform::kcLeftAlt);
  Swipe(14, 14, 0, -1, 5);
  Let(Platform::kcLeftAlt);
  EXPECT_EQ(Knob->Value(), 300);
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"change 300", "release 300"}));
  EXPECT_EQ(Knob->DragState(), 0);
}

TEST_F(WheelTouchTest, OnOverTheHighlightFollowsTheFingerAndASecondFingerIsNotCounted) {
  TakeTouches();
  Knob->SetFXWhen(FX_OnOver);
  Finger(Platform::tfDown, 14, 14);
  EXPECT_TRUE(Knob->FXOn());
  Finger(Platform::tfDown, 20, 20, 2);
  Finger(Platform::tfMove, 20, 0, 2);
  EXPECT_EQ(Knob->Value(), 0) << "only the first contact drags";
  Finger(Platform::tfUp, 20, 0, 2);
  Finger(Platform::tfUp, 14, 14);
  EXPECT_FALSE(Knob->FXOn());
  EXPECT_EQ(Events.Count("release"), 0) << "nothing changed";
}

// A knob that does not take touches gets the finger as the mouse: its press comes once the finger leaves
// the press-and-hold tolerance, and it measures three times as far without moving the pointer back.
TEST_F(WheelTouchTest, AFingerOnAKnobThatDoesNotTakeTouchesDragsItAsTheMouseThreeTimesAsFar) {
  Finger(Platform::tfDown, 14, 14);
  for (int step = 1; step <= 5; ++step) Finger(Platform::tfMove, 14, 14 - step);
  EXPECT_EQ(Knob->DragState(), 0) << "still within the tolerance";
  Finger(Platform::tfMove, 14, 8);
  EXPECT_EQ(Knob->DragState(), 1);
  EXPECT_EQ(MouseRelocationMultiplier(), 3);
  EXPECT_EQ(Knob->Value(), 18);
  Finger(Platform::tfMove, 14, 4);
  Finger(Platform::tfUp, 14, 4);
  EXPECT_EQ(Knob->Value(), 30);
  EXPECT_TRUE(Backend->CursorWarps().empty());
  EXPECT_EQ(Events.Log.back(), "release 30");
}

TEST_F(WheelTouchTest, WithFixedMoveSpeedATouchMadeDragMovesAtMouseSpeed) {
  Knob->SetOptions(Knob->Options() | wwFixedMoveSpeed);
  Finger(Platform::tfDown, 14, 14);
  for (int step = 1; step <= 10; ++step) Finger(Platform::tfMove, 14, 14 - step);
  Finger(Platform::tfUp, 14, 4);
  EXPECT_EQ(Knob->Value(), 10);
}

}  // namespace
}  // namespace controlstest
