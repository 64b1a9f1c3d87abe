#include "platform/vcl/Forms.h"

#include <algorithm>
#include <cassert>

#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/FormResources.h"
#include "platform/vcl/UnitLifetime.h"

namespace {

TUnitLifetime UnitLifetime;
// Owned by the unit from start-up to finalisation. Plain pointers, so that no static destructor runs at
// unload before (or after) the finalisation that frees them.
TApplication* TheApplication = nullptr;
TScreen* TheScreen = nullptr;

void ApplicationIdle(void* application) { static_cast<TApplication*>(application)->Idle(); }

constexpr int32_t DefaultPixelsPerInch = 96;

}  // namespace

// TApplication

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::SetHint(const std::u16string& hint) {
  if (hint == FHint) return;
  FHint = hint;
  if (OnHint) OnHint(this);
}

void TApplication::SetHintControl(TControl* control) {
  if (control == FHintControl) return;
  if (FHintControl) FHintControl->RemoveFreeNotification(this);
  FHintControl = control;
  if (control) control->FreeNotification(this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove) {
    if (component == FHintControl) FHintControl = nullptr;
    if (component == FMainForm) FMainForm = nullptr;
  }
  TComponent::Notification(component, operation);
}

intptr_t TApplication::MainFormHandle() const {
  intptr_t handle = 0;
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
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  return done;
}

void TApplication::ProcessMessages() { Platform::ProcessMessages(); }

void TApplication::HandleException(const std::exception& error) {
  if (OnException) return OnException(this, error);
  if (dynamic_cast<const EAbort*>(&error)) return;
  Platform::OutputDebugText(UTF8ToString(error.what()));
}

TApplication& Application() {
  assert(TheApplication && "the application object lives between the unit's start-up and finalisation");
  return *TheApplication;
}

TScreen& Screen() {
  assert(TheScreen && "the screen object lives between the unit's start-up and finalisation");
  return *TheScreen;
}

// TScreen

TScreen::TScreen() : TComponent(nullptr) {}

int32_t TScreen::PixelsPerInch() const {
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenPixelsPerInch() : DefaultPixelsPerInch;
}

int32_t TScreen::Width() const {
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenSize().Width : 0;
}

int32_t TScreen::Height() const {
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenSize().Height : 0;
}

TRect TScreen::DesktopRect() const {
  TRect desktop;
  for (const TMonitor& monitor : Monitors()) desktop = Platform::UnionRect(desktop, monitor.BoundsRect);
  return desktop;
}

TRect TScreen::WorkAreaRect() const { return Monitors().front().WorkareaRect; }

std::vector<TMonitor> TScreen::Monitors() const {
  std::vector<TMonitor> monitors;
  for (int32_t index = 0; index < Platform::MonitorCount(); ++index) {
    TMonitor monitor;
    monitor.Handle = Platform::MonitorAt(index);
    monitor.MonitorNum = index;
    monitor.BoundsRect = Platform::MonitorBounds(monitor.Handle);
    monitor.WorkareaRect = Platform::MonitorWorkArea(monitor.Handle);
    uint32_t x = 0, y = 0;
    const bool measured = Platform::MonitorDensity(monitor.Handle, Platform::dkEffective, x, y);
    monitor.PixelsPerInch = measured ? static_cast<int32_t>(x) : PixelsPerInch();
    monitor.Primary = index == 0;
    monitors.push_back(monitor);
  }
  if (monitors.empty()) {
    TMonitor screen;
    screen.BoundsRect = screen.WorkareaRect = {0, 0, Width(), Height()};
    screen.PixelsPerInch = PixelsPerInch();
    monitors.push_back(screen);
  }
  return monitors;
}

TMonitor TScreen::MonitorFromPoint(TPoint point) const {
  const std::vector<TMonitor> monitors = Monitors();
  const Platform::TMonitorHandle nearest = Platform::MonitorFromPoint(point, true);
  for (const TMonitor& monitor : monitors) {
    if (monitor.Handle == nearest) return monitor;
  }
  return monitors.front();
}

intptr_t TScreen::Cursors(TCursor cursor) const {
  const auto it = FCursors.find(cursor);
  if (it != FCursors.end()) return it->second;
  // The standard shapes stand for themselves: their number is their handle.
  return cursor < 0 && cursor >= crSizeAll ? cursor : crDefault;
}

Platform::TCursorHandle TScreen::CursorShape(TCursor cursor) const {
  const intptr_t handle = Cursors(cursor);
  switch (handle) {
    case crNone:
      return 0;
    case crCross:
      return Platform::scCross;
    case crIBeam:
      return Platform::scIBeam;
    case crSizeNESW:
      return Platform::scSizeNortheastSouthwest;
    case crSizeNS:
      return Platform::scSizeNorthSouth;
    case crSizeNWSE:
      return Platform::scSizeNorthwestSoutheast;
    case crSizeWE:
      return Platform::scSizeWestEast;
    case crUpArrow:
      return Platform::scUpArrow;
    case crHourGlass:
      return Platform::scWait;
    case crNo:
      return Platform::scNo;
    case crHandPoint:
      return Platform::scHand;
    case crSizeAll:
      return Platform::scSizeAll;
    default:
      // The arrow, the default and numbers the table does not know; handles of its own are above them.
      return handle > 0 ? handle : Platform::scArrow;
  }
}

void TScreen::SetCursors(TCursor cursor, intptr_t handle) {
  if (handle == 0) {
    FCursors.erase(cursor);
  } else {
    FCursors[cursor] = handle;
  }
}

// TCustomForm

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), PixelsPerInch(Screen().PixelsPerInch()) {
  FControlStyle =
      csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csPannable | csGestures;
  FVisible = false;
  SetColor(clBtnFace);
  FWidth = 320;
  FHeight = 240;
  Screen().FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  if (!TheScreen) return;
  std::erase(TheScreen->FForms, this);
  if (TheScreen->ActiveForm == this) TheScreen->ActiveForm = nullptr;
}

void TCustomForm::AfterConstruction() {
  SetLoading(true);
  const bool read = ReadComponentResource(*this, ClassName());
  SetLoading(false);
  if (read && Scaled && PixelsPerInch != Screen().PixelsPerInch()) {
    const int32_t designed = PixelsPerInch;
    PixelsPerInch = Screen().PixelsPerInch();
    ScaleBy(PixelsPerInch, designed);
  }
  if (!OldCreateOrder) DoCreate();
}

void TCustomForm::BeforeDestruction() {
  if (DestructionStarted()) return;
  DoDestroy();
  TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  if (HandleAllocated()) Invalidate();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  if (control && !ContainsControl(control)) throw EInvalidOperation(u"Invalid control: it is not on this form");
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = control;
  if (control) control->FreeNotification(this);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == FActiveControl) FActiveControl = nullptr;
  TWinControl::Notification(component, operation);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (!Parent() && !ParentWindow()) params.WndParent = 0;
}

void TCustomForm::UpdateShowing() {
  if (FVisible && !HandleAllocated() && !Parent() && !ParentWindow()) HandleNeeded();
  TWinControl::UpdateShowing();
}

void TCustomForm::CMVisibleChanged(TMessage& message) {
  TWinControl::CMVisibleChanged(message);
  if (FVisible && OnShow) OnShow(this);
  if (!FVisible && OnHide) OnHide(this);
}

// A form keeps its place on the screen: only its size and its contents scale.
void TCustomForm::ChangeScale(int32_t m, int32_t d) {
  if (m == d || d == 0) return;
  const int32_t left = FLeft, top = FTop, width = FWidth, height = FHeight;
  DisableAlign();
  TWinControl::ChangeScale(m, d);
  SetBounds(left, top, MulDiv(width, m, d), MulDiv(height, m, d));
  EnableAlign();
}

TCustomForm* GetParentForm(const TControl* control) {
  for (TControl* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent()) {
    if (auto* form = dynamic_cast<TCustomForm*>(parent)) return form;
  }
  return nullptr;
}

// TDataModule

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) { Screen().FDataModules.push_back(this); }

TDataModule::~TDataModule() {
  if (TheScreen) std::erase(TheScreen->FDataModules, this);
}

void TDataModule::AfterConstruction() {
  SetLoading(true);
  ReadComponentResource(*this, ClassName());
  SetLoading(false);
  if (!OldCreateOrder) DoCreate();
}

void TDataModule::BeforeDestruction() {
  if (DestructionStarted()) return;
  DoDestroy();
  TComponent::BeforeDestruction();
}

void TDataModule::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TDataModule::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

namespace Forms {

void Initialization() {
  if (!UnitLifetime.Enter()) return;
  TheApplication = new TApplication;
  TheScreen = new TScreen;
  Platform::AddIdleHandler(&ApplicationIdle, TheApplication);
}

void Finalization() {
  if (!UnitLifetime.Leave()) return;
  Platform::RemoveIdleHandler(&ApplicationIdle, TheApplication);
  TComponentDeleter()(TheApplication);
  TheApplication = nullptr;
  TComponentDeleter()(TheScreen);
  TheScreen = nullptr;
}

}  // namespace Forms
