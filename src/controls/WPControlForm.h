#pragma once

#include "src/controls/MouseWheelRouting.h"
#include "src/controls/ReflectedKeys.h"
#include "src/controls/WPControl.h"

// The top window of an editor, placed directly inside a window it did not make (the host's): a paint
// root that composes all its quick descendants, passes on the keys it leaves unused to the window it
// lives in, and routes the wheel to the control under the pointer.
class TWPControlForm : public TWPControl {
 public:
  explicit TWPControlForm(TComponent* owner);

 protected:
  // After the platform's handling, a key-down or key-up (system ones too) whose key is still there goes
  // to the parent window with its parameters unchanged.
  void WMKeyDown(TMessage& message) override;
  void WMKeyUp(TMessage& message) override;
  // Platform handling, then UseReflectedKey.
  void CNKeyDown(TMessage& message) override;
  void CNKeyUp(TMessage& message) override;
  void WMMouseWheel(TMessage& message) override;

 private:
  void ForwardUnusedKey(const TMessage& message);

  TMouseWheelRouter FWheelRouter;
};
