/*
 * Shared helpers for quick controls: access to flags and metrics through the canvas, the records
 * of quick capture and right-click target, bounds, clip regions and invalidation after opacity
 * changes. Flags are written through the control but read from its canvas, and a control without a
 * quick canvas reads as having none. Initialization brings up the metrics and touch units before
 * registering the classes; Finalization takes those units down in reverse.
 */
#include "src/controls/QuickControls.h"

#include "platform/core/Input.h"
#include "platform/core/Windows.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/TouchTools.h"

using Platform::TPoint;
using Platform::TRect;
using Platform::TRegion;

namespace {

// The quick records of controls: only compared, so a record may outlive its control; a control going
// away clears the records naming it all the same, so that a new control at its address is not taken for it.
struct TQuickRecords {
  const TControl* RightClickTarget = nullptr;
  const TControl* QuickCaptureControl = nullptr;
};

TQuickRecords& Records() {
  static TQuickRecords records;
  return records;
}

// The marker the platform puts on mouse messages it made from touch contacts (0xFF515780 under the mask
// 0xFFFFFF80): the pointer signature with the touch bit.
constexpr uint32_t TouchMarkerMask = Platform::PointerSignatureMask | Platform::PointerTouchBit;
// The low seven bits are ignored: 0xFF515783 matches, while 0xFF515703, with the touch bit clear,
// does not.
constexpr uint32_t TouchMarker = Platform::PointerSignature | Platform::PointerTouchBit;
static_assert(TouchMarkerMask == 0xFFFFFF80 && TouchMarker == 0xFF515780);

}  // namespace

// The first matching kind takes the flags; a null pointer or any other control is passed over
// silently.
void SetQuickFlagsOf(TControl* control, TQuickFlags flags) {
  if (auto* graphic = dynamic_cast<TQuickGraphicControl*>(control)) {
    graphic->SetQuickFlags(flags);
  } else if (auto* windowed = dynamic_cast<TQuickWinControl*>(control)) {
    windowed->SetQuickFlags(flags);
  } else if (auto* form = dynamic_cast<TQuickFormFlags*>(control)) {
    form->SetQuickFlags(flags);
  }
}

TQuickFlags GetQuickFlagsOf(const TControl* control) {
  const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
  return canvas ? canvas->QuickFlags() : 0;
}

// The control must not be null: the flags of a null control read as 0, so the test goes on to ask
// for its alignment.
bool CanScroll(const TControl* control) {
  return !(GetQuickFlagsOf(control) & qfNoScroll) && control->Align() == alNone;
}

bool IsTouchTarget(const TControl* control) {
  const TQuickFlags flags = GetQuickFlagsOf(control);
  // The flags are tested first, so a null control or one without a quick canvas answers false
  // before it is dereferenced.
  return (flags & qfSolid) && (flags & qfTouchTarget) && control->Visible() && control->Enabled();
}

TColor ParentBackColor(const TControl* control) {
  return control->Parent() ? control->Parent()->GetBackColor() : static_cast<TColor>(0xFF000000);
}

TRect LocalRect(const TControl* control) { return {0, 0, control->Width(), control->Height()}; }

void SetBoundsAligned(TControl* control, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!control->Parent() || !control->Parent()->AlignDisabled()) {
    control->SetBounds(left, top, width, height);
    return;
  }
  // While the parent's aligning is disabled, the move is marked as if the parent's own aligning
  // had made it, for this one call.
  const bool anchorMove = control->AnchorMove;
  const TControlState state = control->ControlState();
  control->AnchorMove = true;
  control->SetControlState(state | csAligning);
  control->SetBounds(left, top, width, height);
  // Both marks return to their earlier values rather than being cleared, so a call made inside an
  // outer aligning move leaves that move's marks in place.
  control->AnchorMove = anchorMove;
  control->SetControlState(state);
}

// True when no frame of an animation could be seen; TDisabledFade::Show then jumps to the end. The
// parent is tested before it is used, and its window is asked about only once its handle exists.
bool AnimationBlocked(const TControl* control) {
  const TWinControl* parent = control->Parent();
  return (control->ComponentState() & csReading) || !parent || !control->Visible() || !parent->HandleAllocated() ||
         !Platform::IsWindowShowing(parent->ShowingWindow());
}

void SetQuickCapture(TControl* control) {
  if (GetCaptureControl() != control) SetCaptureControl(control);
  // Recorded even when the control held the capture already, since ReleaseQuickCapture acts only
  // for the recorded control.
  Records().QuickCaptureControl = control;
}

void ReleaseQuickCapture(TControl* control) {
  if (!control || Records().QuickCaptureControl != control) return;
  // The record is cleared before the capture is let go, so a nested call for the same control
  // finds nothing left to release. A control that has lost the record to another cannot take the
  // capture away from it.
  Records().QuickCaptureControl = nullptr;
  SetCaptureControl(nullptr);
}

const TControl* QuickCaptureControl() { return Records().QuickCaptureControl; }
const TControl* RightClickTarget() { return Records().RightClickTarget; }
void SetRightClickTarget(const TControl* control) { Records().RightClickTarget = control; }

// Only addresses are compared, so this may be called while the control is being destroyed. The
// mouse capture itself is not released here.
void ForgetQuickControl(const TControl* control) {
  TQuickRecords& records = Records();
  if (records.RightClickTarget == control) records.RightClickTarget = nullptr;
  if (records.QuickCaptureControl == control) records.QuickCaptureControl = nullptr;
}

// Goes down the whole tree, through containers that have no quick canvas themselves. The canvases
// store the bare pointer, so the metrics must outlive them or be replaced first; a control added
// later keeps the metrics it has until this runs again.
void SetDispMetrics(TControl* control, TDispMetrics* metrics) {
  if (TQuickControlCanvasEx* canvas = QuickCanvasOf(control)) canvas->SetDispMetrics(metrics);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    for (int i = 0; i < windowed->ControlCount(); ++i) SetDispMetrics(windowed->Controls(i), metrics);
  }
}

TDispMetrics* DispMetricsOf(const TControl* control) {
  const TQuickControlCanvasEx* canvas = QuickCanvasOf(control);
  return canvas ? canvas->DispMetrics() : nullptr;
}

std::optional<TRegion> GetDCClipRegion(const Platform::TDeviceContext& dc, TPoint origin, bool useSystemRegion) {
  TRegion region;
  // Moves the region so that `origin` becomes (0, 0). With the window origin at 0 and `origin` at
  // (10, 20), a clip starting at (15, 25) comes out at (5, 5).
  TPoint shift{dc.WindowOrigin().X - origin.X, dc.WindowOrigin().Y - origin.Y};
  if (useSystemRegion) {
    dc.ReadSystemRegion(region);
    // The system region also carries the device origin: with that at (100, 50), the same clip
    // starts at (115, 75) and still comes out at (5, 5).
    shift.X -= dc.DeviceOrigin().X;
    shift.Y -= dc.DeviceOrigin().Y;
  } else if (!dc.ReadClipRegion(region)) {
    // No value means that no clip region was read, which a caller must keep apart from an empty
    // region.
    return std::nullopt;
  }
  region.Offset(shift.X, shift.Y);
  return region;
}

std::vector<TRect> GetRegionRects(const TRegion& region) { return region.Rects(); }

// The answer belongs to the message being handled now, so ask during its handling and not later.
bool IsTouchSynthesisedMouseMessage() { return (Platform::CurrentMessageExtraInfo() & TouchMarkerMask) == TouchMarker; }

TControlStyle StyleForQuickFlags(TControlStyle style, TQuickFlags flags) {
  // Both bits are cleared first so that exactly one of them is set afterwards; flags of 0 give an
  // opaque control.
  style &= ~(csOpaque | csQuickTransparent);
  return style | ((flags & qfTransparent) ? csQuickTransparent : csOpaque);
}

// Call it after the change, with the value from before. Going from 256 to 200 or from 5 to 0
// crosses a limit, and 200 to 100 does not, so a fade to the disabled look drops the parent's
// paint list once and not on each frame.
void PaintAlphaChanged(TControl& control, int32_t oldAlpha) {
  const int32_t alpha = control.PaintAlpha();
  const bool crossed = (oldAlpha >= 256) != (alpha >= 256) || (oldAlpha <= 0) != (alpha <= 0);
  if (crossed && (control.ControlStyle() & (csOpaque | csAcceptsControls))) InvalidateParentPaintList(&control);
  InvalidateOutside(&control);
}

void FollowParentTabletOptions(TControl& control) {
  TTouchManager& touch = *control.Touch();
  // The control's own tablet options decide; with this option off, its gestures stay as they are.
  if (!(touch.TabletOptions & toFlickFallbackKeys)) return;
  touch.InteractiveGestures = 0;
  touch.InteractiveGestureOptions &= ~igoParentPassthrough;
}

namespace {

void RegisterQuickClasses() {
  // One class stands for the whole group, so a class added to the group belongs in this function,
  // after its base.
  if (IsClassRegistered<TQuickGraphicControl>()) return;
  RegisterClass<TQuickGraphicControl, TControl>(u"TQuickGraphicControl")
      .Property(u"NoScroll", &TQuickGraphicControl::NoScroll, &TQuickGraphicControl::SetNoScroll, false);
  RegisterClass<TQuickWinControl, TWinControl>(u"TQuickWinControl")
      .Property(u"NoScroll", &TQuickWinControl::NoScroll, &TQuickWinControl::SetNoScroll, false);
  RegisterClass<TQuickCustomControl, TQuickWinControl>(u"TQuickCustomControl");
  RegisterClass<TExtraQuickCustomControl, TQuickCustomControl>(u"TExtraQuickCustomControl");
}

}  // namespace

namespace QuickControls {
namespace {
TUnitLifetime Lifetime;
}

void Initialization() {
  if (!Lifetime.Enter()) return;
  QuickDispMetrics::Initialization();
  TouchTools::Initialization();
  RegisterQuickClasses();
}

void Finalization() {
  // The class registrations are left in place, which is why RegisterQuickClasses checks for them
  // when the unit is initialised again.
  if (!Lifetime.Leave()) return;
  TouchTools::Finalization();
  QuickDispMetrics::Finalization();
}

}  // namespace QuickControls
