#pragma once

#include <memory>
#include <string>

#include "platform/core/Backend.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// The platform's life: the host and every plug-in it loads share one platform (one library, as they
// would share one operating system), so starting and stopping are counted. The first start sets up the
// window table, the message queue, the timers and the back end; the last stop removes all of it, so
// nothing of one session is left for the next.
namespace Platform {

// The first start takes the given back end, or the one the environment chooses when none is given
// (BackendChoice.h: X11 with a reachable display, else headless); a later start only counts, and giving
// it a back end is a programming error (std::logic_error).
PLATFORM_API void StartPlatform(std::unique_ptr<TBackend> backend = nullptr);
// The last stop drops every window still open (without messages: the modules that owned them are gone),
// every queued message and timer, and the back end.
PLATFORM_API void StopPlatform();
PLATFORM_API bool PlatformStarted();

// The running back end; std::logic_error when the platform is not started.
PLATFORM_API TBackend& CurrentBackend();

// Debug output goes to the back end's sink; before the platform starts it goes to standard error.
PLATFORM_API void OutputDebugText(const std::u16string& text);
// Owner may be 0. Without a running platform nobody can answer: mrNone.
PLATFORM_API TMessageBoxResult ShowMessageBox(TWindowHandle owner, const std::u16string& text,
                                              const std::u16string& caption, TMessageBoxButtons buttons);

}  // namespace Platform
