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

// A key the form takes for dialog navigation is used before the control sees it; the form with
// KeyPreview sees the others first.
void TWinControl::CNKeyDown(TMessage& message) {
  auto key = static_cast<uint16_t>(message.WParam);
  const auto shift = static_cast<TShiftState>(message.LParam);
  auto* form = dynamic_cast<TCustomForm*>(this);
  if (!form) form = GetParentForm(this);
  if (IsDialogKey(key) && Perform(cmWantSpecialKey, key, message.LParam) == 0 && form &&
      form->Perform(cmDialogKey, key, message.LParam) != 0) {
    message.Result = 1;
    return;
  }
  if (TCustomForm* previewing = PreviewingForm(this)) previewing->KeyDown(key, shift);
  if (key != 0) KeyDown(key, shift);
  message.Result = key == 0 ? 1 : 0;
}

void TWinControl::CNKeyUp(TMessage& message) {
  auto key = static_cast<uint16_t>(message.WParam);
  const auto shift = static_cast<TShiftState>(message.LParam);
  if (TCustomForm* previewing = PreviewingForm(this)) previewing->KeyUp(key, shift);
  if (key != 0) KeyUp(key, shift);
  message.Result = key == 0 ? 1 : 0;
}

void TWinControl::CNChar(TMessage& message) {
  auto key = static_cast<char16_t>(message.WParam);
  if (TCustomForm* previewing = PreviewingForm(this)) previewing->KeyPress(key);
  if (key != 0) KeyPress(key);
  message.Result = key == 0 ? 1 : 0;
}

void TWinControl::CMDialogKey(TMessage&) {}

// Keys the class library has no code for go straight to the platform.
void TWinControl::ReflectKey(TMessage& message, uint32_t reflected, int64_t code) {
  if (code != 0 && Perform(reflected, code, KeyShiftState(message)) != 0) {
    message.WParam = 0;
    return;
  }
  DefaultHandler(message);
}

void TWinControl::WMKeyDown(TMessage& message) {
  const bool system = message.Id == Platform::msgSystemKeyDown;
  ReflectKey(message, system ? cnSysKeyDown : cnKeyDown, KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam)));
}

void TWinControl::WMKeyUp(TMessage& message) {
  const bool system = message.Id == Platform::msgSystemKeyUp;
  ReflectKey(message, system ? cnSysKeyUp : cnKeyUp, KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam)));
}

void TWinControl::WMChar(TMessage& message) {
  ReflectKey(message, message.Id == Platform::msgSystemChar ? cnSysChar : cnChar, message.WParam);
}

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
