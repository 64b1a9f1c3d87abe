#pragma once

#include "src/controls/CustomWPForm.h"
#include "src/controls/MouseWheelRouting.h"

// The form plug-in editors derive from, made to live inside a window of another program: no border, no
// scaling by the platform, a fixed design density, keys handed to the controls that can use them and the
// wheel routed as an editor window routes it. It stays where it is put.
class TPluginSupportForm : public TCustomWPForm {
 public:
  explicit TPluginSupportForm(TComponent* owner);

  // The client area in the form's colour, into the canvas's bitmap (nothing without one).
  void Paint() override;
  // Embedded with no active control, the form hands the focus to the window it lives in.
  void SetFocus() override;

 protected:
  // A reflected key goes first to the window with the focus when that is another control's; its answer,
  // when not 0, is the result. Otherwise the form's own handling.
  void WndProc(TMessage& message) override;
  void PullBack() override {}
  // Offered to every child control instead of the form's own navigation.
  void CMDialogKey(TMessage& message) override;
  // Platform handling, then UseReflectedKey.
  void CNKeyDown(TMessage& message) override;
  void CNKeyUp(TMessage& message) override;
  // Both wheel messages are routed as by an editor window (TMouseWheelRouter).
  void CMMouseWheel(TMessage& message) override;
  void WMMouseWheel(TMessage& message) override;

 private:
  bool PassedToFocusedControl(TMessage& message);

  TMouseWheelRouter FWheelRouter;
};
