/*
 * Makes a borderless form behave as a guest in a host's window. Reflected keys pass through
 * WndProc, which tries the focused control first and falls back to the form's key handlers only
 * when that control answers 0. Wheel messages bypass this and go to the router.
 */
#include "src/controls/PluginSupportForm.h"

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/vcl/ControlMessages.h"
#include "src/controls/ControlColours.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/ReflectedKeys.h"

TPluginSupportForm::TPluginSupportForm(TComponent* owner) : TCustomWPForm(owner) {
  // The metrics are used without a check, so the base constructor must already have given the form
  // its quick canvas.
  const TDispMetrics& metrics = *DispMetricsOf(this);
  SetSizeConstraints(0, 0, metrics.ScaleRound(8192), metrics.ScaleRound(8192));
  SetBorderStyle(bsNone);
  OldCreateOrder = false;
  Scaled = false;
  ScreenSnap = false;
  PixelsPerInch = 96;
}

void TPluginSupportForm::Paint() {
  if (TDIB* dib = QuickCanvas()->DIB()) dib->FillRect(ClientRect(), ColorToDIB(Color()), 256);
}

void TPluginSupportForm::SetFocus() {
  if (ParentWindow() && !ActiveControl()) {
    Platform::SetFocusWindow(ParentWindow());
    return;
  }
  TCustomWPForm::SetFocus();
}

bool TPluginSupportForm::PassedToFocusedControl(TMessage& message) {
  const TWindowHandle focus = Platform::FocusWindow();
  // The form's own window is ruled out because sending the key there would bring it straight back
  // into WndProc; a focus window that belongs to no known control is left alone too.
  if (!focus || (HandleAllocated() && focus == FHandle) || !TWinControl::FindControl(focus)) return false;
  message.Result = Platform::SendWindowMessage(focus, message.Id, message.WParam, message.LParam);
  return message.Result != 0;
}

void TPluginSupportForm::WndProc(TMessage& message) {
  const bool reflectedKey = message.Id >= cnKeyDown && message.Id <= cnUniChar;
  if (reflectedKey && PassedToFocusedControl(message)) return;
  TCustomWPForm::WndProc(message);
}

void TPluginSupportForm::CMDialogKey(TMessage& message) { Broadcast(message); }

void TPluginSupportForm::CNKeyDown(TMessage& message) {
  TCustomWPForm::CNKeyDown(message);
  // The inherited handling runs first; DoKeyDown is passed as a callback, so UseReflectedKey
  // decides whether it is called.
  UseReflectedKey(message, FHandle, [&] { return DoKeyDown(message); });
}

void TPluginSupportForm::CNKeyUp(TMessage& message) {
  TCustomWPForm::CNKeyUp(message);
  UseReflectedKey(message, FHandle, [&] { return DoKeyUp(message); });
}

// Both wheel handlers share one router, so a turn that arrives as one message and comes back as
// the other still meets the same routing flag.
void TPluginSupportForm::CMMouseWheel(TMessage& message) { FWheelRouter.Route(*this, message); }

void TPluginSupportForm::WMMouseWheel(TMessage& message) { FWheelRouter.Route(*this, message); }
