/*
 * Implements the windowless quick control: its flags, hit rectangle, fade, vector font and
 * painting inside a parent's window. Changes of bounds, visibility or z-order discard the parent's
 * paint list, and moves invalidate both the old and the new area. The flags are held in the
 * control and copied to its canvas, so they must change through SetQuickFlags. The hit rectangle
 * is cached, and is recomputed when the size or the hot margins flag changes.
 */
#include "src/controls/QuickGraphicControl.h"

#include <utility>

#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/QuickControls.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/graphics/QuickFont.h"

namespace {

void FadeTick(void* object, TAnimTimer*) {
  // Goes back through TControl because that is the pointer type the destructor removes from the
  // timer.
  static_cast<TQuickGraphicControl*>(static_cast<TControl*>(object))->DisabledFadeTick();
}

}  // namespace

TQuickGraphicControl::TQuickGraphicControl(TComponent* owner) : TControl(owner), FQuickFont(*this) {
  FControlStyle |= csOpaque;
  SetCanvas(std::make_unique<TQuickControlCanvasEx>());
}

TQuickGraphicControl::~TQuickGraphicControl() {
  FQuickFont.Reset();
  SetCanvas(nullptr);
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  // A tick after this point would call into a destroyed control.
  timer->Operations->RemoveObject(timer, static_cast<TControl*>(this));
  // The capture and right-click records are compared by address, so a stale one could match a new
  // control allocated at the same place.
  ForgetQuickControl(this);
}

TQuickControlCanvasEx* TQuickGraphicControl::QuickCanvas() const { return QuickCanvasOf(this); }

void TQuickGraphicControl::SetQuickFlags(TQuickFlags flags) {
  FQuickFlags = flags;
  FControlStyle = StyleForQuickFlags(FControlStyle, flags);
  if (TQuickControlCanvasEx* canvas = QuickCanvas()) canvas->SetQuickFlags(flags);
}

void TQuickGraphicControl::SetSolid(bool value) {
  SetQuickFlags(WithQuickFlag(FQuickFlags, qfSolid, value));
  // Kept opposite to qfSolid: a control that mouse tests pass through also gives up the standard
  // mouse events.
  FControlStyle = value ? FControlStyle & ~csNoStdEvents : FControlStyle | csNoStdEvents;
}

void TQuickGraphicControl::SetHotMargins(bool value) {
  SetQuickFlags(WithQuickFlag(FQuickFlags, qfHotMargins, value));
  UpdateHotRect();
}

void TQuickGraphicControl::UpdateHotRect() {
  FHotRect = {0, 0, FWidth, FHeight};
  if (!(FQuickFlags & qfHotMargins)) return;
  const TMargins& margins = *Margins();
  // Grows outwards in the control's own coordinates: with a width of 100 and margins of 3 left and
  // 5 right it spans -3 to 105.
  FHotRect = {-margins.Left(), -margins.Top(), FWidth + margins.Right(), FHeight + margins.Bottom()};
}

void TQuickGraphicControl::SetQuickFont(const TQuickFont* value) {
  FQuickFont.Ensure().Assign(value);
  Invalidate();
}

void TQuickGraphicControl::SetShowDisabled(bool value) { FFade.Show(*this, value, &FadeTick); }

void TQuickGraphicControl::DisabledFadeTick() { FFade.Tick(*this, &FadeTick); }

void TQuickGraphicControl::SetPaintAlpha(int32_t alpha) {
  if (alpha == FPaintAlpha) return;
  // The new value must be in place before the call, which compares it with the old one.
  const int32_t old = std::exchange(FPaintAlpha, alpha);
  PaintAlphaChanged(*this, old);
}

void TQuickGraphicControl::Loaded() {
  // The base goes first because the font may copy its parent's, which is refused while the control
  // is loading.
  TControl::Loaded();
  FQuickFont.Loaded();
}

void TQuickGraphicControl::InvalidateControl(bool, bool) { InvalidateOutside(this); }

void TQuickGraphicControl::SetZOrderPosition(int position) {
  TControl::SetZOrderPosition(position);
  InvalidateParentPaintList(this);
}

// With hot margins this is larger than the control and starts at negative coordinates, so it is no
// substitute for LocalRect.
TControl::TRect TQuickGraphicControl::GetClientRect() const { return FHotRect; }

void TQuickGraphicControl::RequestAlign() {
  TControl::RequestAlign();
  UpdateHotRect();
}

void TQuickGraphicControl::Invalidate() { InvalidateRect(*this, EverythingRect); }

void TQuickGraphicControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Constraining comes before the comparison, so a request that is cut back to the current size
  // ends without any repaint.
  Constraints()->Constrain(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // Invalidates the area being left, which is only known until the fields change; the second call
  // below covers the new area.
  if (FVisible) InvalidateOutside(this);
  FLeft = left, FTop = top, FWidth = width, FHeight = height;
  UpdateAnchorRules();
  Platform::TWindowPlacement placement{0, 0, BoundsRect(), 0};
  // No window exists to send this message, so the control sends it to itself once the fields hold
  // the new bounds.
  Perform(Platform::msgWindowPositionChanged, 0, reinterpret_cast<int64_t>(&placement));
  RequestAlign();
  if (Parent()) {
    // Done even for a hidden control, unlike the repaint that follows.
    InvalidatePaintList(Parent());
    if (FVisible) InvalidateOutside(this);
  }
  if (!IsLoading()) Resize();
}

// The hot margins are kept at the new scale with the integer steps of the artwork, not rounded afresh.
void TQuickGraphicControl::ChangeScale(int32_t m, int32_t d) {
  FQuickFont.ChangeScale(m, d);
  // Right and bottom are reduced to the overhang beyond the size, and this must happen before the
  // base call changes the width and height.
  const TRect hot{FHotRect.Left, FHotRect.Top, FHotRect.Right - FWidth, FHotRect.Bottom - FHeight};
  TControl::ChangeScale(m, d);
  if (d == 0) return;
  // Replaces whatever the base call's resizing left here. Division truncates towards zero: at 120
  // / 96 a left margin of 3 stays 3 and a right margin of 5 becomes 6.
  FHotRect = {m * hot.Left / d, m * hot.Top / d, FWidth + m * hot.Right / d, FHeight + m * hot.Bottom / d};
}

void TQuickGraphicControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // On a csTouch control, a right press the platform made from touch or pen is not recorded, so it
  // does not by itself let CMContextPopup through.
  if (button == mbRight && !((FControlStyle & csTouch) && IsTouchSynthesisedMouseMessage())) {
    SetRightClickTarget(this);
  }
  TControl::MouseDown(button, shift, x, y);
}

void TQuickGraphicControl::CMContextPopup(TMessage& message) {
  if (RightClickTarget() == this) return TControl::CMContextPopup(message);
  // Reports the request as handled, so no menu opens when the last recorded right press hit
  // another control.
  message.Result = 1;
}

void TQuickGraphicControl::CMHitTest(TMessage& message) { message.Result = (FQuickFlags & qfSolid) ? 1 : 0; }

void TQuickGraphicControl::WMWindowPosChanged(TMessage& message) {
  TControl::WMWindowPosChanged(message);
  UpdateHotRect();
}

void TQuickGraphicControl::CMParentFontChanged(TMessage& message) {
  // The base goes first, so the platform font has been dealt with before the vector font is
  // copied.
  TControl::CMParentFontChanged(message);
  FQuickFont.ParentFontChanged();
}

void TQuickGraphicControl::CMParentTabletOptionsChanged(TMessage& message) {
  TControl::CMParentTabletOptionsChanged(message);
  FollowParentTabletOptions(*this);
}

void TQuickGraphicControl::CMVisibleChanged(TMessage& message) {
  TControl::CMVisibleChanged(message);
  InvalidateParentPaintList(this);
}

void TQuickGraphicControl::WMPaint(TMessage& message) {
  auto* dc = Platform::TDeviceContext::FromHandle(message.WParam);
  // Without a context there is nothing to draw on, and a control being destroyed may already have
  // lost its font and canvas.
  if (!dc || IsDestroying()) return;
  PaintStandalone(*dc, reinterpret_cast<TDIB*>(message.LParam));
}
