/*
 * Turns the mouse, wheel and context-menu messages sent to a control into calls of its overridable
 * methods and event handlers. A message handler unpacks the parameters, calls the matching method
 * and puts the answer into Result, so a derived class can step in at either level. Handlers are
 * optional, and an unassigned one counts as not handled.
 */
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PopupMenu.h"
#include "platform/vcl/WinControl.h"

// The pointer changes at once when it shows this control's cursor: over the control while nothing
// holds the capture, or anywhere while the control holds it.
void TControl::CMCursorChanged(TMessage&) {
  TControl* capture = GetCaptureControl();
  if (capture != this && (capture || GetMouseControl() != this)) return;
  // A cursor set for the whole screen takes precedence, so the shape is left alone while one is in
  // force.
  if (!ShowingWindow() || Screen().Cursor != crDefault) return;
  TCursor cursor = FCursor;
  // A windowless control with the default cursor shows its parent's, as it has no window of its
  // own.
  if (cursor == crDefault && FParent && !dynamic_cast<TWinControl*>(this)) cursor = FParent->Cursor();
  Platform::SetCursorShape(Screen().CursorShape(cursor));
}
void TControl::CMCaptureChanged(TMessage&) {}

void TControl::CMMouseEnter(TMessage& message) {
  // Each ancestor passes itself on as LParam, so only the control actually entered sees 0 and
  // raises its event.
  if (FParent) FParent->Perform(cmMouseEnter, 0, reinterpret_cast<int64_t>(this));
  if (message.LParam == 0 && OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& message) {
  if (FParent) FParent->Perform(cmMouseLeave, 0, reinterpret_cast<int64_t>(this));
  if (message.LParam == 0 && OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMHitTest(TMessage& message) { message.Result = 1; }

void TControl::CMMouseWheel(TMessage& message) {
  // Narrowing to 32 bits first restores the sign: low bits 0xFFFFFF88 give -120.
  const auto delta = static_cast<int32_t>(static_cast<uint32_t>(message.WParam));
  const auto shift = static_cast<TShiftState>(static_cast<uint64_t>(message.WParam) >> 32);
  message.Result = DoMouseWheel(shift, delta, Platform::UnpackPoint(message.LParam)) ? 1 : 0;
}

void TControl::CMContextPopup(TMessage& message) {
  message.Result = ContextPopup(Platform::UnpackPoint(message.LParam)) ? 1 : 0;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

bool TControl::ContextPopup(TPoint mousePos) {
  bool handled = false;
  DoContextPopup(mousePos, handled);
  // A handler that sets handled replaces the control's own menu, and the caller sees the request
  // as answered.
  if (handled) return true;
  if (!FPopupMenu || !FPopupMenu->AutoPopup) return false;
  // The point (-1, -1) marks a request without a pointer position. The menu then opens at the
  // control's centre: (50, 20) for a control of 100 by 40.
  const bool fromKeyboard = mousePos.X == -1 && mousePos.Y == -1;
  const TPoint screen = ClientToScreen(fromKeyboard ? TPoint{FWidth / 2, FHeight / 2} : mousePos);
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(screen.X, screen.Y);
  return true;
}
