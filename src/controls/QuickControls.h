#pragma once

// The quick control framework: the windowless and windowed bases, their canvas and flags, paint roots and
// paint lists, and the functions the framework's controls share.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "platform/core/Regions.h"
#include "src/controls/ExtraQuickCustomControl.h"
#include "src/controls/QuickControlCanvasEx.h"
#include "src/controls/QuickCustomControl.h"
#include "src/controls/QuickFlags.h"
#include "src/controls/QuickGraphicControl.h"
#include "src/controls/QuickPaintList.h"
#include "src/controls/QuickPaintRoot.h"
#include "src/controls/QuickWinControl.h"
#include "src/graphics/DIBmp.h"

class TDispMetrics;

// The flags of any quick control or quick form, by its class; others are left alone.
void SetQuickFlagsOf(TControl* control, TQuickFlags flags);
// The flags copy in the control's quick canvas; 0 without one.
TQuickFlags GetQuickFlagsOf(const TControl* control);
// Moves with its container's scrolling: qfNoScroll clear and not aligned.
bool CanScroll(const TControl* control);
// Takes part in touch hit testing: qfSolid and qfTouchTarget, visible and enabled.
bool IsTouchTarget(const TControl* control);
// The colour the parent shows behind its children; opaque black without a parent.
TColor ParentBackColor(const TControl* control);
// (0, 0, Width, Height).
Platform::TRect LocalRect(const TControl* control);
// SetBounds, as an alignment move while the parent's alignment is disabled, so that automatic sizing
// does not rewrite the anchor rules.
void SetBoundsAligned(TControl* control, int32_t left, int32_t top, int32_t width, int32_t height);
// Whether an animation could not be seen: the control is being read, has no parent, is hidden, or its
// parent's window does not exist or is not shown.
bool AnimationBlocked(const TControl* control);

// The quick controls' capture: the platform's capture control, recorded so that a windowed control that
// loses the capture otherwise ends its drag.
void SetQuickCapture(TControl* control);
void ReleaseQuickCapture(TControl* control);
// The control holding the quick capture, and the last control a right press hit. Both are only compared,
// never used: they may name a control that is gone.
const TControl* QuickCaptureControl();
const TControl* RightClickTarget();

// The display metrics in the control's quick canvas, and in those of all its descendants.
void SetDispMetrics(TControl* control, TDispMetrics* metrics);
TDispMetrics* DispMetricsOf(const TControl* control);

// The context's clip region (or its system region, the visible part), in logical coordinates less
// `origin`; none when the context has no clip region.
std::optional<Platform::TRegion> GetDCClipRegion(const Platform::TDeviceContext& dc, Platform::TPoint origin,
                                                 bool useSystemRegion);
// The region's rectangles; none for an empty region.
std::vector<Platform::TRect> GetRegionRects(const Platform::TRegion& region);

// Paints once into `dib` as it is clipped; with region clipping once per rectangle of the context's clip
// region (its system region when asked) instead, the bitmap clipped to each within `saved`, skipping the
// empty ones. Without a region, or with an empty one, once.
template <class TPaint>
void PaintPerClipRect(const Platform::TDeviceContext& dc, TDIB& dib, const Platform::TRect& saved, bool regionClip,
                      bool useSystemRegion, TPaint paint) {
  std::vector<Platform::TRect> rects;
  if (regionClip) {
    if (const auto region = GetDCClipRegion(dc, {}, useSystemRegion)) rects = GetRegionRects(*region);
  }
  if (rects.empty()) return paint();
  for (const Platform::TRect& rect : rects) {
    dib.SetClipRect(saved);
    if (dib.IntersectClipRect(rect)) paint();
  }
}

// Whether the mouse message being handled was made from a touch or a pen contact by the platform.
bool IsTouchSynthesisedMouseMessage();

// What both control families share.
//
// The style with exactly one of csOpaque and csQuickTransparent, as the flags say.
TControlStyle StyleForQuickFlags(TControlStyle style, TQuickFlags flags);
// After PaintAlpha changed from `oldAlpha`: the parent's list is to be rebuilt when the control's occlusion
// changed (it crossed 256 or 0 and is opaque or a container), and the control is repainted.
void PaintAlphaChanged(TControl& control, int32_t oldAlpha);
// A touch manager with flick fallback keys takes no interactive gestures and does not pass them on.
void FollowParentTabletOptions(TControl& control);
// A right press recorded the control.
void SetRightClickTarget(const TControl* control);
// A control going away leaves no record of itself.
void ForgetQuickControl(const TControl* control);

// The unit's start-up and shutdown (counted): the display metrics, the touch engine the windows hand
// their touch input to, and the bases' entries in the class registry.
namespace QuickControls {
void Initialization();
void Finalization();
}  // namespace QuickControls
