/*
 * Holds the window tree and carries out the operations on it: creating, destroying, reparenting,
 * showing, placing, and finding the window under a point. Public functions take handles and look
 * up records in the platform state, where a parent of 0 means the top-level list and sibling lists
 * run from front to back. A window's bounds are relative to its parent's client area, so screen
 * positions are found by climbing the parents. Changes to what is shown follow one pattern: note
 * the old screen regions, alter the record and its native window, then invalidate what was
 * uncovered or newly shown. Messages run window procedures that can change the tree, so handles
 * outlast record pointers across a send.
 */
#include "platform/core/Windows.h"

#include <algorithm>
#include <utility>

#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Returns the live list, so callers edit the tree through it. A nonzero parent must already have a
// record, because the lookup is dereferenced unchecked.
std::vector<TWindowHandle>& Siblings(TPlatformState& state, TWindowHandle parent) {
  return parent ? FindWindowRecord(parent)->Children : state.TopLevel;
}

// Climbs from the candidate towards the top. A window counts as part of its own subtree, and a
// candidate of 0 or without a record gives false.
bool IsInSubtree(TWindowHandle candidate, TWindowHandle root) {
  for (const TWindowRecord* window = FindWindowRecord(candidate); window; window = FindWindowRecord(window->Parent))
    if (window->Handle == root) return true;
  return false;
}

// Offers the whole bounds, in the parent's coordinates, for the window procedure to shrink in
// place, then stores the result relative to the window's corner. With bounds (100,50)-(300,250)
// and an answer of (104,70)-(296,246), ClientArea becomes (4,20)-(196,196). The intersection keeps
// the client area from reaching outside the window.
void AskForClientArea(TWindowRecord& window) {
  TRect client = window.Bounds;
  SendWindowMessage(window.Handle, msgNonClientCalcSize, 0, reinterpret_cast<int64_t>(&client));
  window.ClientArea = OffsetRect(IntersectRect(client, window.Bounds), -window.Bounds.Left, -window.Bounds.Top);
}

// Takes the window out first, so it can't end up listed twice and the search for `insertAfter`
// runs on the remaining siblings. Placing A after B in {A, B, C} leaves {B, C}, then gives {B, A,
// C}.
void PlaceInZOrder(std::vector<TWindowHandle>& siblings, TWindowHandle window, TWindowHandle insertAfter) {
  std::erase(siblings, window);
  if (insertAfter == PlaceAtBottom) {
    siblings.push_back(window);
    return;
  }
  auto above = std::find(siblings.begin(), siblings.end(), insertAfter);
  // An `insertAfter` that is not among the siblings is treated like PlaceOnTop.
  siblings.insert(insertAfter == PlaceOnTop || above == siblings.end() ? siblings.begin() : above + 1, window);
}

// Clears what the state still holds for the handle and frees the record last, so pointers to the
// record are dead afterwards.
void RemoveFromTable(TPlatformState& state, TWindowHandle window) {
  std::erase_if(state.Queue, [&](const TQueuedMessage& queued) {
    if (queued.Message.Window != window) return false;
    // A message dropped here will never be delivered, so its input records have to be released
    // now.
    ReleaseInputRecords(state, queued.Message);
    return true;
  });
  ForgetInputWindow(state, window);
  DropWindowTimers(state, window);
  DropPendingPresent(state, window);
  state.Windows.erase(window);
}

// The native window behind a window that needs one is made, unmapped, with the window's bounds.
bool MakeNativeWindow(TPlatformState& state, TWindowRecord& window) {
  window.Native = state.Backend->CreateNativeWindow(window.Handle, NativeParamsOf(window));
  return window.Native;
}

// After a change of parent: a window that now needs a native window gets one (mapped when it is
// visible), one that no longer needs it loses it, and one that keeps it follows to its new parent.
bool FollowWithNativeWindow(TPlatformState& state, TWindowRecord& window) {
  const bool needed = NeedsNativeWindow(window);
  if (needed && !window.Native) {
    // Failure leaves Native false, and ReparentWindow then puts the window back under its old
    // parent.
    if (!MakeNativeWindow(state, window)) return false;
    // The native window is made unmapped, so one whose style is already visible has to be shown
    // explicitly.
    if (window.Style & wsVisible) state.Backend->ShowNativeWindow(window.Handle, true);
  } else if (!needed && window.Native) {
    state.Backend->DestroyNativeWindow(window.Handle);
    DropPendingPresent(state, window.Handle);
    window.Native = false;
  } else if (needed) {
    state.Backend->ReparentNativeWindow(window.Handle, NativeParamsOf(window));
  }
  return true;
}

// The sibling directly in front of the window, as the back end's restacking names its place.
TWindowHandle SiblingInFront(const std::vector<TWindowHandle>& siblings, TWindowHandle window) {
  // In {A, B, C} the answer for C is B, and for A it is PlaceOnTop. A window missing from the list
  // also gives PlaceOnTop.
  auto place = std::find(siblings.begin(), siblings.end(), window);
  return place == siblings.begin() || place == siblings.end() ? PlaceOnTop : *(place - 1);
}

// What the window shows of itself and its descendants before a move, and where its client area was:
// the pixels that a move may carry along are the visible ones that were not waiting for a repaint.
struct TShownPixels {
  TWindowRecord* Window;
  // In screen coordinates, as is Valid, so that positions before and after the move can be
  // compared directly.
  TPoint ClientOrigin;
  TRegion Valid;
};

// Where the surface that the window draws into lay on the screen.
TPoint SurfaceOriginOf(const TWindowRecord& window) {
  const TWindowRecord* native = NativeAncestor(window);
  return native ? SurfaceOrigin(*native) : TPoint{};
}

// Has to run before the bounds or the order of the siblings change, since it reads the current
// positions and visibility.
std::vector<TShownPixels> ShownPixelsOfSubtree(TWindowRecord& window) {
  std::vector<TShownPixels> shown;
  for (TWindowRecord* member : WindowSubtree(window)) {
    const TPoint origin = ClientOriginOnScreen(*member);
    TRegion valid = VisibleScreenRegion(*member, false);
    TRegion stale = member->UpdateRegion;
    // Update regions are kept in client coordinates and must be shifted to the screen before they
    // can be subtracted from the visible region.
    stale.Offset(origin.X, origin.Y);
    valid.Combine(valid, stale, cmDiff);
    shown.push_back({member, origin, std::move(valid)});
  }
  return shown;
}

// After a move: each window of the moved tree keeps the old pixels that are still visible at their new
// place (when carrying is wanted) and is to repaint the rest of what it now shows. The pixels move in the
// surface they are in, which travels with the window when the window is native: a pixel moving with it
// on the screen then stays where it is in the surface.
void RefreshMovedSubtree(TWindowRecord& moved, const std::vector<TShownPixels>& before, TPoint surfaceOriginBefore,
                         bool carryPixels) {
  const TWindowRecord* native = NativeAncestor(moved);
  const TPoint surfaceOrigin = SurfaceOriginOf(moved);
  // How far the surface itself travelled. It is zero when the window moves inside a surface that
  // stays put.
  const TPoint surfaceShift{surfaceOrigin.X - surfaceOriginBefore.X, surfaceOrigin.Y - surfaceOriginBefore.Y};
  std::vector<TPixelMove> moves;
  for (const TShownPixels& old : before) {
    TWindowRecord& window = *old.Window;
    const TPoint origin = ClientOriginOnScreen(window);
    TRegion stale = VisibleScreenRegion(window, false);
    if (carryPixels && native) {
      // Shifts the old valid pixels by the window's move and keeps those still visible; the rest
      // becomes stale. If valid pixels spanned x 0 to 80 and the window moves 30 right to show x
      // 30 to 130, then 30 to 110 is carried and 110 to 130 is repainted.
      const TPoint delta{origin.X - old.ClientOrigin.X, origin.Y - old.ClientOrigin.Y};
      TRegion carried = old.Valid;
      carried.Offset(delta.X, delta.Y);
      carried.Combine(carried, stale, cmAnd);
      stale.Combine(stale, carried, cmDiff);
      carried.Offset(-surfaceOrigin.X, -surfaceOrigin.Y);
      // The region is the destination in surface coordinates. A child moved 10 right in a resting
      // surface gets a shift of 10 - 0 = 10; a native window moved 10 right gets 10 - 10 = 0, as
      // its surface took the pixels along.
      moves.push_back({native->Handle, std::move(carried), {delta.X - surfaceShift.X, delta.Y - surfaceShift.Y}});
    }
    stale.Offset(-origin.X, -origin.Y);
    // Descendants are left out because they have entries of their own in `before`, with their own
    // carried pixels.
    ChangeUpdateRegion(window, stale, rfInvalidate | rfErase | rfNoChildren);
  }
  MoveSurfacePixels(moves);
}

// Position and size are chosen independently. With pfNoMove, current (10,10)-(110,60) and
// requested (30,40)-(80,90) give (10,10)-(60,60): the old corner with the new 50 x 50 size.
TRect ResolvedBounds(const TRect& current, const TRect& requested, uint32_t flags) {
  const TPoint position = flags & pfNoMove ? current.TopLeft() : requested.TopLeft();
  const TSize size =
      flags & pfNoSize ? TSize{current.Width(), current.Height()} : TSize{requested.Width(), requested.Height()};
  return TRect::FromSize(position, size);
}

// Works out all values before the first send and afterwards uses only the handle, because a
// procedure may move or destroy the window while handling a message. The placement lives on the
// stack, so its pointer holds only during the send.
void AnnouncePlacement(TWindowRecord& window, const TRect& oldBounds, TWindowHandle insertAfter, uint32_t flags) {
  const TWindowHandle handle = window.Handle;
  const TWindowPlacement placement{handle, insertAfter, window.Bounds, flags};
  const bool moved = window.Bounds.TopLeft() != oldBounds.TopLeft();
  const bool sized = window.Bounds.Width() != oldBounds.Width() || window.Bounds.Height() != oldBounds.Height();
  // msgMove carries the client area's corner in the parent's coordinates, not the window's: bounds
  // at (100,50) with a client area at (4,20) give (104,70).
  const TPoint clientPosition = OffsetRect(window.ClientArea, window.Bounds.Left, window.Bounds.Top).TopLeft();
  const TPoint clientSize = {window.ClientArea.Width(), window.ClientArea.Height()};
  SendWindowMessage(handle, msgWindowPositionChanged, 0, reinterpret_cast<int64_t>(&placement));
  if (moved) SendWindowMessage(handle, msgMove, 0, PackPoint(clientPosition));
  if (sized) SendWindowMessage(handle, msgSize, 0, PackPoint(clientSize));
}

// The front-most of the windows, visible by their own style, whose bounds hold the screen point.
TWindowHandle FrontmostShowingAt(const std::vector<TWindowHandle>& windows, TPoint point) {
  for (TWindowHandle handle : windows) {
    const TWindowRecord& window = *FindWindowRecord(handle);
    if ((window.Style & wsVisible) && PtInRect(ScreenRectOf(window), point)) return handle;
  }
  return 0;
}

// The front-most top-level window under the point, else the front-most window under it that lives in a
// foreign window there.
TWindowHandle FrontmostRootWindowAt(const TPlatformState& state, TPoint point) {
  if (const TWindowHandle topLevel = FrontmostShowingAt(state.TopLevel, point)) return topLevel;
  for (TWindowHandle handle : state.ForeignRoots) {
    const TWindowRecord& foreign = *FindWindowRecord(handle);
    if (!PtInRect(foreign.Bounds, point)) continue;
    // A foreign window with none of its child records under the point is passed over, and the
    // search goes on to the next.
    if (const TWindowHandle inside = FrontmostShowingAt(foreign.Children, point)) return inside;
  }
  return 0;
}

// Moves, sizes and restacks the record; with `tellBackEnd` its native window follows (not when the back
// end reported the change itself).
bool PlaceRecord(TWindowRecord& window, TWindowHandle insertAfter, const TRect& bounds, uint32_t flags,
                 bool tellBackEnd) {
  TPlatformState& state = RequireState();
  const TWindowHandle handle = window.Handle;
  const TRect oldBounds = window.Bounds;
  const TRect newBounds = ResolvedBounds(oldBounds, bounds, flags);
  const bool restack = !(flags & pfNoZOrder);
  // A call that changes nothing succeeds without messages. A requested restack goes on even if the
  // window is already in that place.
  if (newBounds == oldBounds && !restack) return true;

  // These three snapshots describe the old state and can't be recovered once the order and bounds
  // below have changed.
  const TRegion oldOccupied = OccupiedScreenRegion(window);
  const std::vector<TShownPixels> before = ShownPixelsOfSubtree(window);
  const TPoint surfaceOriginBefore = SurfaceOriginOf(window);
  std::vector<TWindowHandle>& siblings = Siblings(state, window.Parent);
  if (restack) PlaceInZOrder(siblings, handle, insertAfter);
  window.Bounds = newBounds;
  if (window.Native && tellBackEnd) {
    if (newBounds != oldBounds) state.Backend->MoveNativeWindow(handle, newBounds);
    // The neighbour is read after the list was reordered, so it names the new place.
    if (restack) state.Backend->RestackNativeWindow(handle, SiblingInFront(siblings, handle));
  }
  // The client area is relative to the window, so a plain move leaves it valid. A new size needs
  // it recalculated before the refresh below, which relies on client origins.
  if (newBounds.Width() != oldBounds.Width() || newBounds.Height() != oldBounds.Height()) AskForClientArea(window);

  // A window that was not on the screen before and is not now has nothing to repaint.
  if (!oldOccupied.IsEmpty() || IsShowing(window)) {
    TRegion uncovered = oldOccupied;
    // Old area minus new area: a window moved 30 pixels right uncovers a strip 30 wide at its
    // left, which the windows behind must paint.
    uncovered.Combine(uncovered, OccupiedScreenRegion(window), cmDiff);
    RefreshMovedSubtree(window, before, surfaceOriginBefore, !(flags & pfNoCopyBits));
    InvalidateUncovered(window.Parent, uncovered);
  }
  // Announced last, when record, native window and update regions agree. A pure restack sends none
  // of these messages.
  if (newBounds != oldBounds) AnnouncePlacement(window, oldBounds, insertAfter, flags);
  return true;
}

}  // namespace

// Gives null without a running platform, for handle 0 and for unknown handles. Foreign windows and
// windows being destroyed are still found. The pointer ends with the record, so look it up again
// after anything that may destroy windows.
TWindowRecord* FindWindowRecord(TWindowHandle window) {
  TPlatformState* state = RunningState();
  if (!state || !window) return nullptr;
  auto found = state->Windows.find(window);
  return found == state->Windows.end() ? nullptr : found->second.get();
}

// Recurses through ClientOriginOnScreen up to the window without a parent. A child at (10,10) in a
// top-level window at (100,50) whose client area starts at (4,20) lands at (114,80).
TRect ScreenRectOf(const TWindowRecord& window) {
  const TWindowRecord* parent = FindWindowRecord(window.Parent);
  if (!parent) return window.Bounds;
  const TPoint origin = ClientOriginOnScreen(*parent);
  return OffsetRect(window.Bounds, origin.X, origin.Y);
}

TPoint ClientOriginOnScreen(const TWindowRecord& window) {
  const TRect screen = ScreenRectOf(window);
  return {screen.Left + window.ClientArea.Left, screen.Top + window.ClientArea.Top};
}

// One hidden ancestor is enough to hide the window, whatever its own style says. Owners play no
// part.
bool IsShowing(const TWindowRecord& window) {
  for (const TWindowRecord* node = &window; node; node = FindWindowRecord(node->Parent))
    if (!(node->Style & wsVisible)) return false;
  return true;
}

TRect ClientScreenRectOf(const TWindowRecord& window) {
  const TPoint origin = ClientOriginOnScreen(window);
  return OffsetRect(ClientRectOf(window), origin.X, origin.Y);
}

TRect ClientRectOf(const TWindowRecord& window) {
  return {0, 0, window.ClientArea.Width(), window.ClientArea.Height()};
}

// Collects breadth first, so a parent comes before its children and the reversed list is fit for
// destruction. The loop uses an index because push_back may move the vector's storage.
std::vector<TWindowRecord*> WindowSubtree(TWindowRecord& window) {
  std::vector<TWindowRecord*> members{&window};
  for (size_t i = 0; i < members.size(); ++i)
    for (TWindowHandle child : members[i]->Children) members.push_back(FindWindowRecord(child));
  return members;
}

// A top-level window's owner as the parameters name it, when it is a window.
TWindowHandle OwnerFor(TPlatformState& state, const TWindowParams& params) {
  // A window with a parent gets no owner; ReparentWindow keeps the same rule.
  if (params.Parent || !params.Owner) return 0;
  const TWindowRecord* owner = FindWindowRecord(params.Owner);
  if (!owner) owner = AdoptForeignWindow(state, params.Owner);
  // An owner being destroyed is refused: its owned windows have already been dealt with, so a new
  // one would outlive it and name a missing record.
  return owner && !owner->Destroying ? owner->Handle : 0;
}

// Enters the record in the table and tree, makes the native window if needed, and only then sends
// messages, so the procedure can already use the handle. Returns 0 if the parent can't be found or
// adopted, or the native window can't be made.
TWindowHandle CreateWindowHandle(const TWindowParams& params) {
  TPlatformState& state = RequireState();
  if (params.Parent && !FindWindowRecord(params.Parent) && !AdoptForeignWindow(state, params.Parent)) return 0;
  auto record = std::make_unique<TWindowRecord>();
  const TWindowHandle handle = ++state.LastHandle;
  record->Handle = handle;
  record->Parent = params.Parent;
  record->Owner = OwnerFor(state, params);
  record->Bounds = params.Bounds;
  // Visibility is held back because SetWindowVisible returns early when the bit is already set,
  // which would skip msgShow and the showing of the native window.
  record->Style = params.Style & ~uint32_t{wsVisible};
  record->Procedure = params.Procedure;
  record->Context = params.Context;
  record->BackgroundColor = params.BackgroundColor;
  record->Cursor = params.Cursor;
  // The reference stays good after the move below, since only the owning pointer changes hands,
  // not the record.
  TWindowRecord& window = *record;
  state.Windows.emplace(handle, std::move(record));
  // A new window starts in front of its siblings.
  Siblings(state, params.Parent).insert(Siblings(state, params.Parent).begin(), handle);
  if (NeedsNativeWindow(window) && !MakeNativeWindow(state, window)) {
    std::erase(Siblings(state, params.Parent), handle);
    // Copied because erasing the record on the next line ends `window`.
    const TWindowHandle owner = window.Owner;
    state.Windows.erase(handle);
    ReleaseForeignWindowIfEmpty(state, params.Parent);
    ReleaseForeignWindowIfEmpty(state, owner);
    return 0;
  }
  AskForClientArea(window);
  SendWindowMessage(handle, msgCreate);
  if (params.Style & wsVisible) SetWindowVisible(handle, true);
  // The procedure may have destroyed the window while handling the messages above.
  return IsWindowHandleValid(handle) ? handle : 0;
}

// Gathers the handles before destroying, because destruction erases from the table being walked. A
// window that went meanwhile is harmless: DestroyWindowHandle returns false for it.
void DestroyOwnedWindows(const std::vector<TWindowHandle>& owners) {
  const TPlatformState* state = RunningState();
  if (!state) return;
  std::vector<TWindowHandle> owned;
  for (const auto& [handle, record] : state->Windows)
    if (record->Owner && std::find(owners.begin(), owners.end(), record->Owner) != owners.end())
      owned.push_back(handle);
  for (TWindowHandle window : owned) DestroyWindowHandle(window);
}

// Destroys owned windows first, then sends msgDestroy through the subtree, children before
// parents, and only then removes the records. Returns false for unknown and foreign windows and
// for ones already being destroyed.
bool DestroyWindowHandle(TWindowHandle handle) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window || window->Destroying || window->Foreign) return false;
  TPlatformState& state = RequireState();
  std::vector<TWindowHandle> handles;
  for (const TWindowRecord* member : WindowSubtree(*window)) handles.insert(handles.begin(), member->Handle);
  DestroyOwnedWindows(handles);
  // Destroying the owned windows ran window procedures, so this window may be gone or on its way
  // out by now.
  window = FindWindowRecord(handle);
  if (!window || window->Destroying) return false;
  const TWindowHandle parent = window->Parent;
  const TWindowHandle owner = window->Owner;
  const TRegion uncovered = OccupiedScreenRegion(*window);
  std::vector<TWindowRecord*> members = WindowSubtree(*window);
  // Marked before any msgDestroy is sent, so a procedure that calls DestroyWindowHandle on a
  // member gets false and the records last through the loop.
  for (TWindowRecord* member : members) member->Destroying = true;
  handles.clear();
  // Gathered afresh, as the tree may have changed since the first list. With root R, children A
  // and B, and C inside A, the order is C, B, A, R.
  for (auto member = members.rbegin(); member != members.rend(); ++member) handles.push_back((*member)->Handle);
  for (TWindowHandle member : handles) SendWindowMessage(member, msgDestroy);
  // A parent without a record has no list to leave, and Siblings would dereference null for it.
  if (FindWindowRecord(parent) || !parent) std::erase(Siblings(state, parent), handle);
  if (FindWindowRecord(handle)->Native) state.Backend->DestroyNativeWindow(handle);
  for (TWindowHandle member : handles) RemoveFromTable(state, member);
  InvalidateUncovered(parent, uncovered);
  ReleaseForeignWindowIfEmpty(state, parent);
  ReleaseForeignWindowIfEmpty(state, owner);
  return true;
}

bool IsWindowHandleValid(TWindowHandle window) { return FindWindowRecord(window) != nullptr; }

bool SetWindowProcedure(TWindowHandle handle, TWindowProcedure procedure, void* context) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return false;
  window->Procedure = procedure;
  window->Context = context;
  return true;
}

TWindowHandle WindowParent(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->Parent : 0;
}

TWindowHandle WindowOwner(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->Owner : 0;
}

// Handle 0 asks for the top-level windows. The result is a copy, so callers can walk it while
// windows come and go.
std::vector<TWindowHandle> WindowChildren(TWindowHandle handle) {
  if (!handle) return RunningState() ? RunningState()->TopLevel : std::vector<TWindowHandle>{};
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->Children : std::vector<TWindowHandle>{};
}

bool ReparentWindow(TWindowHandle handle, TWindowHandle newParent) {
  TWindowRecord* window = FindWindowRecord(handle);
  // A window placed inside its own subtree would close a loop in the parent chain, and the
  // climbing loops would never end.
  if (!window || window->Foreign || IsInSubtree(newParent, handle)) return false;
  TPlatformState& state = RequireState();
  if (newParent && !FindWindowRecord(newParent) && !AdoptForeignWindow(state, newParent)) return false;
  const TRegion uncovered = OccupiedScreenRegion(*window);
  const TWindowHandle oldParent = window->Parent;
  std::vector<TWindowHandle>& oldSiblings = Siblings(state, oldParent);
  // The old place is remembered so that a failed change of parent can restore the exact order.
  const auto oldPlace = std::find(oldSiblings.begin(), oldSiblings.end(), handle) - oldSiblings.begin();
  oldSiblings.erase(oldSiblings.begin() + oldPlace);
  // Bounds are not converted: the same numbers now count from the new parent's client area.
  window->Parent = newParent;
  Siblings(state, newParent).insert(Siblings(state, newParent).begin(), handle);
  // With the parent unchanged, the call only brings the window to the front of its siblings' list
  // and leaves the native window alone.
  if (oldParent != newParent && !FollowWithNativeWindow(state, *window)) {
    std::erase(Siblings(state, newParent), handle);
    window->Parent = oldParent;
    Siblings(state, oldParent).insert(Siblings(state, oldParent).begin() + oldPlace, handle);
    ReleaseForeignWindowIfEmpty(state, newParent);
    return false;
  }
  InvalidateUncovered(oldParent, uncovered);
  ReleaseForeignWindowIfEmpty(state, oldParent);
  // The exchange clears Owner before the call runs, so the record no longer names the old owner
  // when that one is checked.
  if (newParent && window->Owner) ReleaseForeignWindowIfEmpty(state, std::exchange(window->Owner, 0));
  if (IsShowing(*window)) RedrawWindowArea(handle, nullptr, nullptr, rfInvalidate | rfErase | rfAllChildren);
  return true;
}

uint32_t WindowStyle(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->Style : 0;
}

bool SetWindowStyle(TWindowHandle handle, uint32_t style) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window || window->Foreign) return false;
  // The visible bit keeps its current value, since showing and hiding need the message, native
  // call and repaint of SetWindowVisible.
  window->Style = (style & ~uint32_t{wsVisible}) | (window->Style & wsVisible);
  return true;
}

// Returns whether the window was visible before, not whether the call worked; unknown and foreign
// windows also give false.
bool SetWindowVisible(TWindowHandle handle, bool visible) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window || window->Foreign) return false;
  const bool wasVisible = window->Style & wsVisible;
  if (wasVisible == visible) return wasVisible;
  SendWindowMessage(handle, msgShow, visible ? 1 : 0);
  // msgShow goes out while the style still has its old value, and its handler may destroy the
  // window, hence the new lookup.
  window = FindWindowRecord(handle);
  if (!window) return wasVisible;
  TBackend& backend = *RequireState().Backend;
  if (visible) {
    window->Style |= wsVisible;
    if (window->Native) backend.ShowNativeWindow(handle, true);
    if (IsShowing(*window)) RedrawWindowArea(handle, nullptr, nullptr, rfInvalidate | rfErase | rfAllChildren);
  } else {
    // Taken before the bit is cleared, while the window still counts as covering its area.
    const TRegion uncovered = OccupiedScreenRegion(*window);
    window->Style &= ~uint32_t{wsVisible};
    if (window->Native) backend.ShowNativeWindow(handle, false);
    InvalidateUncovered(window->Parent, uncovered);
  }
  return wasVisible;
}

bool IsWindowEnabled(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return false;
  // A disabled ancestor disables everything inside it.
  for (; window; window = FindWindowRecord(window->Parent))
    if (window->Style & wsDisabled) return false;
  return true;
}

bool IsWindowShowing(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window && IsShowing(*window);
}

bool PlaceWindow(TWindowHandle handle, TWindowHandle insertAfter, const TRect& bounds, uint32_t flags) {
  TWindowRecord* window = FindWindowRecord(handle);
  // A window can't go behind itself: PlaceInZOrder would remove it first, fail to find it and put
  // it in front.
  if (!window || window->Foreign || insertAfter == handle) return false;
  return PlaceRecord(*window, insertAfter, bounds, flags, true);
}

void PlaceWindowAsReported(TWindowRecord& window, const TRect& bounds) {
  // The back end has already moved the native window, so it is not told again. With pfNoZOrder
  // set, the PlaceOnTop argument has no effect on the order.
  PlaceRecord(window, PlaceOnTop, bounds, pfNoZOrder | pfNoActivate, false);
}

TRect WindowBoundsInParent(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->Bounds : TRect{};
}

TRect WindowScreenRect(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? ScreenRectOf(*window) : TRect{};
}

TRect WindowClientRect(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? ClientRectOf(*window) : TRect{};
}

TPoint WindowClientOffset(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window ? window->ClientArea.TopLeft() : TPoint{};
}

// The inverse of ScreenPointToClient: with the client origin at (104,70), client (5,5) is screen
// (109,75). An unknown window gives (0,0), which can't be told from a real point.
TPoint ClientPointToScreen(TWindowHandle handle, TPoint point) {
  const TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return {};
  const TPoint origin = ClientOriginOnScreen(*window);
  return {point.X + origin.X, point.Y + origin.Y};
}

TPoint ScreenPointToClient(TWindowHandle handle, TPoint point) {
  const TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return {};
  const TPoint origin = ClientOriginOnScreen(*window);
  return {point.X - origin.X, point.Y - origin.Y};
}

TPoint LogicalPointToPhysical(TWindowHandle handle, TPoint point) {
  // Logical and physical coordinates are the same here, so only the handle is checked.
  return IsWindowHandleValid(handle) ? point : TPoint{};
}

TPoint PhysicalPointToLogical(TWindowHandle handle, TPoint point) {
  return IsWindowHandleValid(handle) ? point : TPoint{};
}

// Descends from the front-most top-level window under the point into the children of each window whose
// client area holds it.
TWindowHandle WindowAtScreenPoint(TPoint point) {
  const TPlatformState* state = RunningState();
  if (!state) return 0;
  TWindowHandle found = FrontmostRootWindowAt(*state, point);
  for (TWindowHandle inner = found; inner; inner = FrontmostShowingAt(FindWindowRecord(found)->Children, point)) {
    found = inner;
    // Children lie within the client area, so a point on the window's frame ends the descent and
    // the window itself is the answer.
    if (!PtInRect(ClientScreenRectOf(*FindWindowRecord(found)), point)) break;
  }
  return found;
}

}  // namespace Platform
