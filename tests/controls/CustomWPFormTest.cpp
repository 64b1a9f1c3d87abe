/*
 * Tests a form that is the paint root for its controls: its initial settings, painting, wheel
 * routing, scaling, size limits with a frame, and the pull-back into view. The fixture makes a red
 * form under Owner and gives it the shared Log, into which the knobs write too, so the order of
 * entries shows who was offered a wheel turn first. Tests that look at pixels, send messages or
 * turn the wheel call Embed first, since these need a window. The scaling tests work on bounds and
 * metrics without embedding the form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Windows.h"
#include "src/controls/CustomWPForm.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/WPControl.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/FormRecorders.h"

namespace controlstest {
namespace {

using Platform::TRect;

// A library form that fills itself red, writing down its key processing and wheel handler.
class TRedForm : public TInputRecorder<TCustomWPForm> {
 public:
  using TInputRecorder<TCustomWPForm>::TInputRecorder;
  int Paints = 0;
  void Paint() override {
    // Counted before the bitmap is asked for, so Paints is the number of calls, even when there is
    // no DIB to fill.
    ++Paints;
    if (TDIB* dib = QuickCanvas()->DIB()) dib->FillRect(ClientRect(), Red, 256);
  }
};

class CustomWPFormTest : public TFormsFixture {
 protected:
  CustomWPFormTest() {
    Form = NewComponent<TRedForm>(Owner.get());
    Form->Log = &Log;
  }

  void Embed(int32_t width, int32_t height) { EmbedShown(Form, width, height); }

  TRedForm* Form;
};

TEST_F(CustomWPFormTest, AFormIsAPaintRootWithAQuickCanvasAndTheLibrarysSettings) {
  ASSERT_NE(Form->QuickCanvas(), nullptr);
  EXPECT_TRUE(IsPaintRoot(Form));
  // The whole set is compared, so an extra flag fails the test as much as a missing one.
  EXPECT_EQ(GetQuickFlagsOf(Form), TQuickFlags{qfSolid | qfPaintRoot | qfNoFlicker});
  EXPECT_EQ(Form->QuickFlags(), GetQuickFlagsOf(Form));
  EXPECT_EQ(DispMetricsOf(Form), BaseMetrics());
  EXPECT_EQ(Form->FormFlags, 0x801u);
  EXPECT_EQ(Form->MinClientSize(), (Platform::TSize{0, 0}));
  EXPECT_EQ(Form->MaxClientSize(), (Platform::TSize{8192, 8192}));
  EXPECT_EQ(Form->WindowBorder(), TRect{});
  EXPECT_EQ(Form->SnapBuffer, 8);
  EXPECT_EQ(Form->Touch()->InteractiveGestures, 0x10u);
  EXPECT_EQ(Form->Touch()->InteractiveGestureOptions, 0x10u);
  Embed(100, 60);
  EXPECT_FALSE(Platform::WindowStyle(Form->Handle()) & Platform::wsClipChildren) << "a root paints over its windows";
}

// --- painting

TEST_F(CustomWPFormTest, TheFormPaintsItselfAndItsControlsThroughTheRoot) {
  auto* fill = Make<TFillControl>(Form, {20, 10, 40, 30});
  Embed(100, 60);
  EXPECT_EQ(PixelAt(Form, 5, 5), Red);
  EXPECT_EQ(PixelAt(Form, 99, 59), Red);
  EXPECT_EQ(PixelAt(Form, 25, 15), Blue);
  EXPECT_EQ(fill->Paints.size(), 1u);
  EXPECT_EQ(Form->Paints, 1);

  fill->Invalidate();
  Pump();
  EXPECT_EQ(fill->Paints.size(), 2u);
  EXPECT_EQ(Form->Paints, 1) << "the form is covered where its control repaints";
}

TEST_F(CustomWPFormTest, TheBackgroundIsNeverErased) {
  Embed(100, 60);
  // The message carries a device context over the test's own pixels, so an erase would show as a
  // pixel that is no longer Green. The reply of 1 tells the sender that the background is dealt
  // with.
  std::vector<uint32_t> pixels(16, Green);
  auto dc = Platform::TDeviceContext::ForPixels({pixels.data(), 4, 4, 16});
  EXPECT_EQ(Platform::SendWindowMessage(Form->Handle(), Platform::msgEraseBackground, dc->Handle()), 1);
  EXPECT_EQ(pixels, std::vector<uint32_t>(16, Green));
}

// --- the wheel

TEST_F(CustomWPFormTest, TheWheelGoesToTheControlUnderThePointerThenUpToTheForm) {
  auto* knob = MakeKnob(Form, {20, 10, 40, 30});
  Embed(100, 60);
  PointAt(knob, 5, 5);
  // The knob declines this turn, so both it and the form log it. With TakesWheel set the next turn
  // stops at the knob, and the third, at 80, 50, misses the knob's rectangle and goes straight to
  // the form.
  TurnWheel(Platform::WheelNotch);
  knob->TakesWheel = true;
  TurnWheel(-Platform::WheelNotch);
  PointAt(Form, 80, 50);
  TurnWheel(Platform::WheelNotch);
  EXPECT_EQ(Log, (TInputLog{"knob wheel 120", "form wheel 120", "knob wheel -120", "form wheel 120"}))
      << "each is offered a turn once";
}

TEST_F(CustomWPFormTest, WhileTheMouseIsCapturedTheWheelIsSwallowedUnlessTheFormFlagsSayOtherwise) {
  auto* knob = MakeKnob(Form, {20, 10, 40, 30});
  knob->TakesWheel = true;
  Embed(100, 60);
  PointAt(knob, 5, 5);
  SetCaptureControl(knob);
  // The knob would take this turn, so the empty log shows that it is swallowed before any control
  // is offered it.
  TurnWheel(Platform::WheelNotch);
  EXPECT_TRUE(Log.empty());
  Form->FormFlags |= wfWheelUnderCapture;
  TurnWheel(Platform::WheelNotch);
  SetCaptureControl(nullptr);
  EXPECT_EQ(Log, (TInputLog{"knob wheel 120"}));
}

// --- scaling

TEST_F(CustomWPFormTest, AScaleChangeScalesTheLimitsTheFrameAndTheSnapDistance) {
  // 200 x 100 lies within the limits both before and after scaling, so clamping does not disturb
  // the size that is checked at the end.
  Form->SetBounds(30, 40, 200, 100);
  Form->SetWindowBorder({1, 2, 3, 5});
  Form->SetSizeConstraints(10, 20, 300, 301);
  // Each number is multiplied by 3 / 2 and loses its fraction: 301 gives 451.5 and so 451, and the
  // frame's 1, 3 and 5 give 1, 4 and 7.
  Form->ScaleBy(3, 2);
  EXPECT_EQ(Form->MinClientSize(), (Platform::TSize{15, 30}));
  EXPECT_EQ(Form->MaxClientSize(), (Platform::TSize{450, 451}));
  EXPECT_EQ(Form->WindowBorder(), (TRect{1, 3, 4, 7}));
  EXPECT_EQ(Form->SnapBuffer, 12);
  EXPECT_EQ(Form->BoundsRect(), (TRect{30, 40, 330, 190})) << "in place, its size scaled";
}

TEST_F(CustomWPFormTest, ScalingToMainMetricsAt96ChangesOnlyTheMetrics) {
  auto* fill = Make<TFillControl>(Form, {20, 10, 40, 30});
  Form->SetBounds(0, 0, 200, 100);
  ASSERT_EQ(MainMetrics()->PixelsPerInch(), 96);
  // Both metrics have 96 pixels per inch but are separate objects, so the changed pointer proves
  // the switch although no size moves.
  ASSERT_NE(MainMetrics(), BaseMetrics());
  Form->ScaleToMainMetrics();
  EXPECT_EQ(DispMetricsOf(Form), MainMetrics());
  EXPECT_EQ(DispMetricsOf(fill), MainMetrics()) << "the controls take them too";
  EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 200, 100}));
  EXPECT_EQ(fill->BoundsRect(), (TRect{20, 10, 40, 30}));
}

// What a control saw of its form while it was scaled.
struct TScaleWatcher {
  TCustomWPForm* Form = nullptr;
  std::vector<int> LockCounts;
  std::vector<bool> AlignDisabled;
  // Runs from the control's OnResize, in the middle of the scaling, when the paint list should be
  // locked and aligning off. One entry is added per resize, so the length of the vectors also
  // tells how often the control was resized.
  void Resized(TObject*) {
    LockCounts.push_back(Form->QuickCanvas()->PaintList()->LockCount);
    AlignDisabled.push_back(Form->AlignDisabled());
  }
};

TEST_F(CustomWPFormTest, ScalingToMainMetricsAbove96ScalesOnceWithTheListLocked) {
  ApplyDensities(192, 192, 192, 192, 192);
  auto* fill = Make<TFillControl>(Form, {20, 10, 40, 30});
  Form->SetBounds(0, 0, 200, 100);
  TScaleWatcher watcher;
  // Set before the handler is attached, since Resized uses Form without a check. The handler
  // itself is attached after the first bounds are set, so the scaling is what gets recorded.
  watcher.Form = Form;
  fill->OnResize = TNotifyEvent::Of<&TScaleWatcher::Resized>(&watcher);
  Form->ScaleToMainMetrics();
  // The form already has the main metrics by now, so the second call must change nothing: 200 x
  // 100 becomes 400 x 200, not 800 x 400.
  Form->ScaleToMainMetrics();
  EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 400, 200}));
  EXPECT_EQ(fill->BoundsRect(), (TRect{40, 20, 80, 60}));
  EXPECT_EQ(watcher.LockCounts, (std::vector<int>{1}));
  EXPECT_EQ(watcher.AlignDisabled, (std::vector<bool>{true}));
  EXPECT_EQ(Form->QuickCanvas()->PaintList()->LockCount, 0);
  EXPECT_FALSE(Form->AlignDisabled());
}

// --- size limits and the frame

TEST_F(CustomWPFormTest, AResizeStaysWithinTheClientLimitsWithTheFrameAdded) {
  Form->SetWindowBorder({2, 3, 4, 5});
  Form->SetSizeConstraints(50, 40, 300, 200);
  Form->SetBounds(0, 0, 1000, 1000);
  // The frame takes 2 + 4 = 6 across and 3 + 5 = 8 down, so the client limit of 300 x 200 allows
  // 306 x 208 outside. The lower limit of 50 x 40 gives 56 x 48 in the same way.
  EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 306, 208}));
  Form->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 56, 48}));
  Form->WindowBorderOn = false;
  Form->SetBounds(0, 0, 1000, 1000);
  EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 300, 200}));
}

TEST_F(CustomWPFormTest, TheFrameNarrowsTheClientAreaWhileItIsOnAndTheFormIsNotDocking) {
  Form->SetWindowBorder({2, 3, 4, 5});
  Embed(100, 60);
  EXPECT_EQ(Form->ClientRect(), (TRect{0, 0, 94, 52}));
  Form->WindowBorderOn = false;
  // The width differs from the one before here and again below, so a switch of the frame or the
  // docking state is followed by a real resize before the client area is read.
  Form->SetBounds(10, 10, 101, 60);
  EXPECT_EQ(Form->ClientRect(), (TRect{0, 0, 101, 60}));
  Form->WindowBorderOn = true;
  Form->SetControlState(Form->ControlState() | csDocking);
  Form->SetBounds(10, 10, 100, 60);
  EXPECT_EQ(Form->ClientRect(), (TRect{0, 0, 100, 60}));
}

TEST_F(CustomWPFormTest, OverADisabledWindowThePointerIsTheArrow) {
  Embed(100, 60);
  Platform::SetCursorShape(Platform::scIBeam);
  // The low half holds the hit code and the high half the mouse message. The cast to uint32_t
  // keeps a negative hit code from filling the high half with ones.
  const int64_t hit = int64_t{static_cast<uint32_t>(Platform::htError)} | int64_t{Platform::msgLeftButtonDown} << 32;
  EXPECT_EQ(Platform::SendWindowMessage(Form->Handle(), Platform::msgSetCursor, Form->Handle(), hit), 1);
  EXPECT_EQ(Backend->CursorLook().Shape, Platform::scArrow);
}

// --- the pull-back

TEST_F(CustomWPFormTest, AFormMovedOutOfItsParentWindowIsPulledBackIntoView) {
  Embed(200, 100);
  Form->SetBounds(600, -500, 200, 100);  // the host's client area is 500 x 300
  // The left edge may go no further than 500 - 32 = 468, and the top no higher than 16 - 100 =
  // -84.
  EXPECT_EQ(Form->BoundsRect(), (TRect{468, -84, 668, 16})) << "32 of its width and 16 of its height inside";
  Form->SetBounds(-1000, 1000, 20, 10);
  // 20 x 10 is less than the 32 x 16 that must stay visible, so the whole form has to fit: left at
  // 0 and top at 300 - 10 = 290.
  EXPECT_EQ(Form->BoundsRect(), (TRect{0, 290, 20, 300})) << "all of a smaller form";
  Form->SetBounds(100, 100, 200, 100);
  EXPECT_EQ(Form->BoundsRect(), (TRect{100, 100, 300, 200})) << "a form in view stays";
}

TEST_F(CustomWPFormTest, ATopLevelFormIsPulledBackOntoTheDesktop) {
  Form->SetBounds(0, 0, 200, 100);
  Form->Show();
  Form->SetBounds(-1000, 2000, 200, 100);
  // The same margins hold against the desktop: 32 - 200 = -168 across, and 16 rows above a bottom
  // edge at 1080 give 1064.
  EXPECT_EQ(Form->BoundsRect(), (TRect{-168, 1064, 32, 1164}));
}

}  // namespace
}  // namespace controlstest
