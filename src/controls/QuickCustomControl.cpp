/*
 * Gives a windowed control a quick canvas and a disabled fade, and hands its paint message to the
 * root paint routine. PaintWindow runs Paint with the context's handle attached to the canvas for
 * just that call.
 */
#include "src/controls/QuickCustomControl.h"

#include "src/controls/QuickControls.h"
#include "src/graphics/FontCacheLibrary.h"

namespace {

void FadeTick(void* object, TAnimTimer*) {
  // The object arrives as an untyped pointer, so it must first become the TControl pointer that
  // the destructor also passes to the timer; a direct cast to the derived class could miss a base
  // offset.
  static_cast<TQuickCustomControl*>(static_cast<TControl*>(object))->DisabledFadeTick();
}

}  // namespace

TQuickCustomControl::TQuickCustomControl(TComponent* owner) : TQuickWinControl(owner) {
  SetCanvas(std::make_unique<TQuickControlCanvasEx>());
}

TQuickCustomControl::~TQuickCustomControl() {
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  timer->Operations->RemoveObject(timer, static_cast<TControl*>(this));
  SetCanvas(nullptr);
}

TQuickControlCanvasEx* TQuickCustomControl::QuickCanvas() const { return QuickCanvasOf(this); }

void TQuickCustomControl::SetQuickFlags(TQuickFlags flags) {
  TQuickWinControl::SetQuickFlags(flags);
  if (TQuickControlCanvasEx* canvas = QuickCanvas()) canvas->SetQuickFlags(flags);
}

void TQuickCustomControl::SetShowDisabled(bool value) { FFade.Show(*this, value, &FadeTick); }

void TQuickCustomControl::DisabledFadeTick() { FFade.Tick(*this, &FadeTick); }

void TQuickCustomControl::PaintWindow(Platform::TDeviceContext& dc) {
  if (QuickFlags() & qfNoPaint) return;
  TQuickControlCanvasEx& canvas = *QuickCanvas();
  canvas.SetHandle(dc.Handle());
  Paint();
  canvas.SetHandle(0);
}

void TQuickCustomControl::WMPaint(TMessage& message) {
  PaintRootWindow(*this, Platform::TDeviceContext::FromHandle(message.WParam), reinterpret_cast<TDIB*>(message.LParam));
}
