#pragma once

#include <cstdint>

#include "platform/vcl/Method.h"

// The one periodic timer that every control of the process shares for its auto-repeat and delayed
// notifications. It runs one callback at a time: starting it for a callback takes it from whichever
// callback it ran before. Its ticks arrive as posted messages on the GUI thread, through a hidden window
// that lives while the timer runs.
using TControlTimerCallback = TMethod<void()>;

// Replaces the callback and (re)starts the timer with the interval in milliseconds (at least 1). Nothing
// happens without a started platform.
void StartControlTimer(int32_t interval, TControlTimerCallback callback);
// Stops the timer, only when `callback` is the one it runs.
void StopControlTimer(TControlTimerCallback callback);
// Stops the timer when the callback it runs belongs to the object (a control going away).
void StopControlTimerFor(const void* object);
// The next ticks come at this interval; nothing while the timer is stopped.
void SetControlTimerInterval(int32_t interval);

bool ControlTimerRunning();
// The callback the timer runs; empty while it is stopped.
TControlTimerCallback ControlTimerCallback();
