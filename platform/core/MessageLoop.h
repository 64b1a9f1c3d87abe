#pragma once

#include <cstdint>

#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// The GUI thread's message loop. Messages are sent (a direct call of the target's procedure) or posted
// (queued, first in first out, and delivered by ProcessMessages). When the queue is empty the loop makes
// the messages nobody posts: paints for windows with something to repaint, then timers that are due; then
// the display-frame tick runs, and once everything is delivered the idle handlers get their turn.
//
// Idle handlers are registered once by a module (the class library's application object does) and removed
// before it unloads; they live apart from the platform's start and stop, so a module may register one
// before anybody starts the platform. Everything here runs on the GUI thread and is not locked.
namespace Platform {

// Calls the window's procedure at once and returns its result; 0 for a handle that is not a window.
PLATFORM_API int64_t SendWindowMessage(TWindowHandle window, uint32_t id, int64_t wParam = 0, int64_t lParam = 0);
// Queues the message; false (nothing queued) for a handle that is not a window.
PLATFORM_API bool PostWindowMessage(TWindowHandle window, uint32_t id, int64_t wParam = 0, int64_t lParam = 0);
// What a window does with a message its procedure leaves alone: a paint validates the update region, an
// erase fills with the window's background colour when it has one, a hit test, a cursor request, a
// touch hit test, a context-menu request and a mouse-activation question get the handling described
// with their ids, and so do the right-button release and the context-menu key; everything else
// answers 0.
PLATFORM_API void DefaultWindowProcedure(TMessage& message);

using TIdleHandler = void (*)(void* context);

PLATFORM_API void AddIdleHandler(TIdleHandler handler, void* context);
PLATFORM_API void RemoveIdleHandler(TIdleHandler handler, void* context);

// A module's look at each posted message just before it is delivered (its source marker readable), as a
// message loop translates what it takes from its queue; the class library reflects keys there. Filters run
// in the order of registration; one that answers true has used the message, which is then not delivered
// and not shown to later filters. Sent messages pass no filter. Filters are registered and removed like
// idle handlers, apart from the platform's start and stop.
using TMessageFilter = bool (*)(void* context, TMessage& message);

PLATFORM_API void AddMessageFilter(TMessageFilter filter, void* context);
PLATFORM_API void RemoveMessageFilter(TMessageFilter filter, void* context);

// Delivers what is waiting; with nothing left to deliver, presents what the call drew (one present per
// native window, Backend.h), then runs every idle handler once, in the order of registration. A handler
// may add or remove handlers, itself included, while it runs. Drawing done outside a call is presented by
// the next one.
//
// In one call a window gets at most one synthesised paint and a timer at most one tick, so a procedure
// that never validates cannot keep the loop spinning. Without a started platform there is nothing to
// deliver and only the idle handlers run.
PLATFORM_API void ProcessMessages();

// Blocks until ProcessMessages has something to do: a message, a paint, a timer or a display frame that
// is due, or an event of the window system. Returns at once when something is waiting already, and
// without a started platform. Together with ProcessMessages it makes a message loop that costs nothing
// while nothing happens but the frame clock (which wakes it only while frame callbacks are registered).
PLATFORM_API void WaitForMessages();

}  // namespace Platform
