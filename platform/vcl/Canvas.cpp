/*
 * Draws through one current device context, either borrowed by SetHandle or owned after AdoptDC.
 * FDC points to it in both cases, while FOwnedDC is set just for an owned one. Drawing reaches it
 * through DC, which calls CreateHandle when there is none yet.
 */
#include "platform/vcl/Canvas.h"

#include "platform/vcl/SysUtils.h"

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

Platform::TDeviceContext& TCanvas::DC() {
  if (!FDC) CreateHandle();
  // The base CreateHandle makes nothing, so a plain canvas that was given no context ends here.
  if (!FDC) throw EInvalidOperation(u"Canvas does not allow drawing");
  return *FDC;
}

intptr_t TCanvas::Handle() { return DC().Handle(); }

void TCanvas::SetHandle(intptr_t handle) {
  Platform::TDeviceContext* dc = handle ? Platform::TDeviceContext::FromHandle(handle) : nullptr;
  // Must precede the reset: when the handle leads to the owned context already in use, resetting
  // would free it and leave FDC dangling.
  if (dc == FDC) return;
  FOwnedDC.reset();
  FDC = dc;
}

void TCanvas::AdoptDC(std::unique_ptr<Platform::TDeviceContext> dc) {
  FOwnedDC = std::move(dc);
  FDC = FOwnedDC.get();
}

void TCanvas::ReleaseDC() {
  FOwnedDC.reset();
  FDC = nullptr;
}

TFont* TCanvas::Font() {
  if (!FFont) FFont = std::make_unique<TFont>();
  return FFont.get();
}

TPen* TCanvas::Pen() {
  if (!FPen) FPen = std::make_unique<TPen>();
  return FPen.get();
}

TBrush* TCanvas::Brush() {
  if (!FBrush) FBrush = std::make_unique<TBrush>();
  return FBrush.get();
}

void TCanvas::FreeUnusedResources() {
  FFont.reset();
  FPen.reset();
  FBrush.reset();
}

void TCanvas::FillRect(const Platform::TRect& rect) {
  // Returns before DC is called, so a clear brush neither needs nor creates a context.
  if (Brush()->Style == bsClear) return;
  DC().FillSolidRect(rect, ColorToRGB(Brush()->Color));
}

void TCanvas::FrameRect(const Platform::TRect& rect) {
  if (Brush()->Style == bsClear) return;
  DC().FrameSolidRect(rect, ColorToRGB(Brush()->Color));
}

Platform::TRect TCanvas::ClipRect() { return DC().ClipBox(); }
