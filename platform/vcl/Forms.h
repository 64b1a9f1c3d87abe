#pragma once

#include <cstdint>
#include <string>

#include "platform/vcl/Classes.h"

// The application object of this module: the hooks through which the module's windows and hints meet the
// program that hosts it.
class TApplication : public TObject {
 public:
  using TIdleEvent = TMethod<void(TObject* sender, bool& done)>;
  using TGetHandleEvent = TMethod<void(intptr_t& handle)>;

  // Raised when the hint text changes.
  TNotifyEvent OnHint;
  // Raised whenever the message loop has nothing to deliver.
  TIdleEvent OnIdle;
  // Answers the question for the main form's window, which popup windows of the module are owned by.
  TGetHandleEvent OnGetMainFormHandle;

  // The window that stands for the application (its taskbar entry and the owner of its top-level windows).
  intptr_t Handle = 0;
  bool MainFormOnTaskBar = false;
  // Whether the idle handler itself follows the mouse to find the hint control; a module that polls for
  // hints on its own switches this off.
  bool IdleHintTracking = true;

  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& hint);

  intptr_t MainFormHandle() const;

  // One idle turn of the message loop; returns whether the handler considers the application done with
  // its idle work.
  bool Idle();

 private:
  std::u16string FHint;
};

// The module's application object; it exists from the start-up of this unit to its finalisation.
TApplication& Application();

namespace Forms {
void Initialization();
void Finalization();
}  // namespace Forms
