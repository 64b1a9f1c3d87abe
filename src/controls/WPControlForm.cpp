/*
 * Key messages take two steps here: the base control's handling runs first and may clear WParam,
 * then whatever key is left is sent to the parent window or, for reflected messages, handed to
 * UseReflectedKey with the matching key event.
 */
#include "src/controls/WPControlForm.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/Windows.h"
#include "src/controls/QuickPaintRoot.h"

TWPControlForm::TWPControlForm(TComponent* owner) : TWPControl(owner) { SetPaintRoot(this, true); }

void TWPControlForm::ForwardUnusedKey(const TMessage& message) {
  // Tested only after the base handler has run, because a key handler may use the key up or
  // destroy the window.
  if (message.WParam == 0 || !HandleAllocated()) return;
  if (const TWindowHandle parent = Platform::WindowParent(FHandle))
    Platform::SendWindowMessage(parent, message.Id, message.WParam, message.LParam);
}

void TWPControlForm::WMKeyDown(TMessage& message) {
  TWPControl::WMKeyDown(message);
  ForwardUnusedKey(message);
}

void TWPControlForm::WMKeyUp(TMessage& message) {
  TWPControl::WMKeyUp(message);
  ForwardUnusedKey(message);
}

void TWPControlForm::CNKeyDown(TMessage& message) {
  TWPControl::CNKeyDown(message);
  UseReflectedKey(message, FHandle, [&] { return DoKeyDown(message); });
}

void TWPControlForm::CNKeyUp(TMessage& message) {
  TWPControl::CNKeyUp(message);
  UseReflectedKey(message, FHandle, [&] { return DoKeyUp(message); });
}

void TWPControlForm::WMMouseWheel(TMessage& message) { FWheelRouter.Route(*this, message); }
