/*
 * Keeps track of which pixels of each window are stale, has them repainted, and moves pixels that
 * can be reused. Redraw requests and scrolls change the update region and erase flag in the window
 * records, mostly through ChangeUpdateRegion; NextWindowToPaint and PaintWindowNow read that state
 * to choose what gets msgPaint, and BeginWindowPaint takes it away. Visibility is not stored: it
 * is worked out from the window tree in screen coordinates whenever it is needed. Update regions
 * are in client coordinates, so a region is shifted by the window's client origin when it passes
 * between the two.
 */
#include "platform/core/Painting.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/MessageLoop.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

TRect ScreenRect(TSize size) { return {0, 0, size.Width, size.Height}; }

// Takes away the visible siblings in front of `window` among `siblings`, whose parent's client area has its
// (0, 0) at `parentOrigin` on the screen.
void RemoveSiblingsInFront(TRegion& region, const std::vector<TWindowHandle>& siblings, TWindowHandle window,
                           TPoint parentOrigin) {
  // Siblings are listed front to back, so the walk stops at the window itself and those behind it
  // take nothing away.
  for (TWindowHandle sibling : siblings) {
    if (sibling == window) return;
    const TWindowRecord* record = FindWindowRecord(sibling);
    if (record->Style & wsVisible)
      region.Combine(region, TRegion(OffsetRect(record->Bounds, parentOrigin.X, parentOrigin.Y)), cmDiff);
  }
}

// The screen rectangle, cut to what the window's ancestors let it show, and to the screen for a tree of
// top-level windows. Inside a foreign window the window system does the rest: what lies over the
// foreign window, or beyond the screen, is never the program's to know.
TRegion WithinAncestors(const TWindowRecord& window, const TRect& screenRect) {
  TRegion region(screenRect);
  const TWindowRecord* node = &window;
  // Each turn cuts the region to the parent's client area and removes what lies in front of the
  // current node there, then climbs. At the end `node` is the root of the tree, which the steps
  // below rely on.
  while (const TWindowRecord* parent = FindWindowRecord(node->Parent)) {
    const TPoint origin = ClientOriginOnScreen(*parent);
    region.Combine(region, TRegion(OffsetRect(ClientRectOf(*parent), origin.X, origin.Y)), cmAnd);
    RemoveSiblingsInFront(region, parent->Children, node->Handle, origin);
    node = parent;
  }
  if (node->Foreign) return region;
  region.Combine(region, TRegion(ScreenRect(RequireState().Backend->ScreenSize())), cmAnd);
  // Bounds of top-level windows are already in screen coordinates, so the parent origin is (0, 0).
  RemoveSiblingsInFront(region, RequireState().TopLevel, node->Handle, {});
  return region;
}

void RemoveVisibleChildren(TRegion& region, const TWindowRecord& window) {
  for (TWindowHandle child : window.Children) {
    const TWindowRecord* record = FindWindowRecord(child);
    if (record->Style & wsVisible) region.Combine(region, TRegion(ScreenRectOf(*record)), cmDiff);
  }
}

bool IncludesChildren(const TWindowRecord& window, uint32_t flags) {
  // Tested first, so rfAllChildren wins over rfNoChildren and over wsClipChildren.
  if (flags & rfAllChildren) return true;
  return !(flags & rfNoChildren) && !(window.Style & wsClipChildren);
}

TRegion AreaOf(const TWindowRecord& window, const TRect* rect, const TRegion* region) {
  if (rect) return TRegion(*rect);
  if (region) return *region;
  return TRegion(ClientRectOf(window));
}

void PaintSubtreeNow(TWindowRecord& window, bool withChildren) {
  // Handles are collected rather than records because a paint handler may destroy windows of the
  // subtree. PaintWindowNow looks each handle up again and skips one that is gone.
  std::vector<TWindowHandle> handles;
  if (withChildren) {
    for (const TWindowRecord* member : WindowSubtree(window)) handles.push_back(member->Handle);
  } else {
    handles.push_back(window.Handle);
  }
  for (TWindowHandle handle : handles) PaintWindowNow(handle);
}

void CopyPixelsOut(const TPixelView& surface, const TRect& rect, std::vector<uint32_t>& buffer) {
  for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
    const uint32_t* row = surface.Row(y);
    buffer.insert(buffer.end(), row + rect.Left, row + rect.Right);
  }
}

// `from` is a reference and moves past what was read, so successive calls go on through one
// buffer. The rectangles must come in the order and sizes in which CopyPixelsOut stored them.
void CopyPixelsIn(const TPixelView& surface, const TRect& rect, const uint32_t*& from) {
  for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
    std::memcpy(surface.Row(y) + rect.Left, from, size_t(rect.Width()) * 4);
    from += rect.Width();
  }
}

// What of the move's destination can be filled: the pixels whose source lies in the surface.
std::vector<TRect> ReachablePieces(const TPixelView& surface, const TPixelMove& move) {
  if (move.Delta == TPoint{}) return {};
  const TRegion inSurface(surface.Bounds());
  TRegion destination = move.Destination;
  TRegion source = destination;
  // The destination is shifted back to its source, cut to the surface and shifted forth again.
  // With a surface 100 wide, a destination of 0..100 and a delta of 10, the source -10..90 becomes
  // 0..90, which leaves 10..100 to fill.
  source.Offset(-move.Delta.X, -move.Delta.Y);
  source.Combine(source, inSurface, cmAnd);
  source.Offset(move.Delta.X, move.Delta.Y);
  destination.Combine(destination, source, cmAnd);
  destination.Combine(destination, inSurface, cmAnd);
  return destination.Rects();
}

// One delta moves every piece: rows are taken from the side the pixels move towards, and the pieces of a
// row likewise, so that no source pixel is written before it is read; memmove keeps a piece that
// overlaps itself.
void MoveRowsInPlace(const TPixelView& surface, const std::vector<TRect>& rects, TPoint delta) {
  struct TRowPiece {
    int32_t Y, Left, Right;
  };
  std::vector<TRowPiece> rows;
  for (const TRect& rect : rects)
    for (int32_t y = rect.Top; y < rect.Bottom; ++y) rows.push_back({y, rect.Left, rect.Right});
  // With a delta of (0, 2), row 5 reads row 3 and row 3 reads row 1, so row 5 has to be written
  // first: moving down goes from the bottom up. The order within a row matters only when delta.Y
  // is 0, as otherwise source and target rows differ.
  std::sort(rows.begin(), rows.end(), [&](const TRowPiece& a, const TRowPiece& b) {
    if (a.Y != b.Y) return delta.Y > 0 ? a.Y > b.Y : a.Y < b.Y;
    return delta.X > 0 ? a.Left > b.Left : a.Left < b.Left;
  });
  for (const TRowPiece& row : rows)
    std::memmove(surface.Row(row.Y) + row.Left, surface.Row(row.Y - delta.Y) + (row.Left - delta.X),
                 size_t(row.Right - row.Left) * 4);
}

// Different deltas in one call: every source row goes into a buffer before the first write.
void MoveRowsThroughBuffer(TPlatformState& state, const std::vector<TPixelMove>& moves,
                           const std::vector<std::vector<TRect>>& pieces) {
  std::vector<uint32_t> buffer;
  for (size_t i = 0; i < moves.size(); ++i) {
    const TPixelView surface = state.Backend->NativeSurface(moves[i].Native);
    for (const TRect& rect : pieces[i])
      CopyPixelsOut(surface, OffsetRect(rect, -moves[i].Delta.X, -moves[i].Delta.Y), buffer);
  }
  // The buffer holds bare pixels with no index. Reading and writing must walk the moves and their
  // pieces in the same order, or pixels land in the wrong place.
  const uint32_t* next = buffer.data();
  for (size_t i = 0; i < moves.size(); ++i) {
    const TPixelView surface = state.Backend->NativeSurface(moves[i].Native);
    for (const TRect& rect : pieces[i]) CopyPixelsIn(surface, rect, next);
  }
}

// Parents before children, each level front to back; top-level windows before the foreign windows.
template <typename TWaiting>
TWindowHandle FirstInPaintOrder(const TPlatformState& state, TWaiting waiting) {
  for (const std::vector<TWindowHandle>* roots : {&state.TopLevel, &state.ForeignRoots}) {
    for (TWindowHandle top : *roots) {
      for (const TWindowRecord* window : WindowSubtree(*FindWindowRecord(top)))
        if (waiting(*window)) return window->Handle;
    }
  }
  return 0;
}

}  // namespace

TRegion OccupiedScreenRegion(const TWindowRecord& window) {
  if (!IsShowing(window)) return {};
  return WithinAncestors(window, ScreenRectOf(window));
}

TRegion VisibleScreenRegion(const TWindowRecord& window, bool wholeWindow) {
  // WithinAncestors does not look at the visible style of the window or its ancestors, so hidden
  // windows have to be turned away here.
  if (!IsShowing(window)) return {};
  TRegion region = WithinAncestors(window, wholeWindow ? ScreenRectOf(window) : ClientScreenRectOf(window));
  if (window.Style & wsClipChildren) RemoveVisibleChildren(region, window);
  return region;
}

// A foreign window is never painted: only the windows in it are.
void ChangeUpdateRegion(TWindowRecord& window, const TRegion& region, uint32_t flags) {
  // `area` is cut to the client area to keep the update region inside it, while `region` stays
  // uncut for the children, which cut it to their own client areas. Parts covered by other windows
  // are not removed here; BeginWindowPaint does that.
  TRegion area = region;
  area.Combine(area, TRegion(ClientRectOf(window)), cmAnd);
  if ((flags & rfInvalidate) && !window.Foreign) {
    if (!area.IsEmpty()) {
      window.UpdateRegion.Combine(window.UpdateRegion, area, cmOr);
      // The flag covers the whole update region: one request with rfErase keeps it set through
      // later ones without it, until a paint begins or validation empties the region.
      window.ErasePending = window.ErasePending || (flags & rfErase);
    }
  } else if (flags & rfValidate) {
    window.UpdateRegion.Combine(window.UpdateRegion, area, cmDiff);
    // Nothing is left to paint, so the erase request goes too; otherwise a later invalidation
    // without rfErase would inherit it.
    if (window.UpdateRegion.IsEmpty()) window.ErasePending = false;
  }
  if (!IncludesChildren(window, flags)) return;
  for (TWindowHandle handle : window.Children) {
    TWindowRecord& child = *FindWindowRecord(handle);
    if (!(child.Style & wsVisible)) continue;
    TRegion childArea = region;
    // From the parent's client coordinates to the child's. With Bounds.Left 20 and ClientArea.Left
    // 2, x = 30 in the parent is x = 8 in the child.
    childArea.Offset(-(child.Bounds.Left + child.ClientArea.Left), -(child.Bounds.Top + child.ClientArea.Top));
    ChangeUpdateRegion(child, childArea, flags);
  }
}

void InvalidateUncovered(TWindowHandle parent, const TRegion& screenRegion) {
  if (screenRegion.IsEmpty()) return;
  // rfAllChildren is needed to reach the children of windows with wsClipChildren, which would be
  // passed over without it.
  constexpr uint32_t Flags = rfInvalidate | rfErase | rfAllChildren;
  if (TWindowRecord* window = FindWindowRecord(parent)) {
    TRegion area = screenRegion;
    const TPoint origin = ClientOriginOnScreen(*window);
    area.Offset(-origin.X, -origin.Y);
    ChangeUpdateRegion(*window, area, Flags);
    return;
  }
  // No record for the parent means the region was uncovered among top-level windows. Each visible
  // one gets it in its own client coordinates, and ChangeUpdateRegion drops what lies outside.
  for (TWindowHandle handle : RequireState().TopLevel) {
    TWindowRecord& window = *FindWindowRecord(handle);
    if (!(window.Style & wsVisible)) continue;
    TRegion area = screenRegion;
    const TPoint origin = ClientOriginOnScreen(window);
    area.Offset(-origin.X, -origin.Y);
    ChangeUpdateRegion(window, area, Flags);
  }
}

// Most passes find one window or none to paint: the table tells that without walking the tree, which is
// walked in paint order only when several windows are waiting.
TWindowHandle NextWindowToPaint(std::span<const TWindowHandle> painted) {
  const TPlatformState& state = RequireState();
  // Windows in `painted` are left out, so one that invalidates itself while painting is not chosen
  // again for the same list.
  auto waiting = [&](const TWindowRecord& window) {
    return !window.UpdateRegion.IsEmpty() && IsShowing(window) &&
           std::find(painted.begin(), painted.end(), window.Handle) == painted.end();
  };
  const TWindowRecord* found = nullptr;
  for (const auto& [handle, record] : state.Windows) {
    if (!waiting(*record)) continue;
    // The table is ordered by handle, which says nothing about parents and children, so a second
    // waiting window calls for the walk in paint order.
    if (found) return FirstInPaintOrder(state, waiting);
    found = record.get();
  }
  return found ? found->Handle : 0;
}

void MoveSurfacePixels(const std::vector<TPixelMove>& moves) {
  TPlatformState& state = RequireState();
  std::vector<std::vector<TRect>> pieces;
  for (const TPixelMove& move : moves)
    pieces.push_back(ReachablePieces(state.Backend->NativeSurface(move.Native), move));
  const bool oneDelta = std::all_of(moves.begin(), moves.end(), [&](const TPixelMove& move) {
    return move.Native == moves.front().Native && move.Delta == moves.front().Delta;
  });
  // all_of is also true for an empty list, so the emptiness test protects the calls to front().
  if (oneDelta && !moves.empty()) {
    std::vector<TRect> all;
    for (const std::vector<TRect>& rects : pieces) all.insert(all.end(), rects.begin(), rects.end());
    MoveRowsInPlace(state.Backend->NativeSurface(moves.front().Native), all, moves.front().Delta);
  } else {
    MoveRowsThroughBuffer(state, moves, pieces);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    TRect changed;
    for (const TRect& rect : pieces[i]) changed = UnionRect(changed, rect);
    if (FindWindowRecord(moves[i].Native)) MarkForPresent(state, moves[i].Native, changed);
  }
}

bool RedrawWindowArea(TWindowHandle handle, const TRect* rect, const TRegion* region, uint32_t flags) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return false;
  // The update region is changed before any painting, so rfUpdateNow already paints what this call
  // added and skips what it validated.
  if (flags & (rfInvalidate | rfValidate)) ChangeUpdateRegion(*window, AreaOf(*window, rect, region), flags);
  if (flags & rfUpdateNow) PaintSubtreeNow(*window, flags & rfAllChildren);
  return true;
}

bool InvalidateWindowRect(TWindowHandle window, const TRect* rect, bool erase) {
  return RedrawWindowArea(window, rect, nullptr, rfInvalidate | (erase ? uint32_t{rfErase} : 0u));
}

bool InvalidateWindowRegion(TWindowHandle window, const TRegion& region, bool erase) {
  return RedrawWindowArea(window, nullptr, &region, rfInvalidate | (erase ? uint32_t{rfErase} : 0u));
}

// A null rectangle validates the whole client area. With no child flag passed, visible children
// under the area are validated too unless the window has wsClipChildren.
bool ValidateWindowRect(TWindowHandle window, const TRect* rect) {
  return RedrawWindowArea(window, rect, nullptr, rfValidate);
}

bool ValidateWindowRegion(TWindowHandle window, const TRegion& region) {
  return RedrawWindowArea(window, nullptr, &region, rfValidate);
}

TRegionKind WindowUpdateRegion(TWindowHandle handle, TRegion& region) {
  const TWindowRecord* window = FindWindowRecord(handle);
  region = window ? window->UpdateRegion : TRegion();
  return region.Kind();
}

TRect WindowUpdateRect(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->UpdateRegion.BoundingBox() : TRect{};
}

// True means that msgPaint was sent, not that anything was drawn. The update region is not emptied
// here; that happens when the handler calls BeginWindowPaint.
bool PaintWindowNow(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  if (!window || window->UpdateRegion.IsEmpty() || !IsShowing(*window)) return false;
  SendWindowMessage(handle, msgPaint);
  return true;
}

TPaintSession BeginWindowPaint(TWindowHandle handle) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return {};
  const TPoint origin = ClientOriginOnScreen(*window);
  // Region and flag are taken before any message goes out, so an invalidation made by the erase
  // handler enters a fresh update region and stays for a later paint.
  TRegion area = std::exchange(window->UpdateRegion, TRegion());
  const bool erase = std::exchange(window->ErasePending, false);
  area.Offset(origin.X, origin.Y);
  area.Combine(area, VisibleScreenRegion(*window, false), cmAnd);
  TPaintSession paint;
  paint.PaintRect = OffsetRect(area.BoundingBox(), -origin.X, -origin.Y);
  // An empty box shifted by the origin would not be all zero: an origin of (100, 50) gives (-100,
  // -50, -100, -50).
  if (IsRectEmpty(paint.PaintRect)) paint.PaintRect = {};
  paint.DC = TDeviceContext::ForWindowArea(handle, std::move(area));
  // An answer of 0 means that the background was not erased, which the session passes on to the
  // painter. The handler may destroy the window, so its record is not used after this call.
  if (erase) paint.Erase = SendWindowMessage(handle, msgEraseBackground, paint.DC->Handle()) == 0;
  return paint;
}

// BeginWindowPaint has already emptied the update region, so what was invalidated during the paint
// survives the end of it.
void EndWindowPaint(TWindowHandle, TPaintSession& paint) { paint.DC.reset(); }

TRegionKind ScrollWindowContents(TWindowHandle handle, int32_t dx, int32_t dy, const TRect* area, TRegion* uncovered,
                                 uint32_t flags) {
  TWindowRecord* window = FindWindowRecord(handle);
  TRegion exposed;
  // For an unknown or foreign window, or a zero distance, nothing moves; `uncovered` is still set,
  // to an empty region.
  if (window && !window->Foreign && (dx != 0 || dy != 0)) {
    const TRegion scrolled(area ? IntersectRect(*area, ClientRectOf(*window)) : ClientRectOf(*window));
    const TPoint origin = ClientOriginOnScreen(*window);
    TRegion visible = VisibleScreenRegion(*window, false);
    visible.Offset(-origin.X, -origin.Y);
    visible.Combine(visible, scrolled, cmAnd);
    TRegion carried = visible;
    carried.Offset(dx, dy);
    // What is carried must be visible both where it comes from and where it goes, so pixels of
    // covering windows are neither copied nor overwritten. For a visible width of 0..100 and dx =
    // 10, 10..100 is carried and 0..10 is exposed.
    carried.Combine(carried, visible, cmAnd);
    exposed.Combine(visible, carried, cmDiff);
    const TWindowRecord* native = NativeAncestor(*window);
    const TPoint surfaceOrigin = SurfaceOrigin(*native);
    carried.Offset(origin.X - surfaceOrigin.X, origin.Y - surfaceOrigin.Y);
    MoveSurfacePixels({{native->Handle, carried, {dx, dy}}});

    // Stale pixels were moved with the rest, so their marks must follow: with dx = 10, pending
    // 20..30 becomes 30..40. The old place is cleared before the new one is added, since the two
    // may overlap, and what leaves the area is dropped.
    TRegion pending = window->UpdateRegion;
    pending.Combine(pending, scrolled, cmAnd);
    window->UpdateRegion.Combine(window->UpdateRegion, pending, cmDiff);
    pending.Offset(dx, dy);
    pending.Combine(pending, scrolled, cmAnd);
    window->UpdateRegion.Combine(window->UpdateRegion, pending, cmOr);
    // Comes after the pending region has moved, so that the exposed strip is not shifted along
    // with it.
    if (flags & sfInvalidate)
      ChangeUpdateRegion(*window, exposed, rfInvalidate | rfNoChildren | (flags & sfErase ? uint32_t{rfErase} : 0u));
  }
  if (uncovered) *uncovered = exposed;
  return exposed.Kind();
}

}  // namespace Platform
