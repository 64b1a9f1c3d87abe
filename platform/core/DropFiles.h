#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// Files dropped on a window from another program. A window that accepts them gets msgDropFiles with a
// handle to the drop: the names and where they were let go. The receiver reads what it needs and
// finishes the drop; the drop is also finished once the message has been delivered, so a receiver that
// forgets leaks nothing.
//
// Without a started platform everything answers 0, false or empty.
namespace Platform {

PLATFORM_API bool AcceptDroppedFiles(TWindowHandle window, bool accept);
PLATFORM_API bool AcceptsDroppedFiles(TWindowHandle window);

// 0 for a finished or unknown drop.
PLATFORM_API uint32_t DroppedFileCount(int64_t drop);
// The index-th name in full; empty past the end.
PLATFORM_API std::u16string DroppedFileName(int64_t drop, uint32_t index);
// Where the files were let go, in the client coordinates of the window that got them.
PLATFORM_API bool DropPoint(int64_t drop, TPoint& clientPoint);
PLATFORM_API bool FinishDrop(int64_t drop);

// For back ends: files let go at the screen point. They go to the window under it, or to its nearest
// ancestor, that accepts dropped files; nobody else hears of them.
PLATFORM_API void RouteFileDrop(TPoint screenPoint, const std::vector<std::u16string>& files);

}  // namespace Platform
