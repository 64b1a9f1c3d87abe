/*
 * Measures a drag by pointer movement while the pointer is hidden and wrapped inside a rectangle.
 * BeginMouseRelocation fills one process-wide record, each MouseRelocationDelta call measures from
 * the last recorded position and moves that position on, and EndMouseRelocation puts the pointer
 * back. Reading a delta therefore consumes it, and one drag should have one reader.
 */
#include "src/controls/MouseRelocation.h"

#include "platform/core/Cursor.h"
#include "platform/core/Monitors.h"

using Platform::TPoint;
using Platform::TRect;

namespace {

// Far enough from the monitor's edge that a fast move never reaches it between two steps.
constexpr int32_t EdgeMargin = 32;
constexpr int32_t TouchMultiplier = 3;

struct TRelocation {
  bool Running = false;
  TPoint Origin;
  TPoint Last;
  TShiftState Shift = 0;
  int32_t Multiplier = 1;
  TRect Area;
};

TRelocation& State() {
  static TRelocation relocation;
  return relocation;
}

bool FromTouchOrPen(TShiftState shift) { return (shift & (ssTouch | ssPen)) != 0; }

TRect AreaAround(TPoint point) {
  // An active cursor clip narrows the area, since a pointer confined by it could not reach the
  // monitor's own edge margins.
  TRect area = Platform::MonitorBounds(Platform::MonitorFromPoint(point, true));
  if (Platform::IsCursorClipped()) area = Platform::IntersectRect(area, Platform::CursorClipRect());
  return Platform::InflateRect(area, -EdgeMargin, -EdgeMargin);
}

// The same point inside the area, as if its left and right (top and bottom) edges met.
TPoint Wrapped(TPoint point, const TRect& area) {
  // With an area from 32 to 1888, x = 20 becomes 1888 + 20 - 32 = 1876: the 12 pixels of overshoot
  // are kept.
  if (point.X < area.Left) {
    point.X = area.Right + point.X - area.Left;
  } else if (point.X > area.Right) {
    point.X = point.X + area.Left - area.Right;
  }
  if (point.Y < area.Top) {
    point.Y = area.Bottom + point.Y - area.Top;
  } else if (point.Y > area.Bottom) {
    point.Y = point.Y + area.Top - area.Bottom;
  }
  return point;
}

}  // namespace

bool BeginMouseRelocation(TPoint screenPoint, TShiftState shift) {
  TRelocation& relocation = State();
  if (relocation.Running) return false;
  Platform::ShowCursor(false);
  relocation = {
      true, screenPoint, screenPoint, shift, FromTouchOrPen(shift) ? TouchMultiplier : 1, AreaAround(screenPoint)};
  return true;
}

TPoint MouseRelocationDelta() {
  TRelocation& relocation = State();
  const TPoint now = Platform::CursorPosition();
  // A move of 5 pixels to the right gives -5, or -15 at the touch multiplier.
  const TPoint delta{(relocation.Last.X - now.X) * relocation.Multiplier,
                     (relocation.Last.Y - now.Y) * relocation.Multiplier};
  relocation.Last = now;
  if (FromTouchOrPen(relocation.Shift)) return delta;
  const TPoint wrapped = Wrapped(now, relocation.Area);
  if (wrapped == now) return delta;
  // A pointer that cannot be moved stays where it is, and the next step measures from there.
  if (!Platform::SetCursorPosition(wrapped)) return {};
  // The jump must not count as travel: measured from 20 instead of 1876, the next delta would be
  // off by 1856.
  relocation.Last = wrapped;
  return delta;
}

void EndMouseRelocation() {
  TRelocation& relocation = State();
  // Without a running relocation there is no origin to return to and no hidden pointer to show.
  if (!relocation.Running) return;
  if (!FromTouchOrPen(relocation.Shift)) Platform::SetCursorPosition(relocation.Origin);
  Platform::ShowCursor(true);
  // Only the flag is cleared; shift, multiplier and area keep their last values until the next
  // begin.
  relocation.Running = false;
}

bool MouseRelocationRunning() { return State().Running; }
TShiftState MouseRelocationShift() { return State().Shift; }
int32_t MouseRelocationMultiplier() { return State().Multiplier; }
void SetMouseRelocationMultiplier(int32_t multiplier) { State().Multiplier = multiplier; }
TRect MouseRelocationArea() { return State().Area; }
