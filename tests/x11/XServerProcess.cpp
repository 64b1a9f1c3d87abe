/*
 * Probes a display name by opening a connection and closing it at once.
 */
#include "tests/x11/XServerProcess.h"

#include <X11/Xlib.h>

namespace x11test {

bool ServerAnswers(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace x11test
