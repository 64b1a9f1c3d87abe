/*
 * Reads a window's maximum size from its normal hints over a short-lived connection, giving
 * nothing when the display, the hints or their PMaxSize flag is missing.
 */
#include "SizeHints.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lv2test {

std::optional<Platform::TSize> MaximumSizeHint(const std::string& displayName, uint64_t window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return {};
  XSizeHints hints{};
  long supplied = 0;
  const bool read = XGetWMNormalHints(display, static_cast<Window>(window), &hints, &supplied) != 0;
  XCloseDisplay(display);
  if (!read || !(hints.flags & PMaxSize)) return {};
  return Platform::TSize{hints.max_width, hints.max_height};
}

}  // namespace lv2test
