/*
 * Ties idle time, queued keys and uncaught errors of the module to its controls and to the host's
 * handlers. On an idle turn the control under the mouse becomes the hint control and its hint
 * becomes the application's hint, before OnIdle runs. Keys are offered to a control's window ahead
 * of their delivery. The hint control and the main form are held as plain pointers, which
 * Notification clears when either is removed.
 */
#include "platform/vcl/Application.h"

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/WinControl.h"

namespace {

// The window a key is reflected to; 0 when no control of this module takes it.
Platform::TWindowHandle ReflectionTarget(Platform::TWindowHandle keyWindow) {
  if (const Platform::TWindowHandle capture = Platform::MouseCaptureWindow())
    return TWinControl::FindControl(capture) ? capture : 0;
  Platform::TWindowHandle window = keyWindow;
  while (window && !TWinControl::FindControl(window)) window = Platform::WindowParent(window);
  return window;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::SetHint(const std::u16string& hint) {
  if (hint == FHint) return;
  FHint = hint;
  if (OnHint) OnHint(this);
}

void TApplication::SetHintControl(TControl* control) {
  if (control == FHintControl) return;
  // Dropping the link cuts it on both sides, so the old control no longer reports to the
  // application when it goes.
  if (FHintControl) FHintControl->RemoveFreeNotification(this);
  FHintControl = control;
  if (control) control->FreeNotification(this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove) {
    if (component == FHintControl) FHintControl = nullptr;
    if (component == FMainForm) FMainForm = nullptr;
  }
  // The base drops the mutual link with the removed component and passes the news on to owned
  // components.
  TComponent::Notification(component, operation);
}

intptr_t TApplication::MainFormHandle() const {
  intptr_t handle = 0;
  // The handler answers through the reference; with no handler the result stays 0.
  if (OnGetMainFormHandle) OnGetMainFormHandle(handle);
  return handle;
}

// The hint follows the control the mouse is over, unless a control holds the mouse.
void TApplication::TrackHint() {
  if (GetCaptureControl()) return;
  TControl* control = GetMouseControl();
  if (control == FHintControl) return;
  SetHintControl(control);
  SetHint(control ? GetLongHint(control->Hint()) : std::u16string());
}

bool TApplication::Idle() {
  if (IdleHintTracking) TrackHint();
  // Starts as true, so without a handler the idle work counts as done.
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  return done;
}

void TApplication::ProcessMessages() { Platform::ProcessMessages(); }

bool TApplication::ReflectKeyMessage(const Platform::TMessage& message) {
  const uint32_t reflected = ReflectedKeyMessage(message.Id);
  // A reflected id of 0 means the message has no reflected form, and no window is looked for.
  const Platform::TWindowHandle target = reflected ? ReflectionTarget(message.Window) : 0;
  return target && Platform::SendWindowMessage(target, reflected, message.WParam, message.LParam) != 0;
}

void TApplication::HandleException(const std::exception& error) {
  // The handler comes first and so sees EAbort too; without a handler EAbort passes silently.
  if (OnException) return OnException(this, error);
  if (dynamic_cast<const EAbort*>(&error)) return;
  Platform::OutputDebugText(UTF8ToString(error.what()));
}
