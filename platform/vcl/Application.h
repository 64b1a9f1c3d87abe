#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "platform/vcl/Component.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/CustomForm.h"
#include "platform/vcl/Method.h"

// The application object of this module: the hooks through which the module's windows and hints meet the
// program that hosts it.
class TApplication : public TComponent {
 public:
  using TIdleEvent = TMethod<void(TObject* sender, bool& done)>;
  using TGetHandleEvent = TMethod<void(intptr_t& handle)>;
  using TExceptionEvent = TMethod<void(TObject* sender, const std::exception& error)>;

  TApplication();

  // Raised when the hint text changes.
  TNotifyEvent OnHint;
  // Raised whenever the message loop has nothing to deliver.
  TIdleEvent OnIdle;
  // Answers the question for the main form's window, which popup windows of the module are owned by.
  TGetHandleEvent OnGetMainFormHandle;
  TExceptionEvent OnException;

  // The window that stands for the application (its taskbar entry and the owner of its top-level windows).
  intptr_t Handle = 0;
  bool MainFormOnTaskBar = false;
  // Whether the idle handler itself follows the mouse to find the hint control; a module that polls for
  // hints on its own switches this off.
  bool IdleHintTracking = true;
  bool ShowHint = true;
  int32_t HintPause = 500;
  int32_t HintHidePause = 2500;
  std::u16string Title;

  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& hint);
  // The control whose hint is the application's hint; cleared when it goes.
  TControl* HintControl() const { return FHintControl; }
  void SetHintControl(TControl* control);

  intptr_t MainFormHandle() const;
  TCustomForm* MainForm() const { return FMainForm; }
  // Creates a form owned by the application; the first becomes the main form.
  template <class T>
  T* CreateForm() {
    T* form = NewComponent<T>(this);
    if (!FMainForm) FMainForm = form;
    return form;
  }

  // One idle turn of the message loop (with IdleHintTracking, the hint follows the control under the
  // mouse first); returns whether the handler considers the application done with its idle work.
  bool Idle();
  void ProcessMessages();
  // A key message taken from the queue, just before it is delivered (the class library's message filter):
  // it is offered, with its own parameters, as its reflected message (ReflectedKeyMessage) to the window of
  // the control holding the mouse capture, else to the window of the nearest control from the window the
  // key is for. True when the answer is not 0: the key is used and not delivered. A capture held by a window
  // of no control of this module, or no control's window on the way, leaves the key to the delivery.
  bool ReflectKeyMessage(const Platform::TMessage& message);
  // Reports an exception that reached the application: OnException, else the debug output.
  void HandleException(const std::exception& error);
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void TrackHint();

  std::u16string FHint;
  TControl* FHintControl = nullptr;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
};
