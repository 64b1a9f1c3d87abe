#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Monitors.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : uint32_t { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2, biHelp = 1u << 3 };
using TBorderIcons = uint32_t;

// A top-level window designed as a whole: made from its form resource (named after its class) when it is
// created, then told so through OnCreate. Forms are hidden until shown.
class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  // Whether the form scales itself from its design density to the screen's when it is made.
  bool Scaled = true;
  // The density the form was designed at.
  int32_t PixelsPerInch;
  bool OldCreateOrder = false;
  bool ScreenSnap = false;
  int32_t SnapBuffer = 10;
  bool KeyPreview = false;
  int32_t TextHeight = 13;

  TWinControl* ActiveControl() const { return FActiveControl; }
  // EInvalidOperation for a control that is not on this form.
  void SetActiveControl(TWinControl* control);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  void ChangeScale(int32_t m, int32_t d) override;

 protected:
  bool CanBeTopLevel() const override { return true; }
  void CreateParams(TCreateParams& params) override;
  void UpdateShowing() override;
  void CMVisibleChanged(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void DoCreate();
  virtual void DoDestroy();

 private:
  TFormBorderStyle FBorderStyle = bsSizeable;
  TWinControl* FActiveControl = nullptr;
};

// The form a control is on, through its parents; nullptr when there is none.
TCustomForm* GetParentForm(const TControl* control);

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};

// A non-visual container designed as a whole, made from its form resource like a form.
class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  bool OldCreateOrder = false;
  // The designer's size of the module's box; kept as streamed.
  int32_t DesignWidth = 0;
  int32_t DesignHeight = 0;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
};

// A display as the platform reports it; Handle asks the platform more about it (its densities).
struct TMonitor {
  Platform::TMonitorHandle Handle = 0;
  int MonitorNum = 0;
  TRect BoundsRect;
  TRect WorkareaRect;
  // The density the user chose for the monitor, or the screen's when monitors cannot be asked.
  int32_t PixelsPerInch = 96;
  bool Primary = true;
};

// The screen: its size and density, the monitors, the cursor table, and the forms and data modules of
// the module.
class TScreen : public TComponent {
 public:
  TScreen();

  int32_t PixelsPerInch() const;
  // The screen's size in pixels.
  int32_t Width() const;
  int32_t Height() const;
  // The rectangle holding every monitor.
  TRect DesktopRect() const;
  int32_t DesktopWidth() const { return DesktopRect().Width(); }
  int32_t DesktopHeight() const { return DesktopRect().Height(); }
  // The primary monitor's work area.
  TRect WorkAreaRect() const;
  int MonitorCount() const { return static_cast<int>(Monitors().size()); }
  // The platform's monitors in its order, the primary one first; one covering the screen when the
  // platform is not started.
  std::vector<TMonitor> Monitors() const;
  // The monitor holding the point, else the nearest one.
  TMonitor MonitorFromPoint(TPoint point) const;

  // The cursor handles by cursor number; unknown numbers give the default cursor's.
  intptr_t Cursors(TCursor cursor) const;
  void SetCursors(TCursor cursor, intptr_t handle);
  // The platform's shape for a cursor number: the standard shapes for their numbers, the handle in the
  // table otherwise; crNone is no shape, unknown numbers the arrow.
  Platform::TCursorHandle CursorShape(TCursor cursor) const;
  // The cursor shown over the whole module (crDefault: each control's own).
  TCursor Cursor = crDefault;

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const { return FForms.at(index); }
  int DataModuleCount() const { return static_cast<int>(FDataModules.size()); }
  TDataModule* DataModules(int index) const { return FDataModules.at(index); }
  TCustomForm* ActiveForm = nullptr;

 private:
  friend class TCustomForm;
  friend class TDataModule;
  std::map<TCursor, intptr_t> FCursors;
  std::vector<TCustomForm*> FForms;
  std::vector<TDataModule*> FDataModules;
};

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

// The module's application and screen objects; they exist from the start-up of this unit to its
// finalisation.
TApplication& Application();
TScreen& Screen();

namespace Forms {
void Initialization();
void Finalization();
}  // namespace Forms
