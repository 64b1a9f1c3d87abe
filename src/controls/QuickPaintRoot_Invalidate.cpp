/*
 * Turns a request to repaint or scroll part of a control into an invalidation of the window that
 * really shows it. Rectangles travel from the control's coordinates to its parent's and then to
 * the root's, by the offset that FindPaintRoot collects. On the way the parent's paint list may
 * reduce them to what is visible or drop them; if the list is missing or locked, the whole
 * rectangle is used. Nothing is painted here: the window's next paint request does that.
 */
#include <optional>

#include "platform/core/Painting.h"
#include "platform/core/Windows.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/QuickControls.h"

using Platform::TPoint;
using Platform::TRect;
using Platform::TRegion;

namespace {

// The root's window when it exists and the root is shown: where invalidation goes.
Platform::TWindowHandle RootWindow(TControl* root) {
  // FindPaintRoot may return a plain control when there is no root, so a window is not a given. 0
  // tells the callers that there is nothing to invalidate.
  TWinControl* windowed = root ? root->AsWinControl() : nullptr;
  if (!windowed || !windowed->HandleAllocated() || !windowed->Visible()) return 0;
  return windowed->Handle();
}

// The root paints over its child windows itself: invalidating it leaves them alone.
void InvalidateInRoot(Platform::TWindowHandle window, const TRect* rect, const TRegion* region) {
  Platform::RedrawWindowArea(window, rect, region, Platform::rfInvalidate | Platform::rfNoChildren);
}

}  // namespace

void InvalidateOutside(TControl* control) {
  if (!control->Parent()) return;
  // The walk starts at the parent with the control's own position as seed. A control that is
  // itself a root is thus repainted in the root around it, not in its own window.
  TPoint offset{control->Left(), control->Top()};
  const Platform::TWindowHandle window = RootWindow(FindPaintRoot(control->Parent(), offset));
  if (!window) return;
  const TRect r = Platform::OffsetRect(control->GetRect_Outside(), offset.X, offset.Y);
  InvalidateInRoot(window, &r, nullptr);
}

void InvalidateChildRect(TWinControl* parent, TControl* child, TRect r) {
  TPoint offset;
  TControl* root = FindPaintRoot(parent, offset);
  const Platform::TWindowHandle window = RootWindow(root);
  if (!window) return;
  TQuickControlCanvasEx* canvas = QuickCanvasOf(parent);
  // The list asked is the parent's, but it is the root's that is brought up to date. The rectangle
  // is reduced in the parent's coordinates, and the offset comes after.
  if (!(root->ControlState() & csPaintCopy) && canvas && canvas->HasPaintList() && EnsurePaintList(root)) {
    TRegion region;
    switch (ChildClipRegion(*canvas->PaintList(), *child, r, region)) {
      case TChildClip::Hidden:
        return;
      case TChildClip::Region:
        region.Offset(offset.X, offset.Y);
        InvalidateInRoot(window, nullptr, &region);
        return;
      case TChildClip::Rectangle:
        // `r` was passed by reference and may have been reduced, so the code below invalidates
        // what is left of it.
        break;
    }
  }
  const TRect moved = Platform::OffsetRect(r, offset.X, offset.Y);
  InvalidateInRoot(window, &moved, nullptr);
}

void InvalidateRect(TControl& control, TRect r) {
  TWinControl* windowed = control.AsWinControl();
  if (windowed && !windowed->HandleAllocated()) return;
  // This must come before any offset: EverythingRect reaches to 2147483647, and adding a position
  // to it would overflow.
  r = Platform::IntersectRect(r, control.GetRect_Outside());
  // A root, a window without a quick canvas and a window without a parent each invalidate
  // themselves; a composed window goes on to its parent.
  if (windowed && !(IsComposedQuickControl(windowed) && windowed->Parent())) {
    Platform::InvalidateWindowRect(windowed->Handle(), &r, false);
    return;
  }
  if (!control.Parent()) return;
  InvalidateChildRect(control.Parent(), &control, Platform::OffsetRect(r, control.Left(), control.Top()));
}

void InvalidateSelfRect(TWinControl& control, TRect r) {
  if (!control.HandleAllocated()) return;
  // The control stands in as its own parent, so `r` is already in the right coordinates and gets
  // no position added.
  InvalidateChildRect(&control, &control, Platform::IntersectRect(r, control.GetRect_Outside()));
}

void ClipRectToVisible(TControl& control, TRect& r) {
  TQuickControlCanvasEx* canvas = QuickCanvasOf(control.Parent());
  if (!canvas || !canvas->HasPaintList()) return;
  TControl* root = FindPaintRoot(&control);
  if (root == &control || !EnsurePaintList(root)) return;
  TRect inParent = Platform::OffsetRect(r, control.Left(), control.Top());
  TRegion region;
  // The verdict and the region are not used, just the reduced rectangle. A control at (10, 10)
  // asks for (0, 0, 50, 50) as (10, 10, 60, 60); if (10, 10, 40, 60) remains, the caller gets (0,
  // 0, 30, 50).
  ChildClipRegion(*canvas->PaintList(), control, inParent, region);
  r = Platform::OffsetRect(inParent, -control.Left(), -control.Top());
}

void ScrollQuickRect(TWinControl& control, TRect r, int32_t dx, int32_t dy, uint32_t flags) {
  if (!control.HandleAllocated() || (dx == 0 && dy == 0) || !control.Visible()) return;
  if (!Platform::IsWindowShowing(control.Handle())) return;
  TPoint offset;
  TControl* root = FindPaintRoot(&control, offset);
  const Platform::TWindowHandle h = RootWindow(root);
  if (!h) return;

  if (!(flags & sqNoClip)) ClipRectToVisible(control, r);
  const TRect r2 = Platform::OffsetRect(r, offset.X, offset.Y);
  std::optional<TRegion> pending;
  // sqInvalidate wins over sqKeepUpdates: if everything is repainted, there are no pending updates
  // to move.
  if ((flags & (sqKeepUpdates | sqInvalidate)) == sqKeepUpdates) {
    TRegion& u = pending.emplace();
    Platform::WindowUpdateRegion(h, u);
    // The repaint already pending covers what the scroll would move.
    if (u.ContainsRect(r2)) return;
    // Pending repaints refer to pixels that are about to move, so they move along and are cut to
    // the rectangle. With dy = -10 in (0, 0, 100, 100), a pending (0, 50, 100, 60) becomes (0, 40,
    // 100, 50).
    u.Offset(dx, dy);
    u.Combine(u, TRegion(r2), Platform::cmAnd);
    // The old positions are validated after the region has been read; done earlier, the pending
    // repaints would be lost.
    Platform::ValidateWindowRect(h, &r2);
  }

  if (flags & sqInvalidate) {
    if (dynamic_cast<TQuickWinControl*>(&control)) {
      InvalidateRect(control, r);
    } else {
      InvalidateInRoot(h, &r2, nullptr);
    }
  } else if (pending) {
    TRegion uncovered;
    Platform::ScrollWindowContents(h, dx, dy, &r2, &uncovered, 0);
    uncovered.Combine(uncovered, *pending, Platform::cmOr);
    // One call asks for both the uncovered strip and the moved repaints; the scroll itself was
    // told to invalidate nothing.
    Platform::InvalidateWindowRegion(h, uncovered, false);
  } else {
    Platform::ScrollWindowContents(h, dx, dy, &r2, nullptr, Platform::sfInvalidate);
  }
}
