#pragma once

#include <cstdint>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "src/controls/QuickPaintList.h"

class TControl;
class TWinControl;
class TDIB;

// Paint roots: one windowed quick control owns the window the user sees and paints everything quick
// inside it, back to front, into one bitmap that goes to the window in a single copy. Its paint list makes
// that cheap: only what can be seen is painted, semi-transparent controls are blended over what lies
// behind them, and a control's repaint invalidates exactly its visible part.
//
// Rectangles are in the coordinates the function names; the root's window is never erased.

// What Invalidate of a quick control asks for: the first clipping step makes it the outside rectangle.
constexpr Platform::TRect EverythingRect{-2147483647, -2147483647, 2147483647, 2147483647};

// The first paint root from the control up through its parents, with `offset` growing by the position of
// the control and of every ancestor below the root. Without a root: the control itself, `offset` unchanged.
TControl* FindPaintRoot(TControl* control, Platform::TPoint& offset);
TControl* FindPaintRoot(TControl* control);
// A quick canvas whose flags have qfPaintRoot.
bool IsPaintRoot(const TControl* control);
// A quick canvas without qfPaintRoot: a control that a root paints.
bool IsComposedQuickControl(const TControl* control);
// Adds qfPaintRoot and qfNoFlicker, or removes qfPaintRoot; the lists of the old and the new root are
// to be rebuilt.
void SetPaintRoot(TControl* control, bool value);

// The list of the control's root is to be rebuilt (when the root has a quick canvas).
void InvalidatePaintList(TControl* control);
void InvalidateParentPaintList(TControl* control);
// Around a form's rescaling: the root's list is not consulted and the form does not align.
void LockPaintList(TWinControl* form);
void UnlockPaintList(TWinControl* form);
// Whether invalidation may use the root's list, rebuilt first when it is stale: not without one or while
// it is locked.
bool EnsurePaintList(TControl* root);
// Lists the root's descendants again, when its window exists.
void RebuildPaintList(TWinControl* root);

// The paint message of a quick windowed control: WParam the context and LParam the bitmap of a container
// painting it, both 0 for the window's own paint request.
void PaintRootWindow(TWinControl& control, Platform::TDeviceContext* dc, TDIB* dib);
// Paints one entry's control into the bitmap its canvas holds (origin and clip already set): directly when
// opaque or the kind says so, not at all at opacity 0 or less, else into a layer blended over the
// background by the straight rule.
void PaintEntry(TControl& control, TPaintEntryKind kind);

// The control's outside rectangle is to be repainted in its root's window, without asking the list: used
// where the list is about to change (moves, resizes, visibility, opacity).
void InvalidateOutside(TControl* control);
// `r` (the parent's coordinates) of the child is to be repainted: in the root's window, reduced to the
// child's visible part when the list can say.
void InvalidateChildRect(TWinControl* parent, TControl* child, Platform::TRect r);
// `r` (the control's coordinates, clipped to its outside rectangle) is to be repainted: through its
// parent for a windowless or composed control, in its own window for a root.
void InvalidateRect(TControl& control, Platform::TRect r);
// The same for a form that composes itself.
void InvalidateSelfRect(TWinControl& control, Platform::TRect r);

// Reduces `r` (control coordinates) to what its root's list says is visible of the control.
void ClipRectToVisible(TControl& control, Platform::TRect& r);

// Flags of ScrollQuickRect.
enum TScrollQuickFlag : uint32_t {
  sqKeepUpdates = 1u << 0,  // pending repaints move with the contents
  sqInvalidate = 1u << 1,   // invalidate instead of scrolling
  sqNoClip = 1u << 2,       // do not clip the rectangle to the visible part
};
// Moves the pixels of `r` (control coordinates) by (dx, dy) in the root's window; what the move uncovers
// is to be repainted.
void ScrollQuickRect(TWinControl& control, Platform::TRect r, int32_t dx, int32_t dy, uint32_t flags);

// The control's own Paint into a caller's bitmap, its top-left at (x, y).
void PaintControlToDIB(TControl& control, TDIB& dib, int32_t x, int32_t y);
// What the screen shows around the control, painted by its root into the bitmap with the control's
// top-left at (x, y).
void PaintControlImage(TControl& control, TDIB& dib, int32_t x, int32_t y);
