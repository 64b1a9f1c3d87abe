#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

struct _XDisplay;

namespace x11test {

// What a connection sees of a window: its parent (0 for no window) and its pixels as 0x00RRGGBB, rows
// top-down (empty for no window).
uint64_t ParentWindowOf(_XDisplay* display, uint64_t window);
std::vector<uint32_t> WindowPixels(_XDisplay* display, uint64_t window, int32_t width, int32_t height);
// Shows a mode of the size with the pixel clock (hertz) and totals on the screen's first output, as a
// user's display settings would; false when the server refuses.
bool ShowTimedMode(_XDisplay* display, Platform::TSize size, uint64_t dotClock, uint32_t horizontalTotal,
                   uint32_t verticalTotal);

// What another client of the server sees of windows: the test's own connection, for tests that cannot
// read Xlib's headers beside the class library's. Windows are X ids; questions about a window that is
// gone answer as for no window: the look sets the test program's error handler to pass over errors,
// before the back end's connection is opened, whose handler then hands this one's errors on to it.
class TServerLook {
 public:
  explicit TServerLook(const std::string& displayName);
  ~TServerLook();
  TServerLook(const TServerLook&) = delete;
  TServerLook& operator=(const TServerLook&) = delete;

  uint64_t Root() const;
  bool Viewable(uint64_t window) const;
  bool OverrideRedirect(uint64_t window) const;
  // The parent, 0 for no window.
  uint64_t ParentOf(uint64_t window) const;
  // In the parent's coordinates; empty for no window.
  Platform::TRect Geometry(uint64_t window) const;
  // The window's pixels as 0x00RRGGBB, rows top-down; empty for no window.
  std::vector<uint32_t> Pixels(uint64_t window, int32_t width, int32_t height) const;
  // Where the pointer is on the screen.
  Platform::TPoint PointerPosition() const;
  // Whether this client could grab the pointer now (nobody else holds a grab).
  bool CanGrabPointer() const;

  // What another client does to windows: moves and sizes one (the rectangle in its parent's
  // coordinates), covers a part of the screen with a window of a plain colour (0x00RRGGBB) above all
  // others, makes a child window, destroys a window. Each waits until the server has done it.
  void MoveResize(uint64_t window, const Platform::TRect& bounds);
  uint64_t Cover(const Platform::TRect& screenRect, uint32_t colour);
  // A mapped child window of the parent (bounds in the parent's coordinates).
  uint64_t CreateChild(uint64_t parent, const Platform::TRect& bounds);
  void Destroy(uint64_t window);

 private:
  _XDisplay* FDisplay;
};

}  // namespace x11test
