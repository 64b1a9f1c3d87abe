/*
 * Answers a paint message for a control outside a paint root. Paint runs either straight on the
 * context or into a bitmap that may first receive the parent's picture; a temporary bitmap is then
 * copied to the context. The canvas targets are set just before Paint and taken away after it.
 */
#include <optional>

#include "platform/vcl/WinControl.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickGraphicControl.h"
#include "src/controls/ScratchDIBLease.h"

using Platform::TDeviceContext;
using Platform::TPoint;
using Platform::TRect;

void TQuickGraphicControl::PaintStandalone(TDeviceContext& dc, TDIB* dib) {
  TQuickControlCanvasEx& canvas = *QuickCanvas();
  if (!(FQuickFlags & qfNoFlicker)) {
    canvas.SetHandle(dc.Handle());
    Paint();
    canvas.SetHandle(0);
    return;
  }

  // A container's bitmap comes with its origin at the control; a temporary one covers what the context
  // is to paint of the control.
  const bool temporary = dib == nullptr;
  const TRect r = temporary ? Platform::IntersectRect(dc.ClipBox(), LocalRect(this)) : LocalRect(this);
  if (Platform::IsRectEmpty(r)) return;
  std::optional<TScratchDIBLease> lease;
  if (temporary) dib = lease.emplace(r.Width(), r.Height()).Get();

  TDeviceContext* dibContext = dib->DC();
  if (!dibContext) return;
  TDeviceContext& dibDC = *dibContext;
  const TPoint o = dibDC.WindowOrigin();
  if ((FQuickFlags & qfTransparent) && temporary && Parent()) {
    // In the parent's coordinates: with o at 0, FLeft 100 and r.Left 10, the parent's column 110
    // lands on the bitmap's column 0.
    dibDC.SetWindowOrigin({o.X + r.Left + FLeft, o.Y + r.Top + FTop});
    Parent()->PaintWindow(dibDC);
  }
  dibDC.SetWindowOrigin({o.X + r.Left, o.Y + r.Top});
  dib->MoveOrigin(-r.Left, -r.Top);

  const TRect saved = dib->ClipRect();
  if (dib->IntersectClipRect(r)) {
    canvas.SetDIB(dib);
    if (!(FQuickFlags & qfDIBOnly)) canvas.SetHandle(dibDC.Handle());
    PaintPerClipRect(dc, *dib, saved, (FQuickFlags & qfRegionClip) != 0, temporary, [this] { Paint(); });
    canvas.SetHandle(0);
    canvas.SetDIB(nullptr);
  }
  // Restored before the origin moves back, since the clip was saved with the origin moved.
  dib->SetClipRect(saved);

  if (!temporary) return;
  dibDC.SetWindowOrigin(o);
  dib->MoveOrigin(r.Left, r.Top);
  dib->DrawToDC(dc, r.Left, r.Top, {0, 0, r.Width(), r.Height()});
}
