#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// Windows form a tree. A window's bounds are in its parent's client coordinates (screen coordinates for a
// top-level window); its client area is what the non-client size message leaves of them. Children are
// kept in z-order; any window can parent any other, whichever module made them, so a plug-in's window can
// live inside a window its host made and handed over by handle.
//
// Creating a window needs a started platform (std::logic_error otherwise). The other functions, given a
// handle that is not a window (every handle, while the platform is stopped), do nothing and answer 0,
// false or empty.
namespace Platform {

enum TWindowStyle : uint32_t {
  wsVisible = 1 << 0,
  // Drawing in the window (painting included) leaves out the areas of its visible children.
  wsClipChildren = 1 << 1,
  // A second press of a button soon after the first and near it comes as a double click.
  wsDoubleClicks = 1 << 2,
  // The window and its descendants take no input: mouse messages for them are dropped, the pointer over
  // them is told htError, and they cannot take the focus.
  wsDisabled = 1 << 3,
  // A top-level window shown exactly where it is placed, above the others, without a frame and without
  // the window system's management: menus and hints.
  wsPopup = 1 << 4,
  // A native window whose pixels carry their coverage in their alpha (premultiplied, 0 = not there): where
  // the window system can (TranslucentWindowsAvailable) it is composited over what lies beneath it, else it
  // shows its pixels as opaque ones. Read when the native window is made.
  wsTranslucent = 1 << 5,
};

// The program's own windows are numbered from here on, above every 32-bit value, so that no foreign
// handle (a window system's id) is ever one of them.
constexpr TWindowHandle FirstOwnWindowHandle = TWindowHandle{1} << 32;

// Placement of the window's z-order in PlaceWindow and CreateWindowHandle: above all its siblings, below
// all of them, or directly below a given sibling.
constexpr TWindowHandle PlaceOnTop = 0;
constexpr TWindowHandle PlaceAtBottom = -1;

enum TPlacementFlags : uint32_t {
  pfNoSize = 1 << 0,      // keep the width and height
  pfNoMove = 1 << 1,      // keep the position
  pfNoZOrder = 1 << 2,    // keep the place among the siblings
  pfNoActivate = 1 << 3,  // do not activate the window (windows are never activated by a placement here)
  pfNoCopyBits = 1 << 4,  // do not carry the old pixels along: the whole new area is to be repainted
};

struct TWindowPlacement {
  TWindowHandle Window = 0;
  TWindowHandle InsertAfter = PlaceOnTop;
  TRect Bounds;
  uint32_t Flags = 0;
};

struct TWindowParams {
  TWindowHandle Parent = 0;  // 0: a top-level window
  TRect Bounds;
  uint32_t Style = 0;
  TWindowProcedure Procedure = nullptr;  // none: every message gets the default handling
  void* Context = nullptr;
  // The colour (0x00BBGGRR) the default erase fills with; negative: the window has no background.
  int32_t BackgroundColor = -1;
  // The shape the default msgSetCursor gives the pointer over the client area; 0: none is set.
  intptr_t Cursor = 0;
  // A top-level window's owner: the window it belongs to (one of the program's, or a foreign one the back
  // end vouches for), which it goes with. 0, or anything that is not a window: no owner.
  TWindowHandle Owner = 0;
};

// Makes the window, on top of its siblings: it is asked for its client area (msgNonClientCalcSize), told
// it exists (msgCreate), and shown when the style says so. The parent may be a foreign window that the
// back end vouches for (NativeWindows.h). Returns 0 when the parent is not a window, or when the window
// system refuses the native window behind a top-level or embedded one.
PLATFORM_API TWindowHandle CreateWindowHandle(const TWindowParams& params);
// Destroys the window and its descendants, each getting msgDestroy, children before their parent, after
// the windows that any of them owns; their queued messages and timers go with them and what they covered
// of the parent is to be repainted.
PLATFORM_API bool DestroyWindowHandle(TWindowHandle window);
PLATFORM_API bool IsWindowHandleValid(TWindowHandle window);

// Replaces the procedure (and its context) that gets the window's messages.
PLATFORM_API bool SetWindowProcedure(TWindowHandle window, TWindowProcedure procedure, void* context);

PLATFORM_API TWindowHandle WindowParent(TWindowHandle window);
// The window's owner; 0 for a window without one. A window made a child of another loses its owner.
PLATFORM_API TWindowHandle WindowOwner(TWindowHandle window);
// Children front to back; window 0 lists the top-level windows.
PLATFORM_API std::vector<TWindowHandle> WindowChildren(TWindowHandle window);
// Moves the window under a new parent (0: top-level), on top of its new siblings, keeping its bounds'
// numbers (now in the new parent's coordinates). The new parent may be a foreign window. False when the
// new parent is the window itself, one of its descendants, or not a window, and for a foreign window.
PLATFORM_API bool ReparentWindow(TWindowHandle window, TWindowHandle newParent);

PLATFORM_API uint32_t WindowStyle(TWindowHandle window);
// Sets the style bits other than wsVisible (use SetWindowVisible for that one).
PLATFORM_API bool SetWindowStyle(TWindowHandle window, uint32_t style);

// Shows or hides the window (msgShow first). Returns whether it had the visible style before.
PLATFORM_API bool SetWindowVisible(TWindowHandle window, bool visible);
// Shown on screen: it and all its ancestors have the visible style.
PLATFORM_API bool IsWindowShowing(TWindowHandle window);
// Takes input: neither it nor any of its ancestors has the disabled style.
PLATFORM_API bool IsWindowEnabled(TWindowHandle window);

// Moves, sizes and restacks the window as the flags allow. When the bounds change the window gets
// msgWindowPositionChanged, then msgMove and msgSize for what changed, and its client area is asked for
// again. With pfNoCopyBits the whole new area is to be repainted; otherwise the pixels still valid move
// along and only what is newly exposed is to be repainted. What the window uncovers of its parent and
// siblings is to be repainted either way.
PLATFORM_API bool PlaceWindow(TWindowHandle window, TWindowHandle insertAfter, const TRect& bounds, uint32_t flags);

PLATFORM_API TRect WindowBoundsInParent(TWindowHandle window);
PLATFORM_API TRect WindowScreenRect(TWindowHandle window);
// (0, 0, client width, client height).
PLATFORM_API TRect WindowClientRect(TWindowHandle window);
// Where the client area's (0, 0) is, in window coordinates (the non-client frame's left and top widths).
PLATFORM_API TPoint WindowClientOffset(TWindowHandle window);

PLATFORM_API TPoint ClientPointToScreen(TWindowHandle window, TPoint point);
PLATFORM_API TPoint ScreenPointToClient(TWindowHandle window, TPoint point);
// Physical and logical points are the same here: the platform does not scale windows for their density.
PLATFORM_API TPoint LogicalPointToPhysical(TWindowHandle window, TPoint point);
PLATFORM_API TPoint PhysicalPointToLogical(TWindowHandle window, TPoint point);

// The deepest showing window whose bounds contain the screen point: the front-most top-level window
// there, then the front-most of its children whose bounds contain the point inside its client area, and
// so on. 0 when no window is there.
PLATFORM_API TWindowHandle WindowAtScreenPoint(TPoint point);

}  // namespace Platform
