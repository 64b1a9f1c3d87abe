/*
 * Lends the paint context to the canvas while Paint runs, then detaches it again.
 */
#include "platform/vcl/CustomControl.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(Platform::TDeviceContext& dc) {
  FCanvas->Lock();
  FCanvas->SetHandle(dc.Handle());
  Paint();
  FCanvas->SetHandle(0);
  FCanvas->Unlock();
}
