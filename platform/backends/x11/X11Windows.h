#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/backends/x11/X11Display.h"
#include "platform/core/Geometry.h"
#include "platform/core/PlatformApi.h"

// Native windows of ours on the server: children of a window another program made (a host's), or
// top-level popups that no window manager frames or moves (override-redirect). They have no background
// of their own, because their surface covers them: the server then never paints them over before an
// expose has been answered.
namespace Platform::X11 {

// What our windows ask the server to report.
constexpr long NativeWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                                    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                    LeaveWindowMask | FocusChangeMask;

// Makes an unmapped window inside the parent (bounds in the parent's coordinates; an empty size makes a
// 1 x 1 window, the least the server allows); `popup` makes it override-redirect, for top-level menus.
PLATFORM_API Window CreateNativeWindow(TX11Display& display, Window parent, const TRect& bounds, bool popup);

// Whether the id names a window the server has now, one a window of ours may be put into. The back
// end then hears when it is destroyed (StructureNotify on it, which every client may ask for).
PLATFORM_API bool WatchForeignWindow(TX11Display& display, Window window);

// Moves and sizes the window (bounds in its parent's coordinates; an empty size becomes 1 x 1).
PLATFORM_API void PlaceNativeWindow(TX11Display& display, Window window, const TRect& bounds);

// Where the window's inside (its (0, 0)) lies on the screen, and its size; nothing for a window the
// server does not have.
PLATFORM_API std::optional<TRect> ScreenRectOfWindow(TX11Display& display, Window window);

}  // namespace Platform::X11
