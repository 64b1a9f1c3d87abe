#pragma once

#include <cstdint>

#include "platform/core/Backend.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// Time on the GUI thread: the back end's clock, periodic window timers and the display-frame tick. Both
// kinds of tick are delivered by ProcessMessages, once the clock has passed their time.
namespace Platform {

// The back end's clock in milliseconds; 0 when the platform is not started.
PLATFORM_API uint64_t ClockMilliseconds();

// Starts (or restarts, with the new interval) the timer `id` of the window: each time the clock passes its
// due time a msgTimer (WParam = id) is posted, never more than one waiting at a time: a timer that fell
// several intervals behind ticks once and is next due one interval after the clock. Intervals below 1 ms
// count as 1 ms. False for a handle that is not a window.
PLATFORM_API bool SetWindowTimer(TWindowHandle window, uint64_t id, uint32_t intervalMs);
// Stops the timer and withdraws its waiting tick; false when there was no such timer.
PLATFORM_API bool KillWindowTimer(TWindowHandle window, uint64_t id);

// The frame clock's rate when the back end knows nothing of the display's.
constexpr uint32_t FramesPerSecond = 60;

// The display's timing as the back end knows it (zeros where it does not, and without a platform).
PLATFORM_API TDisplayTiming ReadDisplayTiming();
// The rate of the frame clock in millihertz, fixed when the platform starts: the compositor's period
// when known, else the display's refresh rate (rates of 120 Hz and more halved until below), else
// FramesPerSecond. 0 without a platform.
PLATFORM_API uint32_t FrameClockMilliHertz();

struct TFrameTick {
  uint64_t Frame = 0;          // number of the display frame, counted from the clock's start
  uint32_t ElapsedFrames = 0;  // frames since the previous tick, at least 1
  uint64_t TimeMs = 0;         // the clock at this tick
  uint64_t ElapsedMs = 0;      // milliseconds since the previous tick

  friend bool operator==(const TFrameTick&, const TFrameTick&) = default;
};

using TFrameCallback = void (*)(void* context, const TFrameTick& tick);

// Frame callbacks run once per display frame in the order of registration; a frame that the loop reaches
// late is one tick with ElapsedFrames above 1. A callback may add or remove callbacks while it runs; one
// added runs from the next frame on. Registering needs a started platform (std::logic_error otherwise).
PLATFORM_API void AddFrameCallback(TFrameCallback callback, void* context);
PLATFORM_API void RemoveFrameCallback(TFrameCallback callback, void* context);

}  // namespace Platform
