/*
 * Reports screen size, density and monitors, and maps cursor numbers to platform shapes.
 * Measurements are asked of the platform at each call and not stored, so they follow changes. The
 * monitor list has at least one entry, which WorkAreaRect and MonitorFromPoint depend on when they
 * take the first. Cursor numbers pass through the table filled by SetCursors before the standard
 * shapes are considered.
 */
#include "platform/vcl/Screen.h"

#include "platform/core/Platform.h"

using Platform::TPoint;
using Platform::TRect;

namespace {

constexpr int32_t DefaultPixelsPerInch = 96;

}  // namespace

TScreen::TScreen() : TComponent(nullptr) {}

int32_t TScreen::PixelsPerInch() const {
  // Before the platform has started there is no backend to ask, so density falls back to 96 here,
  // and width and height to 0.
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenPixelsPerInch() : DefaultPixelsPerInch;
}

int32_t TScreen::Width() const {
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenSize().Width : 0;
}

int32_t TScreen::Height() const {
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenSize().Height : 0;
}

TRect TScreen::DesktopRect() const {
  TRect desktop;
  for (const TMonitor& monitor : Monitors()) desktop = Platform::UnionRect(desktop, monitor.BoundsRect);
  return desktop;
}

TRect TScreen::WorkAreaRect() const { return Monitors().front().WorkareaRect; }

std::vector<TMonitor> TScreen::Monitors() const {
  std::vector<TMonitor> monitors;
  for (int32_t index = 0; index < Platform::MonitorCount(); ++index) {
    TMonitor monitor;
    monitor.Handle = Platform::MonitorAt(index);
    monitor.MonitorNum = index;
    monitor.BoundsRect = Platform::MonitorBounds(monitor.Handle);
    monitor.WorkareaRect = Platform::MonitorWorkArea(monitor.Handle);
    uint32_t x = 0, y = 0;
    const bool measured = Platform::MonitorDensity(monitor.Handle, Platform::dkEffective, x, y);
    // Only the horizontal density is kept; a monitor that cannot be measured takes that of the
    // screen.
    monitor.PixelsPerInch = measured ? static_cast<int32_t>(x) : PixelsPerInch();
    monitor.Primary = index == 0;
    monitors.push_back(monitor);
  }
  // With no monitor listed, one stands for the whole screen, its work area equal to its bounds.
  if (monitors.empty()) {
    TMonitor screen;
    screen.BoundsRect = screen.WorkareaRect = {0, 0, Width(), Height()};
    screen.PixelsPerInch = PixelsPerInch();
    monitors.push_back(screen);
  }
  return monitors;
}

TMonitor TScreen::MonitorFromPoint(TPoint point) const {
  const std::vector<TMonitor> monitors = Monitors();
  const Platform::TMonitorHandle nearest = Platform::MonitorFromPoint(point, true);
  for (const TMonitor& monitor : monitors) {
    if (monitor.Handle == nearest) return monitor;
  }
  // The monitors are listed and the nearest one found by separate calls, so a handle with no match
  // is possible; the first monitor then answers.
  return monitors.front();
}

intptr_t TScreen::Cursors(TCursor cursor) const {
  // An entry in the table comes first, so it can replace a standard shape. Other numbers pass
  // through only from crSizeAll up to -1; the rest become crDefault.
  const auto it = FCursors.find(cursor);
  if (it != FCursors.end()) return it->second;
  // The standard shapes stand for themselves: their number is their handle.
  return cursor < 0 && cursor >= crSizeAll ? cursor : crDefault;
}

Platform::TCursorHandle TScreen::CursorShape(TCursor cursor) const {
  const intptr_t handle = Cursors(cursor);
  // The switch looks at the handle, not at the number asked for, so an entry whose handle is
  // crHandPoint shows the hand.
  switch (handle) {
    case crNone:
      return 0;
    case crCross:
      return Platform::scCross;
    case crIBeam:
      return Platform::scIBeam;
    case crSizeNESW:
      return Platform::scSizeNortheastSouthwest;
    case crSizeNS:
      return Platform::scSizeNorthSouth;
    case crSizeNWSE:
      return Platform::scSizeNorthwestSoutheast;
    case crSizeWE:
      return Platform::scSizeWestEast;
    case crUpArrow:
      return Platform::scUpArrow;
    case crHourGlass:
      return Platform::scWait;
    case crNo:
      return Platform::scNo;
    case crHandPoint:
      return Platform::scHand;
    case crSizeAll:
      return Platform::scSizeAll;
    default:
      // The arrow, the default and numbers the table does not know; handles of its own are above them.
      return handle > 0 ? handle : Platform::scArrow;
  }
}

void TScreen::SetCursors(TCursor cursor, intptr_t handle) {
  // Zero removes the entry, which brings a standard number back to its own shape.
  if (handle == 0) {
    FCursors.erase(cursor);
  } else {
    FCursors[cursor] = handle;
  }
}
