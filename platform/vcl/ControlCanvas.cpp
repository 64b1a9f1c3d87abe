/*
 * Makes a control's drawing context on demand: a windowed control uses its own window, another
 * control its parent's window, with the origin and clip moved to the control's bounds.
 */
#include "platform/vcl/ControlCanvas.h"

#include "platform/vcl/WinControl.h"

void TControlCanvas::SetControl(TControl* control) {
  if (control == FControl) return;
  // The context made for the previous control must go before the canvas changes hands.
  ReleaseDC();
  FControl = control;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (TWinControl* windowed = FControl->AsWinControl()) {
    if (windowed->HandleAllocated()) AdoptDC(Platform::TDeviceContext::ForWindow(windowed->Handle()));
    return;
  }
  TWinControl* parent = FControl->Parent();
  if (!parent || !parent->HandleAllocated()) return;
  auto dc = Platform::TDeviceContext::ForWindow(parent->Handle());
  if (!dc) return;
  dc->SetWindowOrigin({-FControl->Left(), -FControl->Top()});
  dc->IntersectClipRect({0, 0, FControl->Width(), FControl->Height()});
  AdoptDC(std::move(dc));
}
