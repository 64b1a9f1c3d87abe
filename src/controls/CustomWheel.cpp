/*
 * Turns drags, steps, pause jumps and values set by code into one limited integer, and keeps a
 * shown position as a fraction of the range that follows it. StartMove loads an accumulator from
 * the value and has to come before MoveBy, which adds to it, so fractions of a value survive
 * between moves. Each path ends in SetValueEx, which stores the value, updates the shown position
 * and then notifies. Smoothing and the highlight are two callbacks on the shared animation timer;
 * the delayed release uses the shared control timer, which the destructor stops.
 */
#include "src/controls/CustomWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vcl/TypInfo.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/WheelArithmetic.h"
#include "src/graphics/FontCacheLibrary.h"

using namespace WheelArithmetic;

namespace {

constexpr int32_t InitialSize = 29;
constexpr int32_t InitialMax = 65536;
constexpr TSlowMotionDiv MostSlowMotionDiv = 256;
// A loaded range wider than this smooths whatever the form file says.
constexpr int64_t SmoothedRange = 32;
// Smoothing ends this near the target.
constexpr double SmoothDone = 0.0005;

// The highlight covers 99 % of its way in 300 ms and out in 900 ms; near either end a blink turns back, and
// closer still the level snaps to the end and the fade stops.
constexpr double FXInPeriod = 300;
constexpr double FXOutPeriod = 900;
// The turning and snapping levels mirror each other at the two ends: 63/64 and 2047/2048 above,
// 1/64 and 1/2048 below.
constexpr float FXTurnHigh = 0.984375f;
constexpr float FXSnapHigh = 0.99951171875f;
constexpr float FXTurnLow = 0.015625f;
constexpr float FXSnapLow = 0.00048828125f;

TAnimTimer* Timer() { return FontCacheLibrary::SharedAnimTimer(); }

}  // namespace

// ---- construction and properties ----

TCustomWheel::TCustomWheel(TComponent* owner) : TCustomSelector(owner) {
  SetQuickFlags(QuickFlags() | qfNoFlicker);
  SetBounds(Left(), Top(), InitialSize, InitialSize);
  // Virtual calls made in a constructor stop at this class, so a descendant's own SetMinMax does
  // not see this range.
  SetMax(InitialMax);
  SetParentColor(true);
  TTouchManager& touch = *Touch();
  touch.InteractiveGestures = igZoom | igRotate | igTwoFingerTap;
  touch.InteractiveGestureOptions = igoParentPassthrough;
  touch.TabletOptions = toPressAndHold;
}

// The base removes the control's animation callbacks.
TCustomWheel::~TCustomWheel() { StopControlTimerFor(this); }

// A drag in progress ends as a release would, so that the pointer reappears where it was pressed.
void TCustomWheel::BeforeDestruction() {
  if (!DestructionStarted() && FPressed) MouseUp(mbLeft, 0, 0, 0);
  TCustomSelector::BeforeDestruction();
}

void TCustomWheel::SetOptions(TWheelOptions options) {
  if (options == FOptions) return;
  const bool pauseChanged = ((options ^ FOptions) & wwPause) != 0;
  FOptions = options;
  // Switching wwPause on makes the default value the only pause; switching it off leaves the list
  // as it is.
  if (pauseChanged) SetDefaultValue(DefaultValue());
  // wwEndless counts in the position scale, so the scale is worked out again with Min unchanged.
  SetMinMax(0, Min());
  Invalidate();
}

void TCustomWheel::SetSlowMotionDiv(TSlowMotionDiv ratio) {
  // The ratio divides in MoveBy, so 0 must not get through; it becomes 1.
  FSlowMotionDiv = std::clamp<TSlowMotionDiv>(ratio, 1, MostSlowMotionDiv);
}

void TCustomWheel::SetLinkedWheel(TCustomWheel* wheel) {
  if (wheel == FLinkedWheel) return;
  if (FLinkedWheel) FLinkedWheel->RemoveFreeNotification(this);
  FLinkedWheel = wheel;
  // This is what lets Notification clear the pointer when the linked wheel is destroyed first.
  if (wheel) wheel->FreeNotification(this);
}

void TCustomWheel::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == FLinkedWheel) FLinkedWheel = nullptr;
  TCustomSelector::Notification(component, operation);
}

void TCustomWheel::SetMouseButton(TMouseButton button) {
  FMouseButton = button;
  FollowMouseButton();
}

// The dragging button stays out of the mask: held through the whole drag, it would make every move
// a slow one.
void TCustomWheel::FollowMouseButton() { FSlowMask = FMouseButton == mbLeft ? ssCtrl | ssRight : ssCtrl | ssLeft; }

void TCustomWheel::SetHotSideX(int32_t pixels) {
  FHotSideX = pixels;
  UpdateHotRect();
}

void TCustomWheel::SetHotSideY(int32_t pixels) {
  FHotSideY = pixels;
  UpdateHotRect();
}

void TCustomWheel::UpdateHotRect() {
  TCustomSelector::UpdateHotRect();
  const TRect hot = HotRect();
  // The sides are added to what the base has just set, so its update has to come first. A HotSideX
  // of 5 turns 0 to 29 into -5 to 34.
  SetHotRect({hot.Left - FHotSideX, hot.Top - FHotSideY, hot.Right + FHotSideX, hot.Bottom + FHotSideY});
}

void TCustomWheel::ChangeScale(int32_t m, int32_t d) {
  if (d != 0) {
    // Multiplied in 64 bits before the division, which drops the fraction: 5 scaled by 3/2 gives
    // 7.
    FHotSideX = static_cast<int32_t>(int64_t{FHotSideX} * m / d);
    FHotSideY = static_cast<int32_t>(int64_t{FHotSideY} * m / d);
  }
  TCustomSelector::ChangeScale(m, d);
}

const TDispMetrics& TCustomWheel::Metrics() const {
  // A control without metrics gets this shared default, so callers need no test for null.
  static const TDispMetrics unscaled;
  const TDispMetrics* metrics = DispMetricsOf(this);
  return metrics ? *metrics : unscaled;
}

bool TCustomWheel::Showing() const { return !AnimationBlocked(this); }

// Orientation 0 is horizontal and others are vertical; the flip option swaps the two.
bool TCustomWheel::HorizontalAxis() const { return (FOrientation == 0) != ((FOptions & wwFlipOrientation) != 0); }

void TCustomWheel::Loaded() {
  TCustomSelector::Loaded();
  // A range of 0 to 32 keeps the option as loaded, while 0 to 33 switches it on.
  if (int64_t{Max()} - Min() > SmoothedRange) SetOptions(FOptions | wwSmoothing);
  // Setting Min or Max does not move the shown position, so it is brought in line once everything
  // is loaded.
  UpdateShownPosition();
}

// ---- the value ----

void TCustomWheel::SetDefaultValue(int32_t value) {
  TCustomSelector::SetDefaultValue(value);
  if ((FOptions & wwPause) && value != NoDefaultValue) SetPauses({value});
}

void TCustomWheel::SetMinMax(int32_t index, int32_t value) {
  TCustomSelector::SetMinMax(index, value);
  // An endless range has one step more, from Max back to Min. For 0 to 99 the scale is 1/100, so
  // Max shows at 0.99 and not at the place of Min; without wwEndless Max shows at 1.
  const int64_t span = int64_t{Max()} - Min() + ((FOptions & wwEndless) ? 1 : 0);
  FPositionScale = span > 0 ? 1.0 / static_cast<double>(span) : 0;
}

void TCustomWheel::SetValueEx(int32_t value, bool notify) {
  const int32_t limited = std::min(std::max(value, Min()), Max());
  // An unchanged value does not notify, but its position may be out of date after a change of
  // range.
  if (limited == Value()) return UpdateShownPosition();
  StoreValue(limited);
  UpdateShownPosition();
  if (notify) NotifyChange();
}

// A value beyond the 32-bit range is limited to it first, so that it is clamped to the range instead of
// wrapping to the far end.
void TCustomWheel::SetValueChecked(int64_t value, bool notify, bool smooth) {
  if (FOptions & wwEndless) {
    const int64_t span = int64_t{Max()} - Min() + 1;
    // C++ remainders keep the sign, so many whole spans are added first. In 0 to 99, -1 becomes
    // 6553599 % 100 = 99, and 100 becomes 0.
    if (span > 0) value = (value - Min() + span * 65536) % span + Min();
  }
  // Without smoothing only for this call: the options come back exactly as they were, whatever OnChange does.
  struct TRestore {
    TWheelOptions& Options;
    TWheelOptions Saved;
    ~TRestore() { Options = Saved; }
  } restore{FOptions, FOptions};
  if (!smooth) FOptions &= ~wwSmoothing;
  SetValueEx(LimitedToInt32(value), notify);
}

double TCustomWheel::TargetPosition() const { return static_cast<double>(int64_t{Value()} - Min()) * FPositionScale; }

// One value is 16 times the slow ratio in drag units: with a ratio of 10, a value 3 above Min lies
// at 480.
int64_t TCustomWheel::PosOf(int64_t value) const { return (value - Min()) * FSlowMotionDiv * 16; }

// The list is stored as given, and JumpToPause and MoveBy walk it in order, so it has to be
// ascending.
void TCustomWheel::SetPauses(const std::vector<int32_t>& values) {
  FPauses = values;
  Invalidate();
}

// Looks for the first pause strictly beyond the value, so a wheel resting on one leaves it. With
// pauses 10 and 20 and the value at 10, up gives 20; down runs off the list and gives Min, or 20
// on an endless wheel. A direction of 0 counts as down.
void TCustomWheel::JumpToPause(int32_t direction) {
  const auto count = static_cast<int64_t>(FPauses.size());
  const int32_t value = Value();
  int64_t i;
  if (direction > 0) {
    for (i = 0; i < count && value >= FPauses[i];) ++i;
  } else {
    for (i = count - 1; i >= 0 && value <= FPauses[i];) --i;
  }
  int64_t target;
  if (FOptions & wwEndless) {
    if (count == 0) return;
    target = FPauses[(i + count) % count];
  } else {
    target = i < 0 ? Min() : i >= count ? Max() : FPauses[i];
  }
  SetValueChecked(target, true, true);
}

// The nearest pause the step would cross stops it; a step that starts on a pause leaves it.
void TCustomWheel::StepBy(int32_t steps) {
  const uint32_t product = static_cast<uint32_t>(FMoveSpeed) * Magnitude(steps);
  const int64_t value = Value();
  // At speed 32 one step moves 32 / 16 = 2 values; at speed 8 the quotient is 0 and is raised to
  // 1. Zero steps keep the value.
  int64_t target = value + Sign(steps) * std::max<int64_t>(1, product / 16);
  for (const int32_t pause : FPauses) {
    // Opposite signs mean that the pause lies between value and target. From 10 to 14 a pause at
    // 12 gives -1 and 1, so the target becomes 12, and a pause at 11 met later shortens it again.
    // A pause at the value itself has sign 0 and does not match.
    if (Sign(value - pause) == -Sign(target - pause) && std::abs(pause - value) < std::abs(target - value)) {
      target = pause;
    }
  }
  SetValueChecked(target, true, true);
}

int32_t TCustomWheel::ValueAtPoint(int32_t, int32_t, int32_t&) { return 0; }

// ---- dragging ----

// The accumulator sits at the upper end of every pause zone at or below the value.
void TCustomWheel::StartMove() {
  FStartValue = Value();
  const int64_t position = PosOf(Value());
  FMoveAccumulator = static_cast<double>(position);
  FOnPause = false;
  if (FBypassPauses) return;
  for (const int32_t pause : FPauses) {
    if (position < PosOf(pause)) continue;
    // In drag units a pause is a stretch and not a point, so each pause reached adds its width;
    // MoveBy takes the widths off again.
    FMoveAccumulator += static_cast<double>(PauseWidth());
    if (position == PosOf(pause)) FOnPause = true;
  }
}

void TCustomWheel::MoveBy(double delta, TShiftState shift) {
  if (delta == 0) return;
  double step = delta * FMoveSpeed;
  // The later division by the ratio cancels this factor, so leaving it out is what slows the drag.
  // At speed 32 and ratio 10 a delta of 1 gives 320 units, or 2 values of 160 each; slowed, it
  // gives 32 units, or 0.2.
  if (!(shift & FSlowMask)) step *= FSlowMotionDiv;
  FMoveAccumulator += step;
  const auto pauseWidth = static_cast<double>(PauseWidth());
  if (FOptions & wwEndless) {
    // One full turn in drag units: all values, plus the pause widths unless they are bypassed,
    // because the accumulator contains them too.
    double length = static_cast<double>(FSlowMotionDiv) * 16 * static_cast<double>(int64_t{Max()} - Min() + 1);
    if (!FBypassPauses) length += static_cast<double>(FPauses.size()) * pauseWidth;
    FMoveAccumulator = WrappedInto(FMoveAccumulator, length);
  }
  // A drag that starts on a pause leaves it at once, either way.
  if (FOnPause) {
    // The accumulator stands at the pause's upper end: an upward step is already clear of it, a
    // downward one must first drop the whole width.
    if (step < 0) FMoveAccumulator -= pauseWidth;
    FOnPause = false;
  }
  // Takes the pauses out of the travel again. With a pause at 480 that is 100 wide, 600 is past it
  // and becomes 500, 550 is inside and becomes 480, and 470 has not reached it and ends the loop.
  double travel = FMoveAccumulator;
  if (!FBypassPauses) {
    for (const int32_t pause : FPauses) {
      const auto start = static_cast<double>(PosOf(pause));
      if (travel >= start + pauseWidth) {
        travel -= pauseWidth;
        continue;
      }
      if (travel >= start) travel = start;
      break;
    }
  }
  // Only the result is rounded; the accumulator keeps the fraction, so small moves add up.
  const int64_t values = RoundedToInt64(travel / (FSlowMotionDiv * 16.0));
  SetValueChecked(int64_t{Min()} + values, true, (shift & ssTouch) || (FOptions & wwTweakSmoothing));
  if (FOptions & wwDelayedChange) {
    StopControlTimer(DelayedReleaseCallback());
    // Each move starts the 60 ms wait afresh, so a run of quick moves gives one release after the
    // last.
    StartControlTimer(60, DelayedReleaseCallback());
  }
}

void TCustomWheel::DelayedRelease() {
  NotifyRelease();
  // The timer would repeat. Naming the callback leaves a timer alone that the OnRelease handler
  // has started for another one.
  StopControlTimer(DelayedReleaseCallback());
}

TControlTimerCallback TCustomWheel::DelayedReleaseCallback() {
  return TControlTimerCallback::Of<&TCustomWheel::DelayedRelease>(this);
}

// ---- the shown position ----

void TCustomWheel::SetShownPosition(double position) {
  FShownPosition = position;
  ShownPositionChanged();
}

int32_t TCustomWheel::PauseMarkMode() { return 0; }

void TCustomWheel::ShownPositionChanged() { Invalidate(); }

void TCustomWheel::UpdateShownPosition() {
  const double target = TargetPosition();
  if (FShownPosition == target) return;
  if ((FOptions & wwSmoothing) && QuickAnimation::SmoothTime() > 0 && Showing()) {
    TAnimTimer* timer = Timer();
    // Registered, removed and cast back through the same TControl pointer, since the address of a
    // base may differ from that of the derived object.
    timer->Operations->AddCallback(timer, static_cast<TControl*>(this), &SmoothFrame);
    return;
  }
  // A smoothing callback still registered finds no distance left on its next tick and removes
  // itself.
  SetShownPosition(target);
}

void TCustomWheel::SmoothFrame(void* object, TAnimTimer* timer) {
  static_cast<TCustomWheel*>(static_cast<TControl*>(object))->SmoothTick(*timer);
}

// A late frame is made up by as many steps as frames went by. An endless wheel takes the shorter way round.
void TCustomWheel::SmoothTick(TAnimTimer& timer) {
  const int32_t frames = std::max(timer.Operations->ElapsedFrames(&timer), 1);
  const bool endless = (FOptions & wwEndless) != 0;
  for (int32_t frame = 0; frame < frames; ++frame) {
    double distance = TargetPosition() - FShownPosition;
    // Whole turns are taken off, which leaves at most half a turn: from 0.95 to 0.05 the distance
    // -0.9 becomes 0.1, and the position goes up through 1.
    if (endless) distance -= std::nearbyint(distance);
    if (std::fabs(distance) < SmoothDone) return StopSmoothing();
    const double position = FShownPosition + distance * QuickAnimation::SmoothFactor();
    // The added 1 keeps the argument positive when the way leads below 0: -0.02 becomes 0.98.
    SetShownPosition(endless ? Frac(position + 1) : std::clamp(position, 0.0, 1.0));
  }
}

void TCustomWheel::StopSmoothing() {
  TAnimTimer* timer = Timer();
  // The exact target is set only when the removal returns non-zero; this closes the small gap that
  // SmoothDone leaves.
  if (timer->Operations->RemoveCallback(timer, static_cast<TControl*>(this), &SmoothFrame) != 0) {
    SetShownPosition(TargetPosition());
  }
}

// ---- the highlight ----

void TCustomWheel::SetPressed(bool pressed) {
  if (pressed == FPressed) return;
  FPressed = pressed;
  // On demand, a press leaves the highlight alone; otherwise the highlight follows it with
  // FX_OnPress or with a blink mode.
  if (FFXWhen == FX_OnDemand) return;
  if (FFXWhen == FX_OnPress || FFXBlink != FX_NoBlink) SetFX(pressed);
}

void TCustomWheel::SetFX(bool on) {
  if ((on && (FOptions & wwShowDisabled)) || FFXOn == on) return;
  FFXOn = on;
  // Without animation the level goes straight to its end, and the tick below then removes the
  // callback just added, unless a blink turns the level back.
  if (QuickAnimation::AnimationLevel() < 1) FFXLevel = on ? 1.0f : 0.0f;
  TAnimTimer* timer = Timer();
  timer->Operations->AddCallback(timer, static_cast<TControl*>(this), &FXFrame);
  FXTick(*timer);
}

void TCustomWheel::FXFrame(void* object, TAnimTimer* timer) {
  static_cast<TCustomWheel*>(static_cast<TControl*>(object))->FXTick(*timer);
}

// With a blink mode the level turns back near either end while its condition holds.
void TCustomWheel::FXTick(TAnimTimer& timer) {
  const int32_t elapsed = timer.Operations->ElapsedMilliseconds(&timer);
  bool done = false;
  if (FFXOn) {
    // The decay shrinks what is left to 1, so the level cannot overshoot: a decay of 0.5 takes 0.6
    // to 0.8.
    FFXLevel = static_cast<float>((FFXLevel - 1.0) * QuickAnimation::AnimDecay(FXInPeriod, elapsed) + 1.0);
    if (FFXLevel >= FXTurnHigh) {
      // A held wheel stays lit until it is let go, except on demand, where the press does not
      // count. After a turn the callback stays on, and the next tick fades out.
      if (FFXBlink != FX_NoBlink && (!FPressed || FFXWhen == FX_OnDemand)) {
        FFXOn = false;
      } else if (FFXLevel >= FXSnapHigh) {
        FFXLevel = 1;
        done = true;
      }
    }
  } else {
    FFXLevel = static_cast<float>(FFXLevel * QuickAnimation::AnimDecay(FXOutPeriod, elapsed));
    if (FFXLevel <= FXTurnLow) {
      // Under the pointer only FX_BlinkOnOver lights again; a press does so in each mode but on
      // demand.
      const bool relight = (FFXBlink == FX_BlinkOnOver && FMouseInside) || (FPressed && FFXWhen != FX_OnDemand);
      if (!(FOptions & wwShowDisabled) && relight) {
        FFXOn = true;
      } else if (FFXLevel <= FXSnapLow) {
        FFXLevel = 0;
        done = true;
      }
    }
  }
  if (done) timer.Operations->RemoveCallback(&timer, static_cast<TControl*>(this), &FXFrame);
  ShownPositionChanged();
}

// ---- the class registry ----

void RegisterCustomWheelClass() {
  // The option names carry no bits beside them, so their order is what ties each one to its
  // option.
  RegisterClass<TCustomWheel, TCustomSelector>(u"TCustomWheel")
      .SetOf(u"Options", &TCustomWheel::Options, &TCustomWheel::SetOptions,
             {u"wwAutoSize",
              u"wwCentered",
              u"wwRight",
              u"wwEndless",
              u"wwPause",
              u"wwRulerPauses",
              u"wwRulerPauses_Small",
              u"wwShowDisabled",
              u"wwNoMouseRelocation",
              u"wwSmoothing",
              u"wwTweakSmoothing",
              u"wwBorder",
              u"wwNoPress",
              u"wwIncMode",
              u"wwSliderIncMode",
              u"wwNeedRelease",
              u"wwDelayedChange",
              u"wwNoVisSmoothing",
              u"wwInvalidateHandle",
              u"wwKnobBeforeMask",
              u"wwFixedMoveSpeed",
              u"wwFlipOrientation",
              u"wwNoRightClick",
              u"wwBigLine",
              u"wwShadow"},
             TWheelOptions{wwAutoSize})
      .Property(u"MoveSpeed", &TCustomWheel::MoveSpeed, &TCustomWheel::SetMoveSpeed, 32)
      .Property(u"SlowMotionDiv", &TCustomWheel::SlowMotionDiv, &TCustomWheel::SetSlowMotionDiv)
      .Property(u"LinkedWheel", &TCustomWheel::LinkedWheel, &TCustomWheel::SetLinkedWheel,
                static_cast<TCustomWheel*>(nullptr))
      .Property(u"Min", &TCustomWheel::Min, &TCustomWheel::SetMin, 0)
      .Property(u"Max", &TCustomWheel::Max, &TCustomWheel::SetMax)
      .Property(u"Value", &TCustomWheel::Value, &TCustomWheel::SetValue, 0)
      .Property(u"DefaultValue", &TCustomWheel::DefaultValue, &TCustomWheel::SetDefaultValue,
                TCustomSelector::NoDefaultValue)
      .Member<&TCustomWheel::OnChange>(u"OnChange")
      .Member<&TCustomWheel::OnRelease>(u"OnRelease")
      .Enum(u"MouseButton", &TCustomWheel::MouseButton, &TCustomWheel::SetMouseButton,
            {u"mbLeft", u"mbRight", u"mbMiddle", u"mbX1", u"mbX2"}, mbLeft)
      .Property(u"HotSideX", &TCustomWheel::HotSideX, &TCustomWheel::SetHotSideX, 0)
      .Property(u"HotSideY", &TCustomWheel::HotSideY, &TCustomWheel::SetHotSideY, 0);
}
