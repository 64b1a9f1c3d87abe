#pragma once

#include <cstdint>

#include "platform/core/Backend.h"
#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// The displays and what the system reports about itself: densities, the desktop, the touch hardware and
// the double-click limits. Some queries are optional on a real system (a density per monitor, the
// process's density awareness); callers ask whether they are available before relying on them.
//
// Without a started platform everything answers 0, false or empty.
namespace Platform {

// Monitors are numbered from 1 in the back end's order; 0 is no monitor.
using TMonitorHandle = intptr_t;

PLATFORM_API int32_t MonitorCount();
// The index-th monitor (from 0); 0 past the end.
PLATFORM_API TMonitorHandle MonitorAt(int32_t index);
// The monitor holding the point; when none does, the nearest one with `nearest`, else 0.
PLATFORM_API TMonitorHandle MonitorFromPoint(TPoint screenPoint, bool nearest);
// The monitor sharing most of the window's screen rectangle, else the one nearest to it; 0 for a handle
// that is not a window.
PLATFORM_API TMonitorHandle MonitorFromWindow(TWindowHandle window);
PLATFORM_API TRect MonitorBounds(TMonitorHandle monitor);
PLATFORM_API TRect MonitorWorkArea(TMonitorHandle monitor);

enum TDensityKind : uint32_t { dkEffective, dkAngular, dkRaw };

PLATFORM_API bool MonitorDensityAvailable();
// The monitor's pixels per inch on each axis; false when the query is not available or there is no such
// monitor. The angular density is the raw one here.
PLATFORM_API bool MonitorDensity(TMonitorHandle monitor, TDensityKind kind, uint32_t& x, uint32_t& y);

PLATFORM_API bool DpiAwarenessQueryAvailable();
// Whether the process draws for the screen's density itself; false when the query is not available.
PLATFORM_API bool IsProcessDpiAware();

// The screen's pixels per inch, as the whole desktop reports it.
PLATFORM_API int32_t ScreenPixelsPerInch();
PLATFORM_API TSize DesktopSize();

enum TSystemMetric : uint32_t {
  smDigitizer,             // TDigitizerFlags
  smMaximumTouches,        // contacts the digitizer tells apart
  smTabletPC,              // 1 on a tablet computer
  smConvertibleSlateMode,  // 0 while a convertible is used as a slate
  smDoubleClickTime,       // milliseconds
  smDoubleClickWidth,      // pixels
  smDoubleClickHeight,
  smScreenWidth,
  smScreenHeight,
};
PLATFORM_API int64_t SystemMetric(TSystemMetric metric);

// The system's version as major and minor numbers; (0, 0) without a started platform.
PLATFORM_API TSize SystemVersion();

}  // namespace Platform
