/*
 * Passes a gesture that carries its data to OnGesture and answers 1 if handled; the other
 * notifications do nothing here.
 */
#include "platform/vcl/Control.h"

void TControl::DoTouch() {}

void TControl::CMParentTabletOptionsChanged(TMessage&) {}

void TControl::CMGesture(TMessage& message) {
  bool handled = false;
  if (OnGesture && message.LParam)
    OnGesture(this, *reinterpret_cast<const TGestureEventInfo*>(message.LParam), handled);
  message.Result = handled ? 1 : 0;
}
