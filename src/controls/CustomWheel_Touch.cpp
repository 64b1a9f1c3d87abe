#include "platform/core/Touch.h"
#include "src/controls/CustomWheel.h"

namespace {

// A zoom moves the value by half the change of the fingers' distance; a rotation by 64 pixels a radian,
// clockwise increasing.
constexpr double ZoomPixelsPerPixel = 0.5;
constexpr double RotatePixelsPerRadian = 64;

}  // namespace

double& TCustomWheel::TouchAccumulator() {
  static double accumulator = 0;
  return accumulator;
}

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
