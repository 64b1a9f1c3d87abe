/*
 * Steps a simulated clock and checks how a knob's shown position follows its value and how its
 * highlight fades, pulses and settles. Both approach their target by a fixed share of the
 * remaining distance, and close to it they snap to it and leave the shared animation timer. The
 * expected positions repeat the same arithmetic, so they can be compared exactly, while fade times
 * allow about one frame of error. Two tests do without the knob and check how the frame period
 * follows the display's rate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Platform.h"
#include "platform/core/Timers.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/Forms.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/QuickAnimation.h"
#include "src/graphics/FontCacheLibrary.h"
#include "tests/controls/WheelFixture.h"

namespace controlstest {
namespace {

class WheelAnimationTest : public TWheelFixture {
 protected:
  WheelAnimationTest() { MakeEditorKnob(); }

  // Milliseconds until the condition holds, stepping the clock a millisecond at a time; 0 when it never
  // does within ten seconds.
  uint64_t MillisecondsUntil(const std::function<bool()>& condition) {
    // The condition is first tested after one millisecond, so one that already holds gives 1 and 0
    // can mean nothing but failure.
    for (uint64_t waited = 1; waited <= 10'000; ++waited) {
      Wait(1);
      if (condition()) return waited;
    }
    return 0;
  }
  // Whether the knob has callbacks on the animation timer (they are removed to find out).
  bool Animating() {
    TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
    // Asking has a side effect: a running animation would stop here. Ask when the animation should
    // already have ended.
    return timer->Operations->RemoveObject(timer, static_cast<TControl*>(Knob)) != 0;
  }
  // The milliseconds of the animation timer's last tick, which a fade's first step, taken at once, counts.
  static int32_t LastTickMilliseconds() {
    TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
    return timer->Operations->ElapsedMilliseconds(timer);
  }
  // One smoothing step from `shown` towards `target`.
  static double Step(double shown, double target) { return shown + (target - shown) * QuickAnimation::SmoothFactor(); }
};

TEST(FramePeriodTest, TheFramePeriodIsTheFrameClocksWholeMilliseconds) {
  struct TCase {
    uint32_t MilliHertz;
    int32_t Period;
  };
  // The period is 1,000,000 divided by the rate and cut to whole milliseconds: 72'000 gives 13.9
  // and so 13. No rate at all gives 16, and a result below 1 becomes 1.
  const TCase cases[] = {{0, 16},      {60'000, 16},  {59'940, 16},  {50'000, 20},
                         {72'000, 13}, {100'000, 10}, {2'000'000, 1}};
  for (const TCase& c : cases) EXPECT_EQ(QuickAnimation::FramePeriodOf(c.MilliHertz), c.Period) << c.MilliHertz;
}

// A 144 Hz display ticks the frame clock at 72 Hz; the settings follow it when the metrics start up.
TEST(FramePeriodTest, StartingUpOnA144HertzDisplayTimesSmoothingAt13Milliseconds) {
  auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
  // The timing has to be in place before the platform and the controls start, because the frame
  // period is taken from it then.
  backend->SetDisplayTiming({0, 144'000});
  Platform::StartPlatform(std::move(backend));
  Forms::Initialization();
  QuickAnimation::SetSmoothTime(128);
  CommonQuickControls::Initialization();
  EXPECT_EQ(QuickAnimation::FramePeriod(), 13);
  // The factor leaves 1 percent of the way after 128 x 1.07421875 = 137.5 ms. One frame of 13 ms
  // covers about 35 percent.
  EXPECT_EQ(QuickAnimation::SmoothFactor(),
            static_cast<float>(1.0 - std::exp(std::log(0.01) * 13 / (128 * 1.07421875))));
  // The parts shut down in the reverse of the order in which they started.
  CommonQuickControls::Finalization();
  Forms::Finalization();
  Platform::StopPlatform();
}

TEST_F(WheelAnimationTest, SmoothingCoversAbout41PercentOfTheWayPerFrameAndCatchesUpALateFrame) {
  EXPECT_NEAR(QuickAnimation::SmoothFactor(), 0.4148, 0.0001) << "128 ms at 16 ms a frame";
  Knob->SetOptions(Knob->Options() | wwSmoothing);
  Knob->SetValueEx(1024, true);
  EXPECT_EQ(Knob->ShownPosition(), 0.0) << "the first step waits for the next frame";
  WaitFrames(1);
  double expected = Step(0, 1);
  EXPECT_EQ(Knob->ShownPosition(), expected);
  WaitFrames(3);
  for (int frame = 0; frame < 3; ++frame) expected = Step(expected, 1);
  EXPECT_EQ(Knob->ShownPosition(), expected) << "three frames late: three steps";
  // The steps that are still 0.0005 or more away, then the frame that finds it near enough.
  int steps = 0;
  // Four steps are done and about 0.117 of the way is left. Eleven more bring it to about 0.0003,
  // and the frame after them sets the target itself.
  for (double shown = expected; 1 - shown >= 0.0005; shown = Step(shown, 1)) ++steps;
  for (int frame = 0; frame < steps; ++frame) WaitFrames(1);
  EXPECT_LT(Knob->ShownPosition(), 1.0);
  WaitFrames(1);
  EXPECT_EQ(Knob->ShownPosition(), 1.0) << "near enough: the target itself";
  EXPECT_FALSE(Animating()) << "and off the timer";
}

TEST_F(WheelAnimationTest, AMouseDragJumpsUnlessTweakSmoothingKeepsItSmooth) {
  Knob->SetOptions(Knob->Options() | wwSmoothing);
  Drag(0, -8, 8);
  EXPECT_EQ(Knob->ShownPosition(), Knob->TargetPosition());
  Knob->SetOptions(Knob->Options() | wwTweakSmoothing);
  Drag(0, -8, 8);
  EXPECT_LT(Knob->ShownPosition(), Knob->TargetPosition());
  // Twenty frames are enough: even the full way from 0 to 1 takes 15 steps and one frame to snap.
  WaitFrames(20);
  EXPECT_EQ(Knob->ShownPosition(), Knob->TargetPosition());
}

TEST_F(WheelAnimationTest, AHiddenKnobOrNoSmoothTimeShowsTheValueAtOnce) {
  Knob->SetOptions(Knob->Options() | wwSmoothing);
  Knob->Hide();
  Knob->SetValue(512);
  // The position is the value's share of the range, 512 / 1024.
  EXPECT_EQ(Knob->ShownPosition(), 0.5);
  Knob->Show();
  QuickAnimation::SetSmoothTime(0);
  Knob->SetValue(256);
  EXPECT_EQ(Knob->ShownPosition(), 0.25);
}

// From 1020 to 5 of 1025 values the short way is 10 values up, over the end.
TEST_F(WheelAnimationTest, AnEndlessKnobSmoothsTheShorterWayRound) {
  Knob->SetOptions(Knob->Options() | wwEndless);
  // Set before smoothing is switched on, so the knob stands at 1020 at once and the way measured
  // below starts there.
  Knob->SetValue(1020);
  Knob->SetOptions(Knob->Options() | wwSmoothing);
  const double from = 1020.0 / 1025;
  const double to = 5.0 / 1025;
  Knob->SetValue(5);
  bool wrapped = false;
  for (int frame = 0; frame < 20; ++frame) {
    WaitFrames(1);
    const double shown = Knob->ShownPosition();
    // The long way round would pass through the middle, for example 0.5, which lies in neither
    // range.
    EXPECT_TRUE(shown >= from || shown <= to) << shown;
    wrapped = wrapped || shown <= to;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(Knob->ShownPosition(), to);
}

// Each fade takes its first step at once, with the milliseconds of the timer's last tick.
TEST_F(WheelAnimationTest, TheHighlightFadesIn99PercentIn300MillisecondsAndOutIn900) {
  Knob->SetFXWhen(FX_OnOver);
  // Read before the move, because the move itself takes the first step and that step already
  // counts these milliseconds.
  const double inStart = LastTickMilliseconds();
  MoveTo(14, 14);
  EXPECT_TRUE(Knob->FXOn());
  // The tolerance of 17 is one 16 ms frame and the 1 ms step of the clock.
  EXPECT_NEAR(static_cast<double>(MillisecondsUntil([&] { return Knob->FXLevel() >= 0.99f; })), 300 - inStart, 17);
  // Reaching 1/2048 takes 300 x ln 2048 / ln 100 = 497 ms. This wait starts at the 99 percent
  // mark, so 300 is taken off; fading out, 900 becomes 1490 in the same way.
  EXPECT_NEAR(static_cast<double>(MillisecondsUntil([&] { return Knob->FXLevel() == 1.0f; })), 497 - 300, 17)
      << "it snaps to 1 within 1/2048";
  EXPECT_FALSE(Animating());

  const double outStart = LastTickMilliseconds();
  MoveTo(100, 14);
  EXPECT_FALSE(Knob->FXOn());
  EXPECT_NEAR(static_cast<double>(MillisecondsUntil([&] { return Knob->FXLevel() <= 0.01f; })), 900 - outStart, 17);
  EXPECT_NEAR(static_cast<double>(MillisecondsUntil([&] { return Knob->FXLevel() == 0.0f; })), 1490 - 900, 17);
  EXPECT_FALSE(Animating());
}

TEST_F(WheelAnimationTest, OnPressTheHighlightFollowsThePressAndOnOverItStaysWhileInside) {
  Press(Platform::pbLeft, 14, 14);
  EXPECT_TRUE(Knob->FXOn()) << "FX_OnPress";
  Release(Platform::pbLeft);
  EXPECT_FALSE(Knob->FXOn());

  Knob->SetFXWhen(FX_OnOver);
  // The pointer leaves and comes back so that it enters the knob under the new setting.
  MoveTo(100, 14);
  MoveTo(14, 14);
  Press(Platform::pbLeft, 14, 14);
  Release(Platform::pbLeft);
  EXPECT_TRUE(Knob->FXOn()) << "released over the knob";
  Press(Platform::pbLeft, 14, 14);
  Travel(0, -1, 3);
  // The leave message is sent directly, while the button is still down. The release below then
  // counts as outside.
  Knob->Perform(cmMouseLeave);
  EXPECT_TRUE(Knob->FXOn()) << "pressed: leaving keeps it lit";
  Release(Platform::pbLeft);
  EXPECT_FALSE(Knob->FXOn()) << "released outside";
}

TEST_F(WheelAnimationTest, EnteringWhileAnotherWindowHoldsTheMouseLightsNothing) {
  Knob->SetFXWhen(FX_OnOver);
  Platform::TWindowParams params;
  const Platform::TWindowHandle other = Platform::CreateWindowHandle(params);
  Platform::SetMouseCapture(other);
  Knob->Perform(cmMouseEnter);
  // The knob notes that the mouse is inside even when it may not light up.
  EXPECT_TRUE(Knob->MouseInside());
  EXPECT_FALSE(Knob->FXOn());
  Platform::SetMouseCapture(Root->Handle());
  Knob->Perform(cmMouseEnter);
  EXPECT_TRUE(Knob->FXOn()) << "the parent's window may hold it";
  // The capture is given up before the other window is destroyed.
  Platform::ReleaseMouseCapture();
  Platform::DestroyWindowHandle(other);
}

TEST_F(WheelAnimationTest, WithoutAnimationsTheHighlightJumpsAndShowDisabledKeepsItOff) {
  Knob->SetFXWhen(FX_OnOver);
  QuickAnimation::SetAnimationLevel(0);
  MoveTo(14, 14);
  // No time passes between the move and this check, so the level cannot have faded there.
  EXPECT_EQ(Knob->FXLevel(), 1.0f);
  MoveTo(100, 14);
  EXPECT_EQ(Knob->FXLevel(), 0.0f);
  // Animations are back on, so the dark highlight below is due to the option alone.
  QuickAnimation::SetAnimationLevel(2);
  Knob->SetOptions(Knob->Options() | wwShowDisabled);
  MoveTo(14, 14);
  EXPECT_FALSE(Knob->FXOn());
  EXPECT_EQ(Knob->FXLevel(), 0.0f);
}

// The level turns back near either end while the mouse stays over the knob, and settles once it leaves.
TEST_F(WheelAnimationTest, ABlinkingHighlightPulsesWhileTheMouseIsOver) {
  Knob->SetFXWhen(FX_OnOver);
  Knob->SetFXBlink(FX_BlinkOnOver);
  MoveTo(14, 14);
  int turns = 0;
  bool rising = true;
  float previous = Knob->FXLevel();
  for (int step = 0; step < 3000; ++step) {
    Wait(1);
    const float level = Knob->FXLevel();
    // Equal levels are skipped because the clock moves by 1 ms and the level changes once a frame.
    // Levels of 0.5, 0.9 and 0.7 count one turn, at 0.7.
    if (level != previous && (level > previous) != rising) {
      ++turns;
      rising = !rising;
    }
    previous = level;
  }
  // Three turns are a fall, a rise and another fall, so the level really pulses and does not just
  // fade once.
  EXPECT_GE(turns, 3);
  EXPECT_GT(Knob->FXLevel(), 0.0f);
  MoveTo(100, 14);
  // Anything above 0 means that the level settled within the ten seconds allowed.
  EXPECT_GT(MillisecondsUntil([&] { return Knob->FXLevel() == 0.0f; }), 0u);
  EXPECT_FALSE(Animating());
}

}  // namespace
}  // namespace controlstest
