#include "host/lv2/Lv2UiWindow.h"

// The back end's connection header comes before the platform's: it includes Xlib and takes back the
// macros of X.h that clash with the platform's names.
// clang-format off
#include "platform/backends/x11/X11Display.h"
#include <X11/Xutil.h>
#include "platform/backends/x11/X11Backend.h"
#include "platform/core/Platform.h"
// clang-format on

namespace zorir::lv2 {
namespace {

Platform::X11::TX11Backend* X11Backend() {
  if (!Platform::PlatformStarted()) return nullptr;
  return dynamic_cast<Platform::X11::TX11Backend*>(&Platform::CurrentBackend());
}

}  // namespace

bool PlatformOnX11() { return X11Backend() != nullptr; }

void LimitWindowSize(intptr_t windowId, Platform::TSize largest) {
  Platform::X11::TX11Backend* const backend = X11Backend();
  if (!backend || windowId == 0) return;
  Display* const display = backend->Connection().Handle();
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize | PBaseSize;
  hints.min_width = 1;
  hints.min_height = 1;
  hints.max_width = hints.base_width = largest.Width;
  hints.max_height = hints.base_height = largest.Height;
  XSetWMNormalHints(display, static_cast<Window>(windowId), &hints);
  XFlush(display);
}

}  // namespace zorir::lv2
