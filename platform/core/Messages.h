#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

// Messages are the one way windows learn about anything: each is delivered to the procedure of its
// target window, which reads the two parameters and leaves an answer in Result.
namespace Platform {

// Window handles are plain 64-bit integers, so that they cross module boundaries (a host hands its window
// to a plug-in) as numbers. 0 is never a window.
using TWindowHandle = intptr_t;

struct TMessage {
  TWindowHandle Window = 0;
  uint32_t Id = 0;
  int64_t WParam = 0;
  int64_t LParam = 0;
  int64_t Result = 0;
};

// A window's procedure gets the context it was registered with (the object behind the window).
using TWindowProcedure = void (*)(void* context, TMessage& message);

// Message ids. Parameters are described with each; "point" parameters are packed with PackPoint.
enum TMessageId : uint32_t {
  // Sent once the window is in the table, before it is shown.
  msgCreate = 0x0001,
  // Sent to each window of a tree being destroyed, children before their parent; the handle is still
  // valid while it is delivered.
  msgDestroy = 0x0002,
  // LParam: the new position of the window's client area in its parent's client coordinates.
  msgMove = 0x0003,
  // LParam: the new client size, packed as a point (width, height).
  msgSize = 0x0004,
  // WParam: 1 when the window is being shown, 0 when hidden.
  msgShow = 0x0005,
  // LParam: a const TWindowPlacement* with the new placement; sent before msgMove and msgSize.
  msgWindowPositionChanged = 0x0006,
  // LParam: a TRect* holding the window's bounds in its parent's client coordinates; the procedure
  // shrinks it to the client area. Untouched, the whole window is client.
  msgNonClientCalcSize = 0x0007,

  // The window has a non-empty update region; answered by a begin/end of a paint.
  msgPaint = 0x0010,
  // WParam: the handle of a device context clipped to what is to be painted. Result 1: the background
  // is erased; 0: it is still to be erased.
  msgEraseBackground = 0x0011,

  // WParam: the timer's id.
  msgTimer = 0x0020,

  // Ids from here on are free for modules to define their own messages.
  msgUser = 0x1000,
};

// Points travel in one 64-bit parameter: X in the low 32 bits, Y in the high 32 bits.
constexpr int64_t PackPoint(TPoint point) {
  return static_cast<int64_t>((uint64_t{static_cast<uint32_t>(point.Y)} << 32) | static_cast<uint32_t>(point.X));
}

constexpr TPoint UnpackPoint(int64_t packed) {
  const auto bits = static_cast<uint64_t>(packed);
  return {static_cast<int32_t>(static_cast<uint32_t>(bits)), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))};
}

}  // namespace Platform
