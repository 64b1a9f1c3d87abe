/*
 * Looks at other clients' windows through Xlib. Each public function opens a connection of its own
 * and closes it before returning, so no state is kept between calls. A display that cannot be
 * opened gives an empty result, the same as finding nothing.
 */
#include "ServerWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lv2test {
namespace {

// Goes depth first and appends to `found`; a window with children is never added itself, only
// searched.
void CollectLeaves(Display* display, Window window, Platform::TSize size, std::vector<uint64_t>& found) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  XWindowAttributes attributes{};
  if (count == 0 && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      attributes.width == size.Width && attributes.height == size.Height)
    found.push_back(window);
  for (unsigned int child = 0; child < count; ++child) CollectLeaves(display, children[child], size, found);
  // Xlib allocates the list and leaves it to the caller to free; it is null for a window without
  // children.
  if (children) XFree(children);
}

}  // namespace

std::optional<Platform::TSize> MaximumSizeHint(const std::string& displayName, uint64_t window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return {};
  XSizeHints hints{};
  long supplied = 0;
  const bool read = XGetWMNormalHints(display, static_cast<Window>(window), &hints, &supplied) != 0;
  XCloseDisplay(display);
  // Without PMaxSize the maximum fields carry no meaning, even if the hints were read.
  if (!read || !(hints.flags & PMaxSize)) return {};
  return Platform::TSize{hints.max_width, hints.max_height};
}

std::vector<uint64_t> ViewableLeavesOfSize(const std::string& displayName, Platform::TSize size) {
  std::vector<uint64_t> found;
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return found;
  CollectLeaves(display, DefaultRootWindow(display), size, found);
  XCloseDisplay(display);
  return found;
}

std::vector<std::pair<uint64_t, Platform::TRect>> ViewablePopups(const std::string& displayName) {
  std::vector<std::pair<uint64_t, Platform::TRect>> popups;
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return popups;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    // XQueryTree lists children from the bottom of the stack up, so the last popup found is the
    // topmost.
    for (unsigned int child = 0; child < count; ++child) {
      XWindowAttributes attributes{};
      // Position is relative to the parent. Only direct children of the root are looked at, so it
      // is the position on the screen without translation.
      if (XGetWindowAttributes(display, children[child], &attributes) && attributes.map_state == IsViewable &&
          attributes.override_redirect)
        popups.emplace_back(children[child], Platform::TRect::FromSize({attributes.x, attributes.y},
                                                                       {attributes.width, attributes.height}));
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return popups;
}

}  // namespace lv2test
