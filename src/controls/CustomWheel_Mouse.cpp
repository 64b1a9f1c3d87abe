#include <cmath>
#include <utility>

#include "platform/core/Input.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/CustomWheel.h"
#include "src/controls/MouseRelocation.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/WheelArithmetic.h"

using namespace WheelArithmetic;

namespace {

// A finger may drift this many pixels sideways before the drag gets finer.
constexpr double TouchDriftAllowance = 12;
constexpr int32_t WheelStep = 8;
constexpr int32_t FastRepeatRange = 32;

bool FromTouchOrPen(TShiftState shift) { return (shift & (ssTouch | ssPen)) != 0; }

}  // namespace

// ---- the press ----

void TCustomWheel::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (IgnoresTouchMouse(shift)) return;
  TCustomSelector::MouseDown(button, shift, x, y);
  // A right press on a control with a menu is the menu's.
  if (FDragState != 0 || (button == mbRight && PopupMenu())) return;
  if (ResetGesture(button, shift, x, y)) return;
  FBypassPauses = (shift & (ssShift | ssCtrl)) != 0;
  if (ClickToSet(button, shift, x, y)) return;
  if (button != mbLeft) {
    SetQuickCapture(this);
    FTookCapture = true;
  }
  if (FBypassPauses && PauseMarkMode() > 0) ShownPositionChanged();
  SetPressed(true);
  TouchAccumulator() = 0;
  if (button == mbX1 || button == mbX2) {
    FHotDir = button == mbX1 ? -1 : 1;
    if (shift & ssShift) FHotDir += static_cast<int32_t>(std::nearbyint(FHotDir * 32.0 * Metrics().DisplayRatio()));
    FDragState = 1;
  } else if ((shift & ssShift) || ((shift & ssTouch) && (Touch()->TabletOptions & toPressAndHold))) {
    // A press in a zone then drags instead.
    FHotDir = 0;
  }
  if (!BeginDragOrRepeat(shift, x, y)) return;
  if (FFXWhen == FX_OnOver) SetFX(true);
}

// The middle button, Alt, or a double tap of a finger: back to the default.
bool TCustomWheel::ResetGesture(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const bool hasDefault = DefaultValue() != NoDefaultValue;
  const bool doubleTap = (shift & ssDouble) && (shift & ssTouch) && button == mbLeft;
  if (button != mbMiddle && !(((shift & ssAlt) || doubleTap) && hasDefault)) return false;
  ResetToDefault();
  MouseUp(button, shift, x, y);
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  return true;
}

// A right press, or Ctrl with a press in a zone or the right Ctrl key held, sets the value of the point
// when the descendant knows one; it may go on to drag from there.
bool TCustomWheel::ClickToSet(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const bool asked =
      button == mbRight || ((shift & ssCtrl) && (FHotDir != 0 || Platform::IsKeyDown(Platform::kcRightControl)));
  if (!asked) return false;
  int32_t value = 0;
  const int32_t answer = ValueAtPoint(x, y, value);
  if (!(answer & 1)) return false;
  SetValueEx(value, true);
  MouseMove(0, x, y);
  FBypassPauses = false;
  NotifyRelease();
  if (!(answer & 2)) return true;
  FSlowMask = 0;
  FHotDir = 0;
  return false;
}

// Outside a zone the press drags with the hidden pointer; in a zone, or with an extra button, it repeats
// steps on the control timer, the first one at once. False when another drag holds the pointer.
bool TCustomWheel::BeginDragOrRepeat(TShiftState shift, int32_t x, int32_t y) {
  const TPoint screen = ClientToScreen({x, y});
  if (FHotDir == 0) {
    if (!BeginMouseRelocation(screen, shift)) return false;
    if (FOptions & wwFixedMoveSpeed) SetMouseRelocationMultiplier(1);
    FDragState = 1;
    SetControlStyle(ControlStyle() | csDoubleClicks);
    StartMove();
    if (FLinkedWheel) FLinkedWheel->StartMove();
    return true;
  }
  FBypassPauses = true;
  FDragState += 2;
  // Fast repeated presses stay presses, not double clicks.
  SetControlStyle(ControlStyle() & ~csDoubleClicks);
  if (FDragState == 2) {
    UpdateCursor();
  } else {
    BeginMouseRelocation(screen, shift);
  }
  int32_t interval = RepeatInterval(true);
  RepeatStep(interval);
  StartControlTimer(interval, RepeatTickCallback());
  return true;
}

// ---- moving ----

void TCustomWheel::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (IgnoresTouchMouse(shift)) return;
  if (FDragState == 1) DragStep(shift);
  if (FDragState == 0 || FDragState == 2) {
    FHotDir = HotSideAt(HorizontalAxis() ? x : y);
    UpdateCursor();
  }
  TCustomSelector::MouseMove(shift, x, y);
}

// Up (or right, on a horizontal wheel) increases the value; the cross axis drives the linked wheel. A finger
// that drifts sideways makes the value change finer.
void TCustomWheel::DragStep(TShiftState shift) {
  const TPoint delta = MouseRelocationDelta();
  const double perPixel = 1.0 / Metrics().DisplayRatio();
  double main = delta.Y * perPixel;
  double cross = -delta.X * perPixel;
  if (HorizontalAxis()) std::swap(main, cross);
  if (FromTouchOrPen(MouseRelocationShift()) && !FLinkedWheel) {
    double& drift = TouchAccumulator();
    drift += cross;
    const double beyond = std::fabs(drift / MouseRelocationMultiplier()) - TouchDriftAllowance;
    if (beyond > 0) main *= std::exp2(-0.01 * beyond);
  }
  MoveBy(main, shift);
  if (FLinkedWheel) FLinkedWheel->MoveBy(cross, shift);
}

// ---- the release ----

void TCustomWheel::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (IgnoresTouchMouse(shift)) return;
  if (FDragState > 0) EndDrag(shift);
  TCustomSelector::MouseUp(button, shift, x, y);
}

void TCustomWheel::EndDrag(TShiftState shift) {
  EndMouseRelocation();
  if (FDragState >= 2) {
    UpdateCursor();
    StopControlTimer(RepeatTickCallback());
    FHotDir = 0;
  }
  if (FOptions & wwDelayedChange) StopControlTimer(DelayedReleaseCallback());
  if (FDragState >= 2 || (FOptions & wwNeedRelease) || Value() != FStartValue) NotifyRelease();
  SetPressed(false);
  FDragState = 0;
  if (FBypassPauses && PauseMarkMode() > 0) ShownPositionChanged();
  FBypassPauses = false;
  FollowMouseButton();
  if (FFXWhen == FX_OnOver && ((shift & ssTouch) || !FMouseInside)) SetFX(false);
  if (std::exchange(FTookCapture, false)) ReleaseQuickCapture(this);
}

// ---- the mouse wheel ----

bool TCustomWheel::DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint) {
  if (FDragState != 0 || Platform::MouseCaptureWindow() != 0) return true;
  int32_t direction = wheelDelta < 0 ? -1 : 1;
  if (FOrientation == 0) direction = -direction;
  if (shift & ssAlt) {
    JumpToPause(direction);
  } else {
    int32_t steps = WheelStep * direction;
    if (shift & ssCtrl) {
      steps /= 2;
    } else if (shift & ssShift) {
      steps *= FWheelShiftFactor;
    }
    StepBy(steps);
  }
  NotifyRelease();
  return true;
}

// ---- zones and auto-repeat ----

int32_t TCustomWheel::RepeatInterval(bool first) {
  if (int64_t{Max()} - Min() > FastRepeatRange) return 30;
  return first ? 240 : 60;
}

// Hovering, only the outer eighth at each end is a zone; while repeating, the whole third keeps at least
// the slowest speed, and the speed grows with the distance beyond the eighth line.
int32_t TCustomWheel::HotSideAt(int32_t pos) {
  FStartValue = NoStartValue;
  if (!(FOptions & wwIncMode) || HorizontalAxis()) return 0;
  const TRect hot = HotRect();
  const int32_t height = hot.Bottom - hot.Top;
  const TDispMetrics& metrics = Metrics();
  const int32_t third = std::max(height / 3, metrics.ScaleRound(4));
  const int32_t eighth = std::max(height / 8, metrics.ScaleRound(4));
  const double unscale = metrics.InvScale();
  if (hot.Top + third - pos > 0) {
    const auto speed = static_cast<int32_t>(std::nearbyint((hot.Top + eighth - pos) * unscale));
    return std::max(speed, FDragState != 0 ? 1 : 0);
  }
  if (hot.Bottom - third - pos - 1 < 0) {
    const auto speed = static_cast<int32_t>(std::nearbyint((hot.Bottom - eighth - pos - 1) * unscale));
    return std::min(speed, FDragState != 0 ? -1 : 0);
  }
  return 0;
}

// The interval halves for every 32 display-ratio pixels of depth; below 6 ms the step doubles instead. A
// repeat does not carry the value across a recorded start value.
void TCustomWheel::RepeatStep(int32_t& interval) {
  if (FHotDir == 0) return;
  int64_t direction = Sign(FHotDir);
  const int64_t depth = std::abs(int64_t{FHotDir});
  if (depth > 1) {
    double shortened = interval * std::exp2((1.0 - static_cast<double>(depth)) / (32.0 * Metrics().DisplayRatio()));
    if (shortened <= 1) shortened = 1;
    while (shortened < 6) {
      shortened *= 2;
      direction *= 2;
    }
    interval = static_cast<int32_t>(std::nearbyint(shortened));
  }
  const int64_t value = Value();
  int64_t target = value + Sign(direction) * std::max<int64_t>(1, FMoveSpeed * std::abs(direction) / 16);
  if (FStartValue != NoStartValue && Sign(value - FStartValue) == -Sign(target - FStartValue)) target = FStartValue;
  const bool smooth = (FOptions & wwTweakSmoothing) != 0;
  SetValueChecked(target, true, smooth);
  if (!smooth) StopSmoothing();
}

void TCustomWheel::RepeatTick() {
  int32_t interval = RepeatInterval(false);
  RepeatStep(interval);
  SetControlTimerInterval(interval);
}

TControlTimerCallback TCustomWheel::RepeatTickCallback() {
  return TControlTimerCallback::Of<&TCustomWheel::RepeatTick>(this);
}

// A zone's cursor is shown without becoming the user's cursor, which comes back outside the zones.
void TCustomWheel::UpdateCursor() {
  const int64_t zone = Sign(FHotDir);
  if (zone == 0) return SetCursor(FSavedCursor);
  const TCursor saved = FSavedCursor;
  if (HorizontalAxis()) {
    SetCursor(zone < 0 ? crZoneDecrementHorizontal : crZoneIncrementHorizontal);
  } else {
    SetCursor(zone < 0 ? crZoneDecrementVertical : crZoneIncrementVertical);
  }
  FSavedCursor = saved;
}

void TCustomWheel::CMCursorChanged(TMessage& message) {
  FSavedCursor = Cursor();
  TCustomSelector::CMCursorChanged(message);
}

// ---- entering and leaving ----

// Not while another window holds the mouse; the parent's window may.
void TCustomWheel::CMMouseEnter(TMessage& message) {
  FMouseInside = Enabled();
  if (FFXWhen == FX_OnOver) {
    const TWindowHandle capture = Platform::MouseCaptureWindow();
    TWinControl* parent = Parent();
    if (capture == 0 || (parent && parent->HandleAllocated() && capture == parent->Handle())) SetFX(FMouseInside);
  }
  TCustomSelector::CMMouseEnter(message);
}

void TCustomWheel::CMMouseLeave(TMessage& message) {
  FMouseInside = false;
  if (FFXWhen == FX_OnOver) {
    Invalidate();
    SetFX(FPressed);
  }
  FHotDir = 0;
  TCustomSelector::CMMouseLeave(message);
}
