#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/ShiftState.h"

// A wheel turn as the class library's wheel notification (cmMouseWheel) carries it: WParam the delta in
// the low 32 bits and the shift state in the high ones, LParam the pointer on the screen.
struct TWheelNotification {
  int64_t WParam = 0;
  int64_t LParam = 0;
  int32_t Delta = 0;
  TShiftState Shift = 0;
  Platform::TPoint MousePos;
};

// From the platform's wheel messages (both wheels) or from the notification itself.
TWheelNotification ReadWheelNotification(const Platform::TMessage& message);

// The control under the pointer, when there is one and it is not `self`; else nullptr.
TControl* WheelTargetUnderPointer(const TControl& self, const TWheelNotification& wheel);
// The control's answer to the notification (not 0: it took the turn).
int64_t OfferWheel(TControl& control, const TWheelNotification& wheel);

// The wheel of an editor window: a turn while the mouse is captured (a knob being dragged) is swallowed,
// any other goes to the control under the pointer and, when that leaves it, to the window's own wheel
// handler. One router per window; a turn that comes back to the window while it routes one is left alone.
class TMouseWheelRouter {
 public:
  // Ends with the message marked handled, unless it was handled already or a turn is being routed.
  void Route(TControl& self, Platform::TMessage& message);

 private:
  bool FRouting = false;
};
