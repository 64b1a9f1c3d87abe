/*
 * Brings wheel messages of different kinds into one form and decides who gets the turn. Route
 * reads the message, offers it to the control under the pointer and falls back to the window's own
 * handler when the answer is 0.
 */
#include "src/controls/MouseWheelRouting.h"

#include "platform/core/Input.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/WinControl.h"
#include "src/support/FlagScope.h"

using Platform::TMessage;

TWheelNotification ReadWheelNotification(const TMessage& message) {
  TWheelNotification wheel;
  wheel.LParam = message.LParam;
  wheel.MousePos = Platform::UnpackPoint(message.LParam);
  if (message.Id == cmMouseWheel) {
    wheel.WParam = message.WParam;
    // The low half is narrowed before the sign is restored, so 0xFFFFFF88 reads as -120 whatever
    // the shift bits above it.
    wheel.Delta = static_cast<int32_t>(static_cast<uint32_t>(message.WParam));
    wheel.Shift = static_cast<TShiftState>(static_cast<uint64_t>(message.WParam) >> 32);
    return wheel;
  }
  wheel.Delta = Platform::WheelDeltaOf(message.WParam);
  wheel.Shift = ShiftStateOf(Platform::MouseMessageShiftState(message));
  // Without the unsigned cast a negative delta would spread its sign over the shift state in the
  // high half.
  wheel.WParam = static_cast<int64_t>(uint64_t{wheel.Shift} << 32 | static_cast<uint32_t>(wheel.Delta));
  return wheel;
}

TControl* WheelTargetUnderPointer(const TControl& self, const TWheelNotification& wheel) {
  TControl* target = FindDragTarget(wheel.MousePos, false);
  return target == &self ? nullptr : target;
}

int64_t OfferWheel(TControl& control, const TWheelNotification& wheel) {
  return control.Perform(cmMouseWheel, wheel.WParam, wheel.LParam);
}

void TMouseWheelRouter::Route(TControl& self, TMessage& message) {
  if (message.Result != 0 || FRouting) return;
  if (Platform::MouseCaptureWindow() == 0) {
    // The flag covers the offer and the window's own handler, so a notification passed back up
    // meanwhile returns from Route at once with its result untouched.
    const TFlagScope routing(FRouting);
    const TWheelNotification wheel = ReadWheelNotification(message);
    TControl* target = WheelTargetUnderPointer(self, wheel);
    message.Result = target ? OfferWheel(*target, wheel) : 0;
    if (message.Result == 0) self.DoMouseWheel(wheel.Shift, wheel.Delta, wheel.MousePos);
  }
  message.Result = 1;
}
