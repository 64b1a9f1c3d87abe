/*
 * Windowed base of the quick controls: it keeps the window's style, the root's paint list and the
 * pending repaints in step with changes to the control. Whatever alters position, stacking,
 * visibility or the set of children marks the list stale, and the list is rebuilt when it is next
 * used. Repaints are asked for at the root, since a composed control's own window does not paint
 * itself. Flags may be set before the window exists; CreateWnd applies them to the window
 * afterwards.
 */
#include "src/controls/QuickWinControl.h"

#include <algorithm>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/Monitors.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/CustomForm.h"
#include "src/controls/QuickControls.h"
#include "src/controls/TouchTools.h"
#include "src/graphics/QuickFont.h"

using Platform::TRect;

TQuickWinControl::TQuickWinControl(TComponent* owner) : TWinControl(owner), FQuickFont(*this) {
  FControlStyle |= csOpaque;
}

TQuickWinControl::~TQuickWinControl() {
  // Both calls run while the TWinControl part is still alive, since base destructors follow this
  // body.
  FQuickFont.Reset();
  ForgetQuickControl(this);
}

void TQuickWinControl::SetQuickFlags(TQuickFlags flags) {
  // No list is marked stale here; SetPaintRoot does that around its change of the flags.
  FQuickFlags = flags;
  FControlStyle = StyleForQuickFlags(FControlStyle, flags);
  UpdateWindowStyle();
}

void TQuickWinControl::UpdateWindowStyle() {
  if (!HandleAllocated()) return;
  const uint32_t style = Platform::WindowStyle(FHandle);
  // A root must be able to draw over the area of its child windows, which wsClipChildren would cut
  // out of its context. Other controls keep the style and leave their child windows alone.
  const uint32_t wanted =
      (FQuickFlags & qfPaintRoot) ? style & ~uint32_t{Platform::wsClipChildren} : style | Platform::wsClipChildren;
  if (wanted != style) Platform::SetWindowStyle(FHandle, wanted);
  const Platform::TSize version = Platform::SystemVersion();
  // Major and minor version arrive as Width and Height: 6.1 fails the test, 6.2 and 10.0 pass.
  const bool touchCapable = version.Width > 6 || (version.Width == 6 && version.Height >= 2);
  if (((FControlStyle & csAcceptsControls) || (FQuickFlags & qfTouchTarget)) && touchCapable) {
    Platform::RegisterTouchHitTesting(FHandle, true);
  }
}

void TQuickWinControl::SetQuickFont(const TQuickFont* value) {
  FQuickFont.Ensure().Assign(value);
  Invalidate();
}

void TQuickWinControl::SetPaintAlpha(int32_t alpha) {
  if (alpha == FPaintAlpha) return;
  // The new value is stored before the notification, which gets the old one to compare with.
  const int32_t old = std::exchange(FPaintAlpha, alpha);
  PaintAlphaChanged(*this, old);
}

void TQuickWinControl::Loaded() {
  TWinControl::Loaded();
  FQuickFont.Loaded();
}

void TQuickWinControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.HasCursor = false;
}

void TQuickWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  // Flags set before there was a handle had no effect on the window style, so they are applied
  // now.
  UpdateWindowStyle();
}

void TQuickWinControl::SetZOrderPosition(int position) {
  TWinControl::SetZOrderPosition(position);
  // Stacking decides who covers whom, so the visible parts of the siblings change as well.
  InvalidateParentPaintList(this);
}

namespace {

// The root's list is not consulted while its layout changes.
class TPaintListLock {
 public:
  // The canvas is looked up once and kept, so the destructor unlocks the very list that was
  // locked, even if the root is a different one by then.
  explicit TPaintListLock(TControl* root) : FCanvas(QuickCanvasOf(root)) {
    if (FCanvas) ++FCanvas->PaintList()->LockCount;
  }
  ~TPaintListLock() {
    if (FCanvas) --FCanvas->PaintList()->LockCount;
  }
  TPaintListLock(const TPaintListLock&) = delete;
  TPaintListLock& operator=(const TPaintListLock&) = delete;

 private:
  TQuickControlCanvasEx* FCanvas;
};

}  // namespace

void TQuickWinControl::AlignControls(TControl* control, TRect& rect) {
  {
    // Each child moved by the layout may ask for a repaint. While the lock holds, EnsurePaintList
    // refuses, and these requests use whole rectangles instead of rebuilding the list from a
    // half-finished layout.
    TPaintListLock lock(FindPaintRoot(this));
    TWinControl::AlignControls(control, rect);
  }
  // The list is marked after the layout, so the next rebuild sees the final positions.
  InvalidatePaintList(this);
}

// Children that do not scroll with the content stay out of the scroll range.
TRect TQuickWinControl::GetControlExtents() const {
  return VisibleChildExtents([](const TControl& child) { return (GetQuickFlagsOf(&child) & qfNoScroll) == 0; });
}

void TQuickWinControl::Invalidate() { InvalidateRect(*this, EverythingRect); }

// The bounds are stored before the window moves, so that the size messages it sends see them.
void TQuickWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Constraining comes before the comparison: with a maximum width of 200, asking a control of
  // width 200 for 250 changes nothing and returns early.
  Constraints()->Constrain(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  if (!HandleAllocated()) return TWinControl::SetBounds(left, top, width, height);
  // The old place has to be invalidated while the fields still hold the old bounds.
  if (FVisible) InvalidateOutside(this);
  const bool resized = width != FWidth || height != FHeight;
  uint32_t flags = Platform::pfNoZOrder | Platform::pfNoActivate;
  // Moving a window normally carries its pixels along. A transparent control's pixels include the
  // background of the old place, so they must not be reused.
  if (FQuickFlags & qfTransparent) flags |= Platform::pfNoCopyBits;
  if (!resized) flags |= Platform::pfNoSize;
  FLeft = left, FTop = top, FWidth = width, FHeight = height;
  UpdateAnchorRules();
  Platform::PlaceWindow(FHandle, 0, BoundsRect(), flags);
  RequestAlign();
  InvalidatePaintList(this);
  // The fields hold the new bounds now, so this is the new place. It is needed where the
  // background shows through or the control draws outside its client area, which the moved window
  // does not cover.
  if (FVisible && ((FQuickFlags & qfTransparent) || GetRect_Outside() != GetClientRect())) InvalidateOutside(this);
  if (resized && !IsLoading()) Resize();
}

void TQuickWinControl::Update() {
  // Pending repaints of a composed control wait in the root's window, so that is the one to be
  // updated.
  TControl* root = FindPaintRoot(this);
  if (root == this) return TWinControl::Update();
  root->Update();
}

void TQuickWinControl::ChangeScale(int32_t m, int32_t d) {
  FQuickFont.ChangeScale(m, d);
  TWinControl::ChangeScale(m, d);
}

void TQuickWinControl::WMEraseBackground(TMessage& message) {
  if (FQuickFlags & qfEraseBackground) return TWinControl::WMEraseBackground(message);
  // A result of 1 says that the background is taken care of, so the system does not erase it and
  // cause flicker before the paint.
  message.Result = 1;
}

void TQuickWinControl::WMHitTest(TMessage& message) {
  // htTransparent makes the system offer the mouse message to the window beneath, so clicks pass
  // through a control that is not solid.
  message.Result = (FQuickFlags & qfSolid) ? Platform::htClient : Platform::htTransparent;
}

// A control that lost the capture it did not take as the quick capture ends whatever drag it was in.
void TQuickWinControl::WMCaptureChanged(TMessage& message) {
  // The point (-1, -1) lies outside the control, so the drag ends without looking like a release
  // over it.
  if (QuickCaptureControl() != this) MouseUp(mbLeft, 0, -1, -1);
  TWinControl::WMCaptureChanged(message);
}

void TQuickWinControl::WMTouchHitTesting(TMessage& message) {
  const auto& input = *reinterpret_cast<const Platform::TTouchHitTestInput*>(message.LParam);
  // All rectangles are compared in screen coordinates, where the touch input is given. If neither
  // the control nor a child qualifies, the default evaluation is the answer.
  Platform::TProximityEvaluation best;
  // Both flags are required; a control with just one of them leaves the contest to its children.
  if ((FQuickFlags & (qfSolid | qfTouchTarget)) == (qfSolid | qfTouchTarget)) {
    const Platform::TPoint origin = ClientToScreen({0, 0});
    best = Platform::EvaluateProximityToRect(Platform::OffsetRect(LocalRect(this), origin.X, origin.Y), input);
  }
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* child = Controls(i);
    if (!IsTouchTarget(child)) continue;
    const TRect client = child->GetClientRect();
    const Platform::TPoint origin = child->ClientToScreen({0, 0});
    const Platform::TProximityEvaluation candidate =
        Platform::EvaluateProximityToRect(Platform::OffsetRect(client, origin.X, origin.Y), input);
    // A lower score is the better one. On a tie the later one wins, so a child beats the control
    // itself, and a child further on in the list beats an earlier one.
    if (candidate.Score <= best.Score) best = candidate;
  }
  message.Result = Platform::PackProximityEvaluation(best);
}

void TQuickWinControl::WMTouch(TMessage& message) {
  PassToTouchEngine(this, message);
  TWinControl::WMTouch(message);
}

void TQuickWinControl::CMVisibleChanged(TMessage& message) {
  TWinControl::CMVisibleChanged(message);
  // Hiding matters as much as showing: what lay behind becomes visible and has to be painted. The
  // repaint does not consult the list, which has just become stale.
  InvalidatePaintList(this);
  InvalidateOutside(this);
}

void TQuickWinControl::CMParentFontChanged(TMessage& message) {
  TWinControl::CMParentFontChanged(message);
  FQuickFont.ParentFontChanged();
}

void TQuickWinControl::CMParentTabletOptionsChanged(TMessage& message) {
  TWinControl::CMParentTabletOptionsChanged(message);
  FollowParentTabletOptions(*this);
}

void TQuickWinControl::CMControlChange(TMessage& message) {
  auto* control = reinterpret_cast<TControl*>(message.WParam);
  // LParam is nonzero when a control is being added and 0 when it is removed. A newcomer takes
  // over the display metrics and has its place repainted; forms are left out of this.
  if (message.LParam && control && !dynamic_cast<TCustomForm*>(control)) {
    // A window without a quick canvas has no metrics to hand down.
    if (TDispMetrics* metrics = DispMetricsOf(this)) SetDispMetrics(control, metrics);
    InvalidateOutside(control);
  }
  // Needed for additions and removals alike, because the list holds entries that point to the
  // controls.
  InvalidatePaintList(this);
  TWinControl::CMControlChange(message);
}
