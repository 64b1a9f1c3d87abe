/*
 * Fills a container window with its colour or a nine-slice wallpaper and draws a frame of its own
 * around the client area. A change of wallpaper or margins ends in a repaint, while a new frame
 * width remakes the window, because the client area is cut out of it in the size calculation.
 * Resizing can carry docked forms along: FDockedClientSize keeps the last client size, and WMSize
 * compares the new one with it before replacing it.
 */
#include "src/controls/WPControl.h"

#include "platform/core/Windows.h"
#include "src/controls/ControlColours.h"
#include "src/controls/CustomWPForm.h"
#include "src/controls/NineSliceTiling.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/WindowFrames.h"

using Platform::TRect;
using Platform::TSize;

namespace {

TSize ClientSizeOf(const TControl& control) {
  const TRect client = control.GetClientRect();
  return {client.Width(), client.Height()};
}

}  // namespace

TWPControl::TWPControl(TComponent* owner) : TExtraQuickCustomControl(owner), FWallPaper(std::make_unique<TDIBmp>()) {
  FWallPaper->OnChange = TNotifyEvent::Of<&TWPControl::WallPaperChanged>(this);
  FControlStyle |= csAcceptsControls | csOpaque;
  SetParentShowHint(false);
  SetShowHint(true);
}

// The bitmap is destroyed after this body has run, so its event is cleared first to keep it from
// calling into a control that is half gone.
TWPControl::~TWPControl() { FWallPaper->OnChange = {}; }

void TWPControl::WallPaperChanged(TObject*) { Invalidate(); }

void TWPControl::SetWallPaper(const TDIBmp* wallPaper) { FWallPaper->Assign(wallPaper); }

void TWPControl::SetBorder(const TRect& border) {
  if (border == FBorder) return;
  FBorder = border;
  Invalidate();
}

void TWPControl::SetWindowBorder(const TRect& border) {
  if (border == FWindowBorder) return;
  FWindowBorder = border;
  RemakeWindowForFrame(*this);
}

bool TWPControl::HasWindowBorder() const {
  return FWindowBorder.Left != 0 || FWindowBorder.Top != 0 || FWindowBorder.Right != 0 || FWindowBorder.Bottom != 0;
}

void TWPControl::Paint() {
  if (OnPaint) return OnPaint(this);
  if (TDIB* dib = QuickCanvas()->DIB()) return PaintWallpaper(*dib, Width(), Height(), FillAlpha());
  Platform::TDeviceContext& dc = Canvas()->DC();
  if (FWallPaper->Empty()) return dc.FillSolidRect(dc.ClipBox(), ColorToRGB(Color()));
  TileNineSlice(*FWallPaper, FBorder, dc, {Width(), Height()});
}

void TWPControl::PaintWallpaper(TDIB& dib, int32_t width, int32_t height, int32_t alpha) {
  if (FWallPaper->Empty()) {
    if (alpha >= 1) dib.FillRect(dib.ClipRect(), ColorToDIB(Color()), alpha);
    return;
  }
  TileNineSlice(*FWallPaper, FBorder, dib, {width, height});
}

void TWPControl::ChangeScale(int32_t m, int32_t d) {
  // The ratio is m over d, so 144 over 96 turns a margin of 4 into 6. Margins are left alone
  // without a wallpaper.
  if (m != d && d != 0 && !FWallPaper->Empty()) {
    FWallPaper->ScaleToDPI(DispMetricsOf(this)->PixelsPerInch(), 0);
    FBorder = ScaleWidths(FBorder, m, d);
  }
  TExtraQuickCustomControl::ChangeScale(m, d);
}

void TWPControl::Dispatch(TMessage& message) {
  switch (message.Id) {
    case Platform::msgNonClientCalcSize:
      return WMNonClientCalcSize(message);
    case Platform::msgMove:
      return WMMove(message);
    default:
      return TExtraQuickCustomControl::Dispatch(message);
  }
}

void TWPControl::WMNonClientCalcSize(TMessage& message) {
  // LParam points at the proposed window rectangle in both forms of this message, since the larger
  // structure begins with it. What is written back becomes the client area.
  TRect& bounds = *reinterpret_cast<TRect*>(message.LParam);
  bounds = ClientInsideFrame(bounds, FWindowBorder);
}

// A nonzero result tells the system that the background is already dealt with.
void TWPControl::WMEraseBackground(TMessage& message) { message.Result = 1; }

void TWPControl::WMPaint(TMessage& message) {
  const bool ownPaintRequest = message.WParam == 0 && message.LParam == 0;
  if (ownPaintRequest && HasWindowBorder() && HandleAllocated() && FindPaintRoot(this) == this) PaintNonClient();
  TExtraQuickCustomControl::WMPaint(message);
}

void TWPControl::PaintNonClient() {
  const auto dc = Platform::TDeviceContext::ForWindow(FHandle, true);
  if (!dc) return;
  const TRect bounds = Platform::WindowBoundsInParent(FHandle);
  const Platform::TPoint offset = Platform::WindowClientOffset(FHandle);
  // The client rectangle starts at 0, 0 and is moved into the window's coordinates: a 200 by 100
  // window with a frame of 3 all round gives 3, 3, 197, 97.
  const TRect client = Platform::OffsetRect(Platform::WindowClientRect(FHandle), offset.X, offset.Y);
  const TSize window{bounds.Width(), bounds.Height()};
  if (FWallPaper->Empty()) return PaintPlainWindowFrame(*dc, window, client, Color());
  PaintWallpaperWindowFrame(*dc, window, client, *FWallPaper, FBorder);
}

void TWPControl::WMMove(TMessage& message) {
  // This goes straight to the base class, as this class's own Dispatch would lead back here.
  TExtraQuickCustomControl::Dispatch(message);
  if (OnMove) OnMove(this);
}

void TWPControl::CreateWnd() {
  TExtraQuickCustomControl::CreateWnd();
  FDockedClientSize = ClientSizeOf(*this);
}

void TWPControl::WMSize(TMessage& message) {
  const TSize client = ClientSizeOf(*this);
  if ((ContainerFlags & cfMoveDockedForms) && client != FDockedClientSize) MoveDockedForms(FDockedClientSize, client);
  // Kept up to date without the flag too, so that setting it later does not replay earlier
  // resizes.
  FDockedClientSize = client;
  TExtraQuickCustomControl::WMSize(message);
}

void TWPControl::MoveDockedForms(TSize from, TSize to) {
  const int32_t dx = to.Width - from.Width, dy = to.Height - from.Height;
  // When the width goes from 200 to 250, a form at 150 to 200 moves to 200 to 250, one at 0 to 200
  // stretches to 0 to 250, and one ending at 199 stays, as the far edge has to match exactly.
  const auto follow = [](int32_t& low, int32_t& high, int32_t farEdge, int32_t delta) {
    if (high != farEdge) return;
    if (low != 0) low += delta;
    high += delta;
  };
  for (int i = 0; i < ControlCount(); ++i) {
    auto* form = dynamic_cast<TCustomWPForm*>(Controls(i));
    if (!form || !form->Visible() || form->Align() != alNone) continue;
    TRect bounds = form->BoundsRect();
    follow(bounds.Left, bounds.Right, from.Width, dx);
    follow(bounds.Top, bounds.Bottom, from.Height, dy);
    form->SetBoundsRect(bounds);
  }
}
