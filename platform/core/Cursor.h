#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// The pointer on screen: where it is, whether it shows, its shape and the rectangle it is kept in. The
// platform knows the position from the input it routes; moving the pointer from code goes through the
// back end and is routed like a move of the user's, so the window under it hears of it.
//
// Without a started platform the queries answer 0 or empty and the changes do nothing.
namespace Platform {

// Standard shapes are their own handles; images made from pixels get handles above them.
using TCursorHandle = intptr_t;
enum TStandardCursor : intptr_t {
  scArrow = 1,
  scHand,
  scIBeam,
  scWait,
  scCross,
  scSizeAll,
  scSizeNorthSouth,
  scSizeWestEast,
  scSizeNorthwestSoutheast,
  scSizeNortheastSouthwest,
  scNo,
  scUpArrow,
  scHelp,
  scLastStandard = scHelp,
};

// A shape drawn from pixels (0xAARRGGBB, premultiplied, rows top-down); the hot spot is the pixel that
// points.
struct TCursorImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
  TPoint HotSpot;
};

// Copies the pixels (width * height words, rows top-down) into a new shape; 0 for an empty or missing
// image. The shape lives until it is destroyed or the platform stops.
PLATFORM_API TCursorHandle CreateCursorFromPixels(const uint32_t* pixels, int32_t width, int32_t height,
                                                  TPoint hotSpot);
// False for a standard shape or a handle not made here. A destroyed shape still in use becomes none.
PLATFORM_API bool DestroyCursorImage(TCursorHandle cursor);
// Null for standard shapes and unknown handles.
PLATFORM_API const TCursorImage* CursorImageOf(TCursorHandle cursor);

// Sets the pointer's shape (0: no shape, the pointer is not drawn; the arrow at the start); answers the
// previous one. A handle that is neither standard nor made here changes nothing and answers 0.
PLATFORM_API TCursorHandle SetCursorShape(TCursorHandle cursor);
PLATFORM_API TCursorHandle CursorShape();
// Sets the shape the default msgSetCursor gives the window's client area (0: it leaves the shape alone).
PLATFORM_API bool SetWindowCursor(TWindowHandle window, TCursorHandle cursor);

// Hides or shows the pointer by counting: it shows while the count is 0 or more. Answers the new count.
PLATFORM_API int32_t ShowCursor(bool show);
PLATFORM_API bool IsCursorShown();

PLATFORM_API TPoint CursorPosition();
// Moves the pointer (kept inside the clip rectangle and the screen), then routes a mouse move there.
PLATFORM_API bool SetCursorPosition(TPoint screenPoint);

// Keeps the pointer inside the rectangle (screen coordinates, cut to the screen); null lets it go. A
// pointer outside the new rectangle moves into it.
PLATFORM_API bool ClipCursor(const TRect* rect);
// The clip rectangle; the whole screen when none is set.
PLATFORM_API TRect CursorClipRect();
PLATFORM_API bool IsCursorClipped();

}  // namespace Platform
