#include "platform/core/Input.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/KeyCodes.h"
#include "platform/vcl/WinControl.h"

using Platform::TMessage;

namespace {

bool IsDialogKey(uint16_t key) {
  return key == vkTab || key == vkReturn || key == vkEscape || (key >= vkLeft && key <= vkDown);
}

// Shift and Ctrl as the keyboard is now; Alt as the key message says.
TShiftState KeyShiftState(const TMessage& message) {
  TShiftState shift = ShiftStateOf(Platform::KeyboardShiftState()) & (ssShift | ssCtrl | ssCommand);
  if (Platform::UnpackKeyInfo(message.LParam).AltDown) shift |= ssAlt;
  return shift;
}

// The form that previews the control's keys, unless the control is that form.
TCustomForm* PreviewingForm(TWinControl* control) {
  TCustomForm* form = GetParentForm(control);
  return form && form->KeyPreview ? form : nullptr;
}

// The form with KeyPreview sees the key first, then the control; a key either of them sets to 0 is used.
template <typename TKey, typename TOffer>
bool UsedByPreviewOrControl(TWinControl& control, TKey key, TOffer offer) {
  if (TCustomForm* previewing = PreviewingForm(&control)) offer(*previewing, key);
  if (key != 0) offer(control, key);
  return key == 0;
}

}  // namespace

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

// A key-down of Tab, Enter, Escape or an arrow that the control does not want itself is offered to its form
// for dialog navigation; the form's answer is the reflection's.
void TWinControl::CNKeyDown(TMessage& message) {
  const uint16_t key = KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam));
  auto* form = dynamic_cast<TCustomForm*>(this);
  if (!form) form = GetParentForm(this);
  const bool navigated = IsDialogKey(key) && Perform(cmWantSpecialKey, key, message.LParam) == 0 && form &&
                         form->Perform(cmDialogKey, key, message.LParam) != 0;
  message.Result = navigated ? 1 : 0;
}

void TWinControl::CNKeyUp(TMessage& message) { message.Result = 0; }

void TWinControl::CNChar(TMessage& message) { message.Result = 0; }

void TWinControl::CMDialogKey(TMessage&) {}

// Keys the class library has no code for are never used here.
bool TWinControl::DoKeyDown(const TMessage& message) {
  const uint16_t key = KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam));
  const TShiftState shift = KeyShiftState(message);
  return key != 0 &&
         UsedByPreviewOrControl(*this, key, [shift](TWinControl& control, uint16_t& k) { control.KeyDown(k, shift); });
}

bool TWinControl::DoKeyUp(const TMessage& message) {
  const uint16_t key = KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam));
  const TShiftState shift = KeyShiftState(message);
  return key != 0 &&
         UsedByPreviewOrControl(*this, key, [shift](TWinControl& control, uint16_t& k) { control.KeyUp(k, shift); });
}

bool TWinControl::DoKeyPress(const TMessage& message) {
  const auto key = static_cast<char16_t>(message.WParam);
  return UsedByPreviewOrControl(*this, key, [](TWinControl& control, char16_t& k) { control.KeyPress(k); });
}

// A used key leaves WParam 0; an unused one goes on to the platform as it came.
void TWinControl::EndKeyMessage(TMessage& message, bool used) {
  if (used) {
    message.WParam = 0;
  } else {
    DefaultHandler(message);
  }
}

void TWinControl::WMKeyDown(TMessage& message) { EndKeyMessage(message, DoKeyDown(message)); }

void TWinControl::WMKeyUp(TMessage& message) { EndKeyMessage(message, DoKeyUp(message)); }

void TWinControl::WMChar(TMessage& message) { EndKeyMessage(message, DoKeyPress(message)); }

void TWinControl::WMSetFocus(TMessage& message) {
  if (auto* form = dynamic_cast<TCustomForm*>(this)) {
    Screen().ActiveForm = form;
  } else if (TCustomForm* parentForm = GetParentForm(this)) {
    parentForm->SetActiveControl(this);
    Screen().ActiveForm = parentForm;
  }
  if (OnEnter) OnEnter(this);
  DefaultHandler(message);
}

void TWinControl::WMKillFocus(TMessage& message) {
  if (OnExit) OnExit(this);
  DefaultHandler(message);
}

// The platform's focus follows once the windows exist: a form passes it to its active control.
void TWinControl::SetFocus() {
  if (auto* form = dynamic_cast<TCustomForm*>(this)) {
    Screen().ActiveForm = form;
    TWinControl* active = form->ActiveControl();
    if (active && active->HandleAllocated()) {
      Platform::SetFocusWindow(active->FHandle);
    } else if (FHandle) {
      Platform::SetFocusWindow(FHandle);
    }
    return;
  }
  if (TCustomForm* form = GetParentForm(this)) form->SetActiveControl(this);
  if (FHandle) Platform::SetFocusWindow(FHandle);
}

bool TWinControl::Focused() const {
  if (FHandle) return Platform::FocusWindow() == FHandle;
  if (const auto* form = dynamic_cast<const TCustomForm*>(this)) return Screen().ActiveForm == form;
  const TCustomForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}
