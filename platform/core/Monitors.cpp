/*
 * Answers questions about the displays and the system by asking the running back end afresh on
 * each call; nothing is cached here. A monitor handle is its place in the back end's list plus
 * one, so it only means something against the list of the moment. Two helpers fetch the list and
 * the system facts, giving an empty list or default facts without a running platform, and the
 * public functions derive their 0, false or empty answers from that.
 */
#include "platform/core/Monitors.h"

#include <limits>
#include <vector>

#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// Each call asks the back end again, so a function that walks the list takes one copy and sticks
// to it.
std::vector<TMonitorInfo> AllMonitors() {
  const TPlatformState* state = RunningState();
  return state ? state->Backend->Monitors() : std::vector<TMonitorInfo>{};
}

TSystemFacts Facts() {
  const TPlatformState* state = RunningState();
  return state ? state->Backend->SystemFacts() : TSystemFacts{};
}

// Handle 1 is element 0: with two monitors 1 and 2 are found, 0 and 3 are refused. On failure info
// is left as it was.
bool FindMonitor(TMonitorHandle monitor, TMonitorInfo& info) {
  const std::vector<TMonitorInfo> monitors = AllMonitors();
  if (monitor < 1 || monitor > static_cast<TMonitorHandle>(monitors.size())) return false;
  info = monitors[size_t(monitor - 1)];
  return true;
}

// The width is widened before multiplying, since a 65536 by 65536 rectangle has more pixels than
// 32 bits hold.
int64_t Area(const TRect& rect) { return IsRectEmpty(rect) ? 0 : int64_t{rect.Width()} * rect.Height(); }

// How far the point is from the rectangle, squared (0 inside it).
int64_t SquaredDistance(const TRect& rect, TPoint point) {
  // Right and Bottom lie just outside the rectangle, hence the + 1: with Right 1920, X 1919 is at
  // distance 0 and X 1920 at distance 1.
  const int64_t dx = point.X < rect.Left     ? int64_t{rect.Left} - point.X
                     : point.X >= rect.Right ? int64_t{point.X} - rect.Right + 1
                                             : 0;
  const int64_t dy = point.Y < rect.Top       ? int64_t{rect.Top} - point.Y
                     : point.Y >= rect.Bottom ? int64_t{point.Y} - rect.Bottom + 1
                                              : 0;
  return dx * dx + dy * dy;
}

// The strict comparison lets the earlier monitor win a tie; an empty list gives 0.
TMonitorHandle NearestTo(const std::vector<TMonitorInfo>& monitors, TPoint point) {
  TMonitorHandle best = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t distance = SquaredDistance(monitors[i].Bounds, point);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<TMonitorHandle>(i + 1);
    }
  }
  return best;
}

}  // namespace

int32_t MonitorCount() { return static_cast<int32_t>(AllMonitors().size()); }

TMonitorHandle MonitorAt(int32_t index) { return index >= 0 && index < MonitorCount() ? index + 1 : 0; }

TMonitorHandle MonitorFromPoint(TPoint screenPoint, bool nearest) {
  const std::vector<TMonitorInfo> monitors = AllMonitors();
  for (size_t i = 0; i < monitors.size(); ++i)
    if (PtInRect(monitors[i].Bounds, screenPoint)) return static_cast<TMonitorHandle>(i + 1);
  return nearest ? NearestTo(monitors, screenPoint) : 0;
}

TMonitorHandle MonitorFromWindow(TWindowHandle handle) {
  const TWindowRecord* window = FindWindowRecord(handle);
  if (!window) return 0;
  const TRect rect = ScreenRectOf(*window);
  const std::vector<TMonitorInfo> monitors = AllMonitors();
  // Starting from area 0 with a strict comparison, a monitor that shares nothing is not chosen. A
  // 100 by 100 window with 30 columns on monitor 1 and 70 on monitor 2 shares 3000 and 7000
  // pixels, so monitor 2 wins.
  TMonitorHandle best = 0;
  int64_t bestArea = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t shared = Area(IntersectRect(monitors[i].Bounds, rect));
    if (shared > bestArea) {
      bestArea = shared;
      best = static_cast<TMonitorHandle>(i + 1);
    }
  }
  // For a window off every monitor, the distance is measured from its top-left corner, not from
  // its closest edge.
  return best ? best : NearestTo(monitors, rect.TopLeft());
}

TRect MonitorBounds(TMonitorHandle monitor) {
  TMonitorInfo info;
  return FindMonitor(monitor, info) ? info.Bounds : TRect{};
}

TRect MonitorWorkArea(TMonitorHandle monitor) {
  TMonitorInfo info;
  return FindMonitor(monitor, info) ? info.WorkArea : TRect{};
}

bool MonitorDensityAvailable() { return RunningState() && Facts().MonitorDensityAvailable; }

// x and y are written only when the answer is true, so a caller must not read them after a false.
bool MonitorDensity(TMonitorHandle monitor, TDensityKind kind, uint32_t& x, uint32_t& y) {
  TMonitorInfo info;
  if (!MonitorDensityAvailable() || !FindMonitor(monitor, info)) return false;
  const TSize density = kind == dkEffective ? info.EffectiveDensity : info.RawDensity;
  x = static_cast<uint32_t>(density.Width);
  y = static_cast<uint32_t>(density.Height);
  return true;
}

bool DpiAwarenessQueryAvailable() { return RunningState() && Facts().DpiAwarenessQueryAvailable; }

bool IsProcessDpiAware() {
  const TSystemFacts facts = Facts();
  return RunningState() && facts.DpiAwarenessQueryAvailable && facts.ProcessDpiAware;
}

int32_t ScreenPixelsPerInch() {
  const TPlatformState* state = RunningState();
  return state ? state->Backend->ScreenPixelsPerInch() : 0;
}

TSize DesktopSize() {
  const TPlatformState* state = RunningState();
  return state ? state->Backend->ScreenSize() : TSize{};
}

// The facts are fetched once per call, while the two screen sizes come from DesktopSize. A value
// outside the enumeration falls through the switch to 0.
int64_t SystemMetric(TSystemMetric metric) {
  if (!RunningState()) return 0;
  const TSystemFacts facts = Facts();
  switch (metric) {
    case smDigitizer:
      return facts.Digitizer;
    case smMaximumTouches:
      return facts.MaximumTouches;
    case smTabletPC:
      return facts.TabletPC ? 1 : 0;
    case smConvertibleSlateMode:
      // Inverted on purpose: the metric is 0 in slate mode and 1 otherwise.
      return facts.SlateMode ? 0 : 1;
    case smDoubleClickTime:
      return facts.DoubleClickTime;
    case smDoubleClickWidth:
      return facts.DoubleClickSize.Width;
    case smDoubleClickHeight:
      return facts.DoubleClickSize.Height;
    case smScreenWidth:
      return DesktopSize().Width;
    case smScreenHeight:
      return DesktopSize().Height;
  }
  return 0;
}

TSize SystemVersion() { return RunningState() ? Facts().Version : TSize{}; }

}  // namespace Platform
