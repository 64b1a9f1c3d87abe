/*
 * Ties window records to the windows of the window system. One part finds the native window whose
 * surface a record is drawn into and keeps records of foreign windows while something lives in
 * them or is owned by them. Another gathers changed surface rectangles during a pass and presents
 * them together at its end. The Route functions carry the back end's reports the other way, into
 * update regions, placement, focus, capture and destruction; those given a handle look it up first
 * and ignore one that is unknown or of the wrong kind.
 */
#include "platform/core/NativeWindows.h"

#include <algorithm>
#include <utility>

#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Character messages do not count, so ForwardToForeign drops them.
bool IsKeyMessage(uint32_t id) {
  return id == msgKeyDown || id == msgKeyUp || id == msgSystemKeyDown || id == msgSystemKeyUp;
}

// A native window counts as inside itself, because NativeAncestor starts its walk at the window
// given. A handle without a record, such as 0, is inside nothing.
bool IsInside(TWindowHandle candidate, const TWindowRecord& native) {
  const TWindowRecord* window = FindWindowRecord(candidate);
  return window && NativeAncestor(*window) == &native;
}

// Moves the foreign window's record to its new place; what that shows of the windows in it that they did
// not show before is to be repainted. Regions are compared in the foreign window's client coordinates.
void MoveForeignRecord(TWindowRecord& foreign, const TRect& screenRect) {
  // The old regions are taken relative to the old origin, so that a plain move compares equal.
  // With the foreign window going from X 100 to 300, a child shown at screen X 110 and then 310 is
  // at 10 both times, and nothing is repainted. This loop has to finish before Bounds changes.
  std::vector<TRegion> before;
  for (TWindowHandle child : foreign.Children) {
    TRegion shown = OccupiedScreenRegion(*FindWindowRecord(child));
    shown.Offset(-foreign.Bounds.Left, -foreign.Bounds.Top);
    before.push_back(std::move(shown));
  }
  foreign.Bounds = screenRect;
  foreign.ClientArea = {0, 0, screenRect.Width(), screenRect.Height()};
  for (size_t i = 0; i < foreign.Children.size(); ++i) {
    TWindowRecord& child = *FindWindowRecord(foreign.Children[i]);
    TRegion shown = OccupiedScreenRegion(child);
    shown.Offset(-screenRect.Left, -screenRect.Top);
    // Shown now minus shown before leaves only what was newly uncovered.
    shown.Combine(shown, before[i], cmDiff);
    const TPoint client = ClientOriginOnScreen(child);
    // From the foreign window's client coordinates to the child's: with the foreign origin at X
    // 300 and the child's client origin at 310, X 10 becomes 0.
    shown.Offset(screenRect.Left - client.X, screenRect.Top - client.Y);
    ChangeUpdateRegion(child, shown, rfInvalidate | rfErase | rfAllChildren);
  }
}

}  // namespace

// The walk begins with the window itself and ends with nullptr at a foreign window or when the
// parents run out, so a foreign window never has a native ancestor.
TWindowRecord* NativeAncestor(const TWindowRecord& window) {
  for (const TWindowRecord* node = &window; node && !node->Foreign; node = FindWindowRecord(node->Parent))
    if (node->Native) return const_cast<TWindowRecord*>(node);
  return nullptr;
}

TPoint SurfaceOrigin(const TWindowRecord& native) { return ScreenRectOf(native).TopLeft(); }

bool NeedsNativeWindow(const TWindowRecord& window) {
  if (window.Foreign) return false;
  const TWindowRecord* parent = FindWindowRecord(window.Parent);
  return !parent || parent->Foreign;
}

// The foreign parent is tested before the style, so a window with wsPopup inside a foreign window
// is still embedded.
TNativeWindowParams NativeParamsOf(const TWindowRecord& window) {
  const TWindowRecord* parent = FindWindowRecord(window.Parent);
  const bool translucent = (window.Style & wsTranslucent) != 0;
  if (parent && parent->Foreign) return {nrEmbedded, parent->Handle, window.Bounds, translucent};
  return {window.Style & wsPopup ? nrPopup : nrTopLevel, 0, window.Bounds, translucent};
}

// Adopting twice gives the same record; a handle of one of the program's own windows gives
// nullptr.
TWindowRecord* AdoptForeignWindow(TPlatformState& state, TWindowHandle foreign) {
  if (TWindowRecord* known = FindWindowRecord(foreign)) return known->Foreign ? known : nullptr;
  TRect screenRect;
  // Foreign handles must lie below FirstOwnWindowHandle, which keeps them from colliding with the
  // program's own in the one table. The back end is asked last, and its refusal leaves no record
  // behind.
  if (foreign <= 0 || foreign >= FirstOwnWindowHandle || !state.Backend->AdoptForeignWindow(foreign, screenRect))
    return nullptr;
  auto record = std::make_unique<TWindowRecord>();
  record->Handle = foreign;
  record->Bounds = screenRect;
  record->ClientArea = {0, 0, screenRect.Width(), screenRect.Height()};
  record->Style = wsVisible;
  record->Foreign = true;
  // The record stays where it is on the heap when its owning pointer moves into the table, so this
  // reference remains valid.
  TWindowRecord& adopted = *record;
  state.Windows.emplace(foreign, std::move(record));
  state.ForeignRoots.push_back(foreign);
  return &adopted;
}

void ReleaseForeignWindowIfEmpty(TPlatformState& state, TWindowHandle foreign) {
  const TWindowRecord* window = FindWindowRecord(foreign);
  if (!window || !window->Foreign || !window->Children.empty()) return;
  // Owned windows are not among the children, so the whole table has to be searched for them.
  for (const auto& [handle, record] : state.Windows)
    if (record->Owner == foreign) return;
  // The pointer found above is dead once the table entry is erased; from there on only the handle
  // is used.
  std::erase(state.ForeignRoots, foreign);
  ForgetInputWindow(state, foreign);
  state.Windows.erase(foreign);
  state.Backend->ReleaseForeignWindow(foreign);
}

// The result is a copy, so the caller may create or destroy windows while walking it.
std::vector<TWindowHandle> WindowRoots(const TPlatformState& state) {
  std::vector<TWindowHandle> roots = state.TopLevel;
  roots.insert(roots.end(), state.ForeignRoots.begin(), state.ForeignRoots.end());
  return roots;
}

// Outside a pass the rectangle is presented at once; inside one it is merged into the window's
// single entry. Rectangles covering X 0 to 10 and X 20 to 30 become one from 0 to 30, the gap
// included.
void MarkForPresent(TPlatformState& state, TWindowHandle native, const TRect& surfaceRect) {
  if (IsRectEmpty(surfaceRect)) return;
  if (state.PassDepth == 0) {
    state.Backend->Present(native, surfaceRect);
    return;
  }
  // The list is kept sorted by handle, which the binary search relies on; a new entry must go in
  // at the place found.
  std::vector<TPendingPresent>& pending = state.PendingPresents;
  auto place =
      std::lower_bound(pending.begin(), pending.end(), native,
                       [](const TPendingPresent& entry, TWindowHandle handle) { return entry.Native < handle; });
  if (place == pending.end() || place->Native != native) place = pending.insert(place, {native, {}});
  place->Rect = UnionRect(place->Rect, surfaceRect);
}

void DropPendingPresent(TPlatformState& state, TWindowHandle native) {
  std::erase_if(state.PendingPresents, [&](const TPendingPresent& entry) { return entry.Native == native; });
}

// The list is taken before presenting, so that a present cannot change it underfoot, and handed back
// emptied, so that the next pass reuses its memory.
void PresentPending(TPlatformState& state) {
  std::vector<TPendingPresent> pending = std::exchange(state.PendingPresents, {});
  // A window may have been destroyed since it was marked, so each is looked up again.
  for (const TPendingPresent& entry : pending)
    if (FindWindowRecord(entry.Native)) state.Backend->Present(entry.Native, entry.Rect);
  // The memory is handed back only if presenting marked nothing new; swapping otherwise would lose
  // those marks.
  if (state.PendingPresents.empty()) {
    pending.clear();
    state.PendingPresents.swap(pending);
  }
}

void ForwardToForeign(TPlatformState& state, const TMessage& message) {
  if (!IsKeyMessage(message.Id)) return;
  // The held keys and buttons are those at the time of forwarding, as the message itself does not
  // supply them here.
  const TForwardedKey key{message.Id, static_cast<uint32_t>(message.WParam), UnpackKeyInfo(message.LParam),
                          CurrentMouseKeys(state)};
  state.Backend->SendKeyToForeign(message.Window, key);
}

bool IsNativeWindow(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window && window->Native;
}

bool IsForeignWindow(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window && window->Foreign;
}

intptr_t NativeWindowId(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  return window && window->Native ? RequireState().Backend->NativeWindowId(handle) : 0;
}

bool TranslucentWindowsAvailable() {
  const TPlatformState* state = RunningState();
  return state && state->Backend->SystemFacts().TranslucentWindows;
}

void RouteExpose(TWindowHandle handle, const TRect& rect) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window || !window->Native) return;
  // From window to client coordinates: with a frame 4 pixels wide, X 0 becomes -4, so exposed
  // parts of the frame get negative coordinates.
  const TRegion area(OffsetRect(rect, -window->ClientArea.Left, -window->ClientArea.Top));
  ChangeUpdateRegion(*window, area, rfInvalidate | rfErase | rfAllChildren);
}

void RouteConfigure(TWindowHandle handle, const TRect& bounds) {
  const TWindowRecord* window = FindWindowRecord(handle);
  if (window && window->Native) PlaceWindowAsReported(*FindWindowRecord(handle), bounds);
}

void RouteForeignMoved(TWindowHandle handle, const TRect& screenRect) {
  TWindowRecord* foreign = FindWindowRecord(handle);
  if (foreign && foreign->Foreign && foreign->Bounds != screenRect) MoveForeignRecord(*foreign, screenRect);
}

// A native window of the program is destroyed itself; for a foreign one the windows it owns go
// first, then those in it. Any other window is left alone.
void RouteDestroyed(TWindowHandle handle) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return;
  if (!window->Foreign) {
    if (window->Native) DestroyWindowHandle(handle);
    return;
  }
  // The last window it owns going may let the foreign window go as well.
  DestroyOwnedWindows({handle});
  window = FindWindowRecord(handle);
  if (!window) return;
  // Copied because destroying a child changes the list being walked.
  const std::vector<TWindowHandle> inside = window->Children;
  for (TWindowHandle child : inside) DestroyWindowHandle(child);
}

void RouteCaptureLost() {
  TPlatformState* state = RunningState();
  if (!state || !state->Input.Capture) return;
  // The capture is cleared before the message goes out, so the receiver already sees it free, and
  // a capture it takes while handling the message is not wiped afterwards.
  const TWindowHandle previous = std::exchange(state->Input.Capture, 0);
  SendWindowMessage(previous, msgCaptureChanged, 0, 0);
}

void RouteFocusIn(TWindowHandle handle) {
  TPlatformState* state = RunningState();
  TWindowRecord* native = FindWindowRecord(handle);
  if (!state || !native || !native->Native || IsInside(state->Input.Focus, *native)) return;
  // The remembered window is used up here. It gets the focus only if it still exists inside this
  // native window and is enabled; otherwise the native window takes it.
  const TWindowHandle last = std::exchange(native->LastFocus, 0);
  const bool lastStillThere = IsInside(last, *native) && IsWindowEnabled(last);
  ChangeFocus(*state, lastStillThere ? last : handle, false);
}

void RouteFocusOut(TWindowHandle handle) {
  TPlatformState* state = RunningState();
  TWindowRecord* native = FindWindowRecord(handle);
  if (!state || !native || !native->Native || !IsInside(state->Input.Focus, *native)) return;
  // Remembered for the next RouteFocusIn, and before ChangeFocus, which takes the focus away.
  native->LastFocus = state->Input.Focus;
  ChangeFocus(*state, 0, false);
}

void RoutePointerLeft() {
  if (TPlatformState* state = RunningState()) PointerLeftTheWindows(*state);
}

}  // namespace Platform
