#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"
#include "platform/core/Regions.h"

// Each window keeps an update region: the part of its client area whose pixels are stale. Invalidation
// adds to it, validation takes from it, and while it is not empty the message loop sends the window
// msgPaint, whose answer is a begin/end of a paint. Regions and rectangles here are in the window's
// client coordinates.
namespace Platform {

enum TRedrawFlags : uint32_t {
  rfInvalidate = 1 << 0,   // add the area to the update region
  rfValidate = 1 << 1,     // take the area from the update region
  rfErase = 1 << 2,        // with rfInvalidate: the background is to be erased before the paint
  rfAllChildren = 1 << 3,  // the visible child windows under the area get the same
  rfNoChildren = 1 << 4,   // the child windows are left alone
  rfUpdateNow = 1 << 5,    // paint at once what is to be painted (the window, and its children with
                           // rfAllChildren) instead of waiting for the message loop
};
// With neither rfAllChildren nor rfNoChildren the children under the area are included unless the
// window clips its children: their pixels are then none of its business.

// The redraw request. The area is the rectangle when given, else the region when given, else the whole
// client area.
PLATFORM_API bool RedrawWindowArea(TWindowHandle window, const TRect* rect, const TRegion* region, uint32_t flags);

PLATFORM_API bool InvalidateWindowRect(TWindowHandle window, const TRect* rect, bool erase);
PLATFORM_API bool InvalidateWindowRegion(TWindowHandle window, const TRegion& region, bool erase);
PLATFORM_API bool ValidateWindowRect(TWindowHandle window, const TRect* rect);
PLATFORM_API bool ValidateWindowRegion(TWindowHandle window, const TRegion& region);

// Copies the update region into `region`; answers its kind.
PLATFORM_API TRegionKind WindowUpdateRegion(TWindowHandle window, TRegion& region);
// The update region's bounding box (the all-zero rectangle when there is nothing to paint).
PLATFORM_API TRect WindowUpdateRect(TWindowHandle window);
// Sends msgPaint at once when the update region is not empty and the window is showing.
PLATFORM_API bool PaintWindowNow(TWindowHandle window);

struct TPaintSession {
  // Draws into the window, limited to what was to be painted and can be seen (its system region).
  std::unique_ptr<TDeviceContext> DC;
  TRect PaintRect;     // the bounding box of that area, in client coordinates
  bool Erase = false;  // the background was to be erased and nobody erased it
};

// Begins a paint: takes the update region (validating it), sends msgEraseBackground when erasing was
// asked for, and gives a device context clipped to the update region and the visible region. For a
// window that is not showing the context draws nothing and the paint rectangle is empty.
PLATFORM_API TPaintSession BeginWindowPaint(TWindowHandle window);
// Ends it: the context is released.
PLATFORM_API void EndWindowPaint(TWindowHandle window, TPaintSession& paint);

enum TScrollFlags : uint32_t {
  sfInvalidate = 1 << 0,  // add what the scroll uncovered to the update region
  sfErase = 1 << 1,       // with sfInvalidate: the background is to be erased
};

// Moves the pixels of the client area (or of `area`) by (dx, dy); nothing outside the area changes. The
// pending update region inside the area moves along. What the scroll uncovered (the visible part of the
// area whose new pixels had no visible source) is stored in `uncovered` when given and, with
// sfInvalidate, invalidated. Answers the kind of the uncovered region.
PLATFORM_API TRegionKind ScrollWindowContents(TWindowHandle window, int32_t dx, int32_t dy, const TRect* area,
                                              TRegion* uncovered, uint32_t flags);

}  // namespace Platform
