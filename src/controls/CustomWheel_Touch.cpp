#include <cmath>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/Touch.h"
#include "src/controls/CustomWheel.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/TouchTools.h"

namespace {

// A zoom moves the value by half the change of the fingers' distance; a rotation by 64 pixels a radian,
// clockwise increasing.
constexpr double ZoomPixelsPerPixel = 0.5;
constexpr double RotatePixelsPerRadian = 64;
// A finger covers twice the distance a mouse would for the same change; one that drifts this many pixels
// sideways from where it went down makes the change finer.
constexpr double TouchPixelsPerPixel = 2;
constexpr double TouchDriftAllowance = 12;

}  // namespace

double& TCustomWheel::TouchAccumulator() {
  static double accumulator = 0;
  return accumulator;
}

// ---- touch through the engine ----

// Only the control's first contact counts, and only when it went down on this control.
void TCustomWheel::DoTouch() {
  TCustomSelector::DoTouch();
  const TTouchEngine* engine = TouchEngine();
  if (!engine || engine->PointCount() < 1) return;
  TouchPoint& point = *engine->TouchPointAt(0);
  if (!point.IsClaimed()) return;
  if (point.JustDown()) return TouchDown(point);
  if (FDragState != -1) return;
  if (point.JustUp()) return TouchUp();
  TouchStep(point);
}

// With Alt held a touch resets instead.
void TCustomWheel::TouchDown(TouchPoint& point) {
  if (FDragState != 0) return;
  if ((Platform::KeyboardShiftState() & Platform::shAlt) && DefaultValue() != NoDefaultValue) {
    return ResetToDefault();
  }
  point.ResetOrigin();
  SetPressed(true);
  FDragState = -1;
  StartMove();
  if (FLinkedWheel) FLinkedWheel->StartMove();
  point.LastX = point.X;
  point.LastY = point.Y;
  if (FFXWhen == FX_OnOver) SetFX(true);
}

// Touch steps keep smoothing on.
void TCustomWheel::TouchStep(TouchPoint& point) {
  const double perPixel = TouchPixelsPerPixel / Metrics().DisplayRatio();
  double main = (point.LastY - point.Y) * perPixel;
  double cross = (point.X - point.LastX) * perPixel;
  point.LastX = point.X;
  point.LastY = point.Y;
  if (HorizontalAxis()) std::swap(main, cross);
  float offsetX = 0, offsetY = 0;
  if (!FLinkedWheel && point.OffsetFromOrigin(offsetX, offsetY)) {
    const double beyond = std::fabs(offsetX) - TouchDriftAllowance;
    if (beyond > 0) main *= std::exp2(-0.005 * beyond);
  }
  MoveBy(main, ssTouch);
  if (FLinkedWheel) FLinkedWheel->MoveBy(cross, ssTouch);
}

void TCustomWheel::TouchUp() {
  if (Value() != FStartValue || (FOptions & wwNeedRelease)) NotifyRelease();
  SetPressed(false);
  FDragState = 0;
  if (FFXWhen == FX_OnOver) SetFX(false);
}

// ---- gestures ----

// The control's own OnGesture comes first.
void TCustomWheel::CMGesture(TMessage& message) {
  TCustomSelector::CMGesture(message);
  if (message.Result != 0 || !message.LParam) return;
  bool handled = false;
  DoGesture(*reinterpret_cast<const TGestureEventInfo*>(message.LParam), handled);
  message.Result = handled ? 1 : 0;
}

void TCustomWheel::DoGesture(const TGestureEventInfo& info, bool& handled) {
  double& last = TouchAccumulator();
  const bool begins = (info.Flags & Platform::gfBegin) != 0;
  switch (info.GestureID) {
    case Platform::giZoom:
      if (begins) {
        SetPressed(true);
        StartMove();
      } else {
        MoveBy((info.Distance - last) * ZoomPixelsPerPixel, 0);
      }
      last = info.Distance;
      break;
    case Platform::giRotate:
      if (begins) {
        SetPressed(true);
        StartMove();
        last = 0;
      } else {
        MoveBy((last - info.Angle) * RotatePixelsPerRadian, 0);
        last = info.Angle;
      }
      break;
    case Platform::giTwoFingerTap:
      ResetToDefault();
      handled = true;
      return;
    default:
      return;
  }
  if (!begins && (info.Flags & Platform::gfEnd)) EndTouchGesture();
  handled = true;
}

void TCustomWheel::EndTouchGesture() {
  if (Value() != FStartValue || (FOptions & wwNeedRelease)) NotifyRelease();
  SetPressed(false);
}
