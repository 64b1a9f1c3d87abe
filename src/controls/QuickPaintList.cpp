/*
 * Works out, front to back, which part of each listed control can still be seen. BuildPaintList
 * goes through the owner's overlay, its windowed children, its windowless children and at last the
 * owner itself, handing one `visible` region along. AddPaintEntry records what is left of that
 * region for a control and then takes the control's opaque part out, so the order of the calls
 * decides who hides whom. Windowed quick children get lists of their own by recursion, and
 * ChildClipRegion reads a finished list.
 */
#include "src/controls/QuickPaintList.h"

#include "platform/vcl/WinControl.h"
#include "src/controls/QuickControls.h"

using Platform::TPoint;
using Platform::TRect;
using Platform::TRegion;

// Valid and LockCount are left as they are; the callers here set Valid themselves.
void TQuickPaintList::Clear() {
  TBufList::Clear();
  BaseClipRgn.reset();
}

// An owner with an overlay can be listed twice, and its overlay entry comes first.
const TQuickPaintEntry* TQuickPaintList::Find(const TControl* control) const {
  for (const TQuickPaintEntry& entry : *this) {
    if (entry.Control == control) return &entry;
  }
  return nullptr;
}

// A rect of (0, 0, 100, 50) behind an opaque (0, 0, 40, 50) is listed as (40, 0, 100, 50) without
// a region. If the hidden part were a hole in the middle, Rect would stay whole and Region would
// hold the rest.
void AddPaintEntry(TQuickPaintList& list, TControl& control, TPoint offset, const TRect& rect, TRegion& visible,
                   TRegion& scratch, TPaintEntryKind kind) {
  if (Platform::IsRectEmpty(rect) || !visible.Intersects(rect)) return;
  const TRegion rectRegion(rect);
  scratch.Combine(visible, rectRegion, Platform::cmAnd);
  if (scratch.IsEmpty()) return;
  TQuickPaintEntry& entry = list.Add();
  entry.Control = &control;
  entry.Kind = kind;
  entry.OffsetX = offset.X;
  entry.OffsetY = offset.Y;
  entry.Rect = scratch.BoundingBox();
  // A single rectangle is all Rect says already.
  if (scratch.Kind() == Platform::rkComplex) entry.Region = scratch;
  // A composed window takes nothing away here; its own list does so in BuildChildList.
  if (kind & (pkWindow | pkNoOcclusion)) return;
  // Cut to rect, so that a control hides nothing outside the area it was listed for.
  const TRect opaque =
      Platform::IntersectRect(Platform::OffsetRect(control.GetRect_Opacity(), offset.X, offset.Y), rect);
  if (!Platform::IsRectEmpty(opaque)) visible.Combine(visible, TRegion(opaque), Platform::cmDiff);
}

namespace {

TRect OutsideRectInParent(const TControl& child) {
  return Platform::OffsetRect(child.GetRect_Outside(), child.Left(), child.Top());
}

// What a composed windowed child lists, in its own coordinates: the part `visible` of the owner still
// shows, passed on as it is when the child is opaque (its opaque children then hide what lies behind it),
// else as a copy, so that what it covers stays visible for the controls behind it.
void BuildChildList(TWinControl& child, TRegion* baseClip, TRegion& visible, TRegion& scratch, const TRect& e) {
  TRegion* handedDown = &visible;
  if (child.PaintAlpha() <= 255) {
    // The copy survives the recursion because BuildPaintList works with a scratch region of its
    // own.
    scratch = visible;
    handedDown = &scratch;
  }
  const int32_t dx = child.Left(), dy = child.Top();
  // Both regions are shared with the caller, so they are moved to the child's coordinates and back
  // again. For a child at (20, 10), the owner's point (25, 12) becomes (5, 2).
  handedDown->Offset(-dx, -dy);
  if (baseClip) baseClip->Offset(-dx, -dy);
  BuildPaintList(child, baseClip, *handedDown, Platform::OffsetRect(e, -dx, -dy));
  handedDown->Offset(dx, dy);
  if (baseClip) baseClip->Offset(dx, dy);
}

// A hidden owner shows nothing: the lists of its composed windowed children are emptied and current.
void ClearHiddenLists(TWinControl& owner) {
  for (int i = owner.ControlCount() - 1; i >= 0; --i) {
    TControl* child = owner.Controls(i);
    if (!child->AsWinControl() || !IsComposedQuickControl(child)) continue;
    TQuickPaintList* list = QuickCanvasOf(child)->PaintList();
    list->Clear();
    list->Valid = 1;
  }
}

}  // namespace

void BuildPaintList(TWinControl& owner, TRegion* baseClip, TRegion& visible, const TRect& clipRect) {
  if (owner.IsDestroying()) return;
  TQuickControlCanvasEx* canvas = QuickCanvasOf(&owner);
  if (!canvas) return;
  TQuickPaintList& list = *canvas->PaintList();
  list.Clear();
  // Set before the visibility test, so that the empty list of a hidden owner counts as current
  // too.
  list.Valid = 1;
  if (!owner.Visible()) return ClearHiddenLists(owner);

  TRegion scratch;
  if (!baseClip && IsPaintRoot(&owner)) {
    list.BaseClipRgn = owner.GetRgn_BaseClip();
    // Points into the list itself: windows cut out further down the recursion shrink the stored
    // region directly.
    baseClip = &*list.BaseClipRgn;
  }
  const TRect r = Platform::IntersectRect(LocalRect(&owner), clipRect);
  const TQuickFlags flags = canvas->QuickFlags();
  if (flags & qfPaintOverlay) {
    AddPaintEntry(list, owner, {}, Platform::IntersectRect(owner.GetRect_Outside(), clipRect), visible, scratch,
                  pkOwnerOverlay);
  }

  // The last child is the front one. Windowed children go before the windowless ones because they
  // lie in front of them whatever their index.
  for (int i = owner.ControlCount() - 1; i >= 0; --i) {
    TWinControl* child = owner.Controls(i)->AsWinControl();
    if (!child) continue;
    const TRect e = Platform::IntersectRect(OutsideRectInParent(*child), r);
    if (IsComposedQuickControl(child)) {
      if (child->HandleAllocated() && child->Visible()) {
        AddPaintEntry(list, *child, {child->Left(), child->Top()}, e, visible, scratch, pkWindow);
      }
      // Also done for a hidden child, whose old list would otherwise stay in place; it takes
      // nothing from `visible`.
      BuildChildList(*child, baseClip, visible, scratch, e);
    } else if (child->Visible() && baseClip) {
      // A window of its own (another root, a foreign control): the owner never paints over it.
      const TRegion covered(Platform::IntersectRect(child->BoundsRect(), e));
      visible.Combine(visible, covered, Platform::cmDiff);
      baseClip->Combine(*baseClip, covered, Platform::cmDiff);
    }
  }

  for (int i = owner.ControlCount() - 1; i >= 0; --i) {
    TControl* child = owner.Controls(i);
    if (child->AsWinControl() || !child->Visible() || (GetQuickFlagsOf(child) & qfNoPaint)) continue;
    AddPaintEntry(list, *child, {child->Left(), child->Top()}, Platform::IntersectRect(OutsideRectInParent(*child), r),
                  visible, scratch, pkControl);
  }

  if (!(flags & qfNoPaint)) {
    AddPaintEntry(list, owner, {}, Platform::IntersectRect(owner.GetRect_Outside(), clipRect), visible, scratch,
                  pkOwner);
  }
  // A base clip that still equals the clip rectangle excludes nothing, and none at all means the
  // same.
  if (list.BaseClipRgn && baseClip == &*list.BaseClipRgn && *list.BaseClipRgn == TRegion(clipRect)) {
    list.BaseClipRgn.reset();
  }
}

// With r (0, 0, 50, 50) and an entry Rect of (40, 0, 100, 50), r becomes (40, 0, 50, 50). `region`
// is written only when the entry has a region, so callers should read it only after the answer
// Region.
TChildClip ChildClipRegion(const TQuickPaintList& list, const TControl& child, TRect& r, TRegion& region) {
  const TQuickPaintEntry* entry = list.Find(&child);
  if (!entry) {
    r = {};
    return TChildClip::Hidden;
  }
  if (!entry->Region) {
    r = Platform::IntersectRect(r, entry->Rect);
    return Platform::IsRectEmpty(r) ? TChildClip::Hidden : TChildClip::Rectangle;
  }
  region.Combine(TRegion(r), *entry->Region, Platform::cmAnd);
  r = region.BoundingBox();
  return region.IsEmpty() ? TChildClip::Hidden : TChildClip::Region;
}
