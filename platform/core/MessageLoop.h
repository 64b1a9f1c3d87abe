#pragma once

#include "platform/core/PlatformApi.h"

// The GUI thread's message loop. Idle handlers get their turn whenever the loop finds nothing to deliver;
// modules register them once (the class library's application object does) and remove them before they
// unload. Everything here runs on the GUI thread and is not locked.
namespace Platform {

using TIdleHandler = void (*)(void* context);

PLATFORM_API void AddIdleHandler(TIdleHandler handler, void* context);
PLATFORM_API void RemoveIdleHandler(TIdleHandler handler, void* context);

// Delivers what is waiting; with nothing left to deliver, runs every idle handler once, in the order of
// registration. A handler may add or remove handlers, itself included, while it runs.
PLATFORM_API void ProcessMessages();

}  // namespace Platform
