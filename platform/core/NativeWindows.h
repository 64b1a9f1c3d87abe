#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// Native windows: top-level windows and windows whose parent is a foreign window (one the program did not
// make, handed over by handle: a host's window) are backed by a window of the window system, with a
// surface of their own. Their descendants are drawn into that surface. What a window does on the screen
// is the same either way; these functions tell the two kinds apart, and let the back end report what
// the window system did to them.
//
// A foreign window given as a parent or an owner is in the window tree while windows of the program live
// in it or belong to it: WindowParent answers it, its client area is where the window system says it is,
// messages sent to it go to the window system (keys as its key events, anything else is dropped), and it
// cannot be destroyed, moved or shown from here. When it disappears, the windows in it and the windows it
// owns are destroyed with it.
namespace Platform {

// Backed by a native window of the back end: a top-level window, or a child of a foreign window.
PLATFORM_API bool IsNativeWindow(TWindowHandle window);
// A foreign window that windows of the program live in or belong to (their owner).
PLATFORM_API bool IsForeignWindow(TWindowHandle window);
// The window system's name of the native window behind the window (an X11 window id); 0 for a window
// without one.
PLATFORM_API intptr_t NativeWindowId(TWindowHandle window);
// Whether native windows made with wsTranslucent are composited over what lies beneath them; false without
// a started platform.
PLATFORM_API bool TranslucentWindowsAvailable();

// For back ends: what the window system did. Each call posts or sends the messages it causes.
//
// Part of the native window lost its pixels on the screen: the rectangle (window coordinates, the whole
// window rectangle with its frame) is to be repainted, with erasing, in the window and its descendants.
PLATFORM_API void RouteExpose(TWindowHandle window, const TRect& rect);
// The window system moved or sized a native window: its new bounds, in screen coordinates for a
// top-level window and in the foreign parent's client coordinates for an embedded one. The window is
// told as by PlaceWindow; the back end is not asked to move it again.
PLATFORM_API void RouteConfigure(TWindowHandle window, const TRect& bounds);
// A foreign window holding windows of the program moved on the screen: where its client area lies now.
PLATFORM_API void RouteForeignMoved(TWindowHandle foreign, const TRect& screenRect);
// A foreign window holding windows of the program, or a native window of the program, was destroyed by
// somebody else: the windows in it (and the window itself, when it was the program's) are destroyed,
// each getting msgDestroy, children before their parent.
PLATFORM_API void RouteDestroyed(TWindowHandle window);
// The window system ended the pointer grab of the capture: the window holding it gets msgCaptureChanged
// (LParam 0) and nobody holds the capture.
PLATFORM_API void RouteCaptureLost();
// The window system gave the native window the input focus: unless a window inside it has the focus
// already, the one inside it that had it last (or the native window itself) gets it.
PLATFORM_API void RouteFocusIn(TWindowHandle window);
// The native window lost the input focus to a window that is not inside it: the window inside it that
// has the focus loses it (msgKillFocus, WParam 0).
PLATFORM_API void RouteFocusOut(TWindowHandle window);
// The pointer left the native windows for a window that is not the program's: until it moves over one
// of them again, it is over no window of the program.
PLATFORM_API void RoutePointerLeft();

}  // namespace Platform
