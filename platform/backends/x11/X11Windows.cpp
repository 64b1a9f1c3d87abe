/*
 * Makes, places, watches and measures X11 windows. Sizes pass through one clamp before a window is
 * made or resized, and the functions that query a window work under an error trap, so a bad id
 * comes back as false or nothing.
 */
#include "platform/backends/x11/X11Windows.h"

#include <algorithm>

namespace Platform::X11 {
namespace {

constexpr int32_t LargestSide = 32767;

// Zero and negative lengths become 1 and 40000 becomes 32767, so the cast to unsigned can't turn
// -1 into a huge side.
unsigned int SideOf(int32_t length) { return static_cast<unsigned int>(std::clamp(length, 1, LargestSide)); }

}  // namespace

Window CreateNativeWindow(TX11Display& display, Window parent, const TRect& bounds, bool popup) {
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  // Must be set: a window whose depth differs from its parent's can't inherit the parent's border,
  // and the server would answer BadMatch.
  attributes.border_pixel = 0;
  attributes.colormap = display.WindowColormap();
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = NativeWindowEvents;
  attributes.override_redirect = popup ? True : False;
  attributes.save_under = popup ? True : False;
  const unsigned long mask =
      CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask | CWOverrideRedirect | CWSaveUnder;
  return XCreateWindow(display.Handle(), parent, bounds.Left, bounds.Top, SideOf(bounds.Width()),
                       SideOf(bounds.Height()), 0, display.Depth(), InputOutput, display.Visual(), mask, &attributes);
}

bool WatchForeignWindow(TX11Display& display, Window window) {
  if (window == 0) return false;
  TX11ErrorTrap trap(display);
  XWindowAttributes attributes{};
  const bool exists = XGetWindowAttributes(display.Handle(), window, &attributes) != 0;
  if (!exists || trap.Failed()) return false;
  TX11ErrorTrap selection(display);
  // XSelectInput replaces this client's whole mask on the window, so what it had selected there is
  // kept by the OR.
  XSelectInput(display.Handle(), window, attributes.your_event_mask | StructureNotifyMask);
  return !selection.Failed();
}

void PlaceNativeWindow(TX11Display& display, Window window, const TRect& bounds) {
  XMoveResizeWindow(display.Handle(), window, bounds.Left, bounds.Top, SideOf(bounds.Width()), SideOf(bounds.Height()));
}

std::optional<TRect> ScreenRectOfWindow(TX11Display& display, Window window) {
  TX11ErrorTrap trap(display);
  XWindowAttributes attributes{};
  int x = 0;
  int y = 0;
  Window child = 0;
  if (!XGetWindowAttributes(display.Handle(), window, &attributes) ||
      !XTranslateCoordinates(display.Handle(), window, display.Root(), 0, 0, &x, &y, &child) || trap.Failed())
    return {};
  return TRect::FromSize({x, y}, {attributes.width, attributes.height});
}

}  // namespace Platform::X11
