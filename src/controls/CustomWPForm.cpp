/*
 * Runs a form that paints its quick controls as one root: the paint message goes to the root paint
 * routine, and PaintWindow lends the canvas a device context while Paint runs. New constraints and
 * PullBack both go through SetBounds, which holds the size to the client limits plus the frame.
 * The stored flags and border also shape the window itself, so their setters refresh it, and a
 * window created later takes its style from the stored flags. Wheel turns climb from the control
 * under the pointer towards the form.
 */
#include "src/controls/CustomWPForm.h"

#include <algorithm>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Forms.h"
#include "src/controls/MouseWheelRouting.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/TouchTools.h"
#include "src/controls/WindowFrames.h"

using Platform::TRect;
using Platform::TSize;

namespace {

// The root's list is not consulted and the form does not align while it is rescaled.
class TRescaleLock {
 public:
  // Held for one scope, so the lock is released on every way out; copying is barred because a copy
  // would release it twice.
  explicit TRescaleLock(TWinControl& form) : FForm(form) { LockPaintList(&FForm); }
  ~TRescaleLock() { UnlockPaintList(&FForm); }
  TRescaleLock(const TRescaleLock&) = delete;
  TRescaleLock& operator=(const TRescaleLock&) = delete;

 private:
  TWinControl& FForm;
};

// The upper limit is applied last and wins when the two cross, a case in which std::clamp would be
// undefined.
int32_t Limited(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }

}  // namespace

TCustomWPForm::TCustomWPForm(TComponent* owner) : TCustomForm(owner) {
  SetCanvas(std::make_unique<TQuickControlCanvasEx>());
  SetPaintRoot(this, true);
  Touch()->InteractiveGestures = 0x10;
  Touch()->InteractiveGestureOptions = 0x10;
  SnapBuffer = 8;
}

TQuickControlCanvasEx* TCustomWPForm::QuickCanvas() const { return QuickCanvasOf(this); }

void TCustomWPForm::SetQuickFlags(TQuickFlags flags) {
  // Stored first, because UpdateRootWindowStyle reads the form's own copy and not the canvas's.
  FQuickFlags = flags;
  if (TQuickControlCanvasEx* canvas = QuickCanvas()) canvas->SetQuickFlags(flags);
  UpdateRootWindowStyle();
}

// A root paints over its child windows, so it does not clip them.
void TCustomWPForm::UpdateRootWindowStyle() {
  // Flags set before the window exists are not lost: CreateWnd calls this again once there is a
  // handle.
  if (!HandleAllocated()) return;
  const uint32_t style = Platform::WindowStyle(FHandle);
  const uint32_t wanted =
      (FQuickFlags & qfPaintRoot) ? style & ~uint32_t{Platform::wsClipChildren} : style | Platform::wsClipChildren;
  if (wanted != style) Platform::SetWindowStyle(FHandle, wanted);
}

void TCustomWPForm::CreateWnd() {
  TCustomForm::CreateWnd();
  UpdateRootWindowStyle();
}

void TCustomWPForm::SetWindowBorder(const TRect& border) {
  if (border == FWindowBorder) return;
  FWindowBorder = border;
  RemakeWindowForFrame(*this);
}

void TCustomWPForm::SetSizeConstraints(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
  FMinClientSize = {minWidth, minHeight};
  FMaxClientSize = {maxWidth, maxHeight};
  // Sending the present bounds through SetBounds applies the new limits at once: without a frame,
  // a width of 300 under a minimum of 400 becomes 400.
  SetBounds(Left(), Top(), Width(), Height());
}

TSize TCustomWPForm::FrameSize() const {
  if (!WindowBorderOn) return {};
  return {FWindowBorder.Left + FWindowBorder.Right, FWindowBorder.Top + FWindowBorder.Bottom};
}

// The limits speak of the client area but the size is the whole window's, so the frame is added to
// both limits. With borders of 4 left and right and a minimum width of 100, a width of 50 becomes
// 108.
void TCustomWPForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const TSize frame = FrameSize();
  width = Limited(width, FMinClientSize.Width + frame.Width, FMaxClientSize.Width + frame.Width);
  height = Limited(height, FMinClientSize.Height + frame.Height, FMaxClientSize.Height + frame.Height);
  TCustomForm::SetBounds(left, top, width, height);
}

// The limits scale first, so that the scaled size is measured against them.
void TCustomWPForm::ChangeScale(int32_t m, int32_t d) {
  if (m == d || d == 0) return;
  DisableAlign();
  FMinClientSize = {ScaleWidth(FMinClientSize.Width, m, d), ScaleWidth(FMinClientSize.Height, m, d)};
  FMaxClientSize = {ScaleWidth(FMaxClientSize.Width, m, d), ScaleWidth(FMaxClientSize.Height, m, d)};
  SetWindowBorder(ScaleWidths(FWindowBorder, m, d));
  SnapBuffer = ScaleWidth(SnapBuffer, m, d);
  TCustomForm::ChangeScale(m, d);
  EnableAlign();
}

// The metrics object marks a form as done: a second call finds the main one in place and returns,
// so the form is not scaled twice. At 144 pixels per inch the first call scales by 144/96, one and
// a half times.
void TCustomWPForm::ScaleToMainMetrics() {
  TDispMetrics* main = MainMetrics();
  if (DispMetricsOf(this) == main) return;
  SetDispMetrics(this, main);
  if (main->PixelsPerInch() == 96) return;
  const TRescaleLock lock(*this);
  ScaleBy(main->PixelsPerInch(), 96);
}

void TCustomWPForm::PaintWindow(Platform::TDeviceContext& dc) {
  if (FQuickFlags & qfNoPaint) return;
  TQuickControlCanvasEx& canvas = *QuickCanvas();
  // The canvas has the handle only while Paint runs; it is taken back afterwards because the
  // context belongs to the caller.
  canvas.SetHandle(dc.Handle());
  Paint();
  canvas.SetHandle(0);
}

void TCustomWPForm::Dispatch(TMessage& message) {
  switch (message.Id) {
    case Platform::msgNonClientCalcSize:
      return WMNonClientCalcSize(message);
    case Platform::msgMove:
      // The base handles the move before PullBack reads the position.
      TCustomForm::Dispatch(message);
      return PullBack();
    default:
      return TCustomForm::Dispatch(message);
  }
}

void TCustomWPForm::WMPaint(TMessage& message) {
  PaintRootWindow(*this, Platform::TDeviceContext::FromHandle(message.WParam), reinterpret_cast<TDIB*>(message.LParam));
}

void TCustomWPForm::WMEraseBackground(TMessage& message) { message.Result = 1; }

void TCustomWPForm::WMSetCursor(TMessage& message) {
  const auto hitCode = static_cast<int32_t>(static_cast<uint32_t>(message.LParam));
  if (hitCode != Platform::htError) return TCustomForm::WMSetCursor(message);
  Platform::SetCursorShape(Platform::scArrow);
  message.Result = 1;
}

// The platform's handling would offer the turn to the control under the pointer once more; a control that
// was offered it and left it passes it up to its parents instead, as that handling would next.
void TCustomWPForm::WMMouseWheel(TMessage& message) {
  if (message.Result != 0) return;
  if (!(FormFlags & wfWheelUnderCapture) && Platform::MouseCaptureWindow() != 0) {
    message.Result = 1;
    return;
  }
  const TWheelNotification wheel = ReadWheelNotification(message);
  TControl* target = WheelTargetUnderPointer(*this, wheel);
  if (!target) return TCustomForm::WMMouseWheel(message);
  // The form is the last one asked, even when it has a parent itself. For a target inside a panel
  // the order is target, panel, form, and the first non-zero result ends it.
  for (TControl* control = target; control && message.Result == 0;
       control = control == this ? nullptr : control->Parent())
    message.Result = OfferWheel(*control, wheel);
}

void TCustomWPForm::WMTouch(TMessage& message) {
  PassToTouchEngine(this, message);
  TCustomForm::WMTouch(message);
}

void TCustomWPForm::WMNonClientCalcSize(TMessage& message) {
  if (!WindowBorderOn || (FControlState & csDocking)) return;
  // The rectangle behind LParam is changed in place: it comes in as the window's bounds and goes
  // out as the client area.
  TRect& bounds = *reinterpret_cast<TRect*>(message.LParam);
  bounds = ClientInsideFrame(bounds, FWindowBorder);
}

void TCustomWPForm::PullBack() {
  TRect area = Screen().DesktopRect();
  if (Parent()) {
    area = Parent()->ClientRect();
  } else if (ParentWindow()) {
    area = Platform::WindowClientRect(ParentWindow());
  }
  const int32_t keptWidth = std::min(32, Width()), keptHeight = std::min(16, Height());
  // For a form 200 wide in an area from 0 to 1000, Left may run from -168 to 968, so a form
  // dropped at -190 moves to -168 and shows its last 32 pixels.
  const int32_t left = Limited(Left(), area.Left + keptWidth - Width(), area.Right - keptWidth);
  const int32_t top = Limited(Top(), area.Top + keptHeight - Height(), area.Bottom - keptHeight);
  // The move message this causes finds the form in place already, so the pulling back does not go
  // on.
  if (left != Left() || top != Top()) SetBounds(left, top, Width(), Height());
}
