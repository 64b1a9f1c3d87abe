/*
 * Holds the pointer's shape, show count, clip rectangle and images in the platform state and tells
 * the back end when the look changes. ShowLook gathers these fields into one description, so a
 * setter changes the state first and calls it afterwards. A move made by code is cut to the
 * allowed area, handed to the back end as a warp and then routed as a mouse move.
 */
#include "platform/core/Cursor.h"

#include <algorithm>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

constexpr TCursorHandle FirstImageHandle = 0x10000;

bool IsStandard(TCursorHandle cursor) { return cursor >= scArrow && cursor <= scLastStandard; }

TRect ScreenArea(const TPlatformState& state) {
  const TSize size = state.Backend->ScreenSize();
  return {0, 0, size.Width, size.Height};
}

// Where the pointer may be: the screen, cut to the clip rectangle when one is set.
TRect CursorArea(const TPlatformState& state) { return state.Cursor.Clipped ? state.Cursor.Clip : ScreenArea(state); }

void ShowLook(TPlatformState& state) {
  const TCursorState& cursor = state.Cursor;
  auto image = cursor.Images.find(cursor.Shape);
  state.Backend->ShowCursorLook({cursor.ShowCount >= 0, cursor.Shape,
                                 image == cursor.Images.end() ? nullptr : &image->second, CursorArea(state)});
}

}  // namespace

// Right and bottom are exclusive: on a screen 1920 pixels wide, X = 2000 becomes 1919. An empty
// area would give std::clamp an upper bound below the lower one, so its top-left corner is the
// answer instead.
TPoint ClipToCursorArea(const TPlatformState& state, TPoint point) {
  const TRect area = CursorArea(state);
  if (IsRectEmpty(area)) return {area.Left, area.Top};
  return {std::clamp(point.X, area.Left, area.Right - 1), std::clamp(point.Y, area.Top, area.Bottom - 1)};
}

// Only the window under the pointer sets a shape; its ancestors, asked first, pass the question on up.
void DefaultSetCursor(TMessage& message) {
  const TWindowRecord* window = FindWindowRecord(message.Window);
  if (!window) return;
  if (window->Parent && SendWindowMessage(window->Parent, msgSetCursor, message.WParam, message.LParam)) {
    message.Result = 1;
    return;
  }
  // The parent's handler may have destroyed this window, so the record is looked up again before
  // use.
  window = FindWindowRecord(message.Window);
  // The hit code is cut to the low 32 bits and made signed, so that negative codes keep their
  // sign.
  const auto hitCode = static_cast<int32_t>(static_cast<uint32_t>(message.LParam));
  if (!window || message.Window != message.WParam || hitCode == htError) return;
  const TCursorHandle shape = hitCode == htClient ? window->Cursor : TCursorHandle{scArrow};
  if (!shape) return;
  SetCursorShape(shape);
  message.Result = 1;
}

TCursorHandle CreateCursorFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TPoint hotSpot) {
  TPlatformState* state = RunningState();
  if (!state || !pixels || width <= 0 || height <= 0) return 0;
  TCursorState& cursor = state->Cursor;
  // Counts up from 0x10000 and takes no account of destroyed images, so an old handle doesn't come
  // to name a newer image.
  const TCursorHandle handle = std::max(cursor.LastImage + 1, FirstImageHandle);
  cursor.LastImage = handle;
  cursor.Images[handle] = {width, height, {pixels, pixels + size_t(width) * size_t(height)}, hotSpot};
  return handle;
}

bool DestroyCursorImage(TCursorHandle handle) {
  TPlatformState* state = RunningState();
  if (!state || !state->Cursor.Images.erase(handle)) return false;
  // Shape 0 needs no entry in the map, so this call still works after the erase.
  if (state->Cursor.Shape == handle) SetCursorShape(0);
  return true;
}

const TCursorImage* CursorImageOf(TCursorHandle handle) {
  TPlatformState* state = RunningState();
  if (!state) return nullptr;
  auto image = state->Cursor.Images.find(handle);
  return image == state->Cursor.Images.end() ? nullptr : &image->second;
}

TCursorHandle SetCursorShape(TCursorHandle shape) {
  TPlatformState* state = RunningState();
  if (!state || (shape && !IsStandard(shape) && !state->Cursor.Images.count(shape))) return 0;
  const TCursorHandle previous = std::exchange(state->Cursor.Shape, shape);
  if (previous != shape) ShowLook(*state);
  return previous;
}

TCursorHandle CursorShape() {
  const TPlatformState* state = RunningState();
  return state ? state->Cursor.Shape : 0;
}

bool SetWindowCursor(TWindowHandle handle, TCursorHandle cursor) {
  TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return false;
  window->Cursor = cursor;
  return true;
}

int32_t ShowCursor(bool show) {
  TPlatformState* state = RunningState();
  if (!state) return 0;
  int32_t& count = state->Cursor.ShowCount;
  const bool wasShown = count >= 0;
  count += show ? 1 : -1;
  // Only crossing between 0 and -1 changes the look: from 0 to -1 hides the pointer, from -1 to -2
  // is merely counted.
  if (wasShown != (count >= 0)) ShowLook(*state);
  return count;
}

bool IsCursorShown() {
  const TPlatformState* state = RunningState();
  return state && state->Cursor.ShowCount >= 0;
}

TPoint CursorPosition() {
  const TPlatformState* state = RunningState();
  return state ? state->Cursor.Position : TPoint{};
}

bool SetCursorPosition(TPoint screenPoint) {
  TPlatformState* state = RunningState();
  if (!state) return false;
  const TPoint point = ClipToCursorArea(*state, screenPoint);
  state->Backend->WarpCursor(point);
  RouteMouseMove(point);
  return true;
}

bool ClipCursor(const TRect* rect) {
  TPlatformState* state = RunningState();
  if (!state) return false;
  TCursorState& cursor = state->Cursor;
  cursor.Clipped = rect != nullptr;
  cursor.Clip = rect ? IntersectRect(*rect, ScreenArea(*state)) : TRect{};
  ShowLook(*state);
  // The position is checked against the new area, so the clip state above must be set first.
  // Without a rectangle the screen itself is the limit.
  const TPoint inside = ClipToCursorArea(*state, cursor.Position);
  if (inside != cursor.Position) SetCursorPosition(inside);
  return true;
}

TRect CursorClipRect() {
  const TPlatformState* state = RunningState();
  return state ? CursorArea(*state) : TRect{};
}

bool IsCursorClipped() {
  const TPlatformState* state = RunningState();
  return state && state->Cursor.Clipped;
}

}  // namespace Platform
