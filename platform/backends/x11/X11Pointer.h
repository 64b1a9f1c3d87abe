#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backends/x11/X11Display.h"
#include "platform/core/Backend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/PlatformApi.h"

// The pointer on an X server: what its buttons mean to the platform, its look over our windows (the
// platform's standard shapes as the cursor font's, images as ARGB cursors, hiding through XFixes), the
// rectangle it is kept in (XFixes pointer barriers along its edges), the grab that carries the
// platform's capture, and warps.
namespace Platform::X11 {

// Buttons 1 to 3 are left, middle and right; 8 and 9 the extra (back and forward) buttons; 4 to 7 are
// notches of the wheel: up, down, left and right.
struct TX11Button {
  enum TKind { bkNone, bkButton, bkWheel };
  TKind Kind = bkNone;
  TPointerButton Button = pbLeft;  // for bkButton
  int32_t WheelDelta = 0;          // for bkWheel: WheelNotch away from the user or to the right
  bool Horizontal = false;
};
PLATFORM_API TX11Button ButtonOf(unsigned int button);

// The cursor font's glyph for a standard shape (scArrow for unknown ones).
PLATFORM_API unsigned int FontCursorOf(TCursorHandle shape);

class PLATFORM_API TX11Pointer {
 public:
  explicit TX11Pointer(TX11Display& display);
  ~TX11Pointer();
  TX11Pointer(const TX11Pointer&) = delete;
  TX11Pointer& operator=(const TX11Pointer&) = delete;

  // Gives the look to the pointer over each of the windows (and to the grab, while there is one), and
  // keeps the pointer inside the look's clip rectangle (none when it covers the screen).
  void ShowLook(const TCursorLook& look, const std::vector<Window>& windows);
  // A window that came later takes the look now in force.
  void ApplyLook(Window window);
  bool Hidden() const { return FHidden; }

  // All pointer input goes to the window until Ungrab; false when the server refused (another client
  // holds a grab, or the window is not viewable).
  bool Grab(Window window);
  void Ungrab();
  Window GrabWindow() const { return FGrabWindow; }
  // Whether the crossing event tells that the server ended the grab in force (its window went away or
  // was unmapped), not one released here before; the grab is then forgotten.
  bool TakeGrabEnd(const XCrossingEvent& crossing);

  // Barriers hold straight moves, but the server lets some slanted ones slip past a barrier along the
  // rectangle's top or bottom; a pointer seen outside it (in a motion or crossing event) is moved back
  // to the nearest point inside. True when it was outside.
  bool KeepInside(TPoint screenPoint);

  // Moves the pointer to the screen point. Motion the server reported before it handled the warp is
  // stale from then on: routing it would undo the warp.
  void Warp(TPoint screenPoint);
  bool IsStale(const XMotionEvent& motion) const { return motion.serial < FWarpSerial; }

  // Where the pointer is now, asked of the server; nothing when it is on another screen.
  std::optional<TPoint> QueryPosition() const;

 private:
  Cursor CursorOf(const TCursorLook& look);
  Cursor ImageCursor(const TCursorImage& image);
  Cursor BlankCursor();
  void SetHidden(bool hidden);
  void Confine(const TRect& clip);

  TX11Display& FDisplay;
  std::vector<std::pair<TCursorHandle, Cursor>> FFontCursors;
  Cursor FImageCursor = 0;  // made for the image of FImageShape
  TCursorHandle FImageShape = 0;
  Cursor FBlankCursor = 0;
  Cursor FCurrent = 0;  // on our windows now (0: the parent's)
  bool FHidden = false;
  TRect FClip;  // the rectangle the barriers keep the pointer in; empty: none
  std::vector<unsigned long> FBarriers;
  Window FGrabWindow = 0;
  unsigned long FGrabSerial = 0;  // the request of the grab in force
  unsigned long FWarpSerial = 0;
};

}  // namespace Platform::X11
