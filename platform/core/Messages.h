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

  // The focus came: WParam is the window that had it (or 0). Sent after the window that lost it got
  // msgKillFocus.
  msgSetFocus = 0x0030,
  // The focus went: WParam is the window that has it now (or 0).
  msgKillFocus = 0x0031,
  // The window lost the mouse capture: LParam is the window that holds it now (or 0).
  msgCaptureChanged = 0x0032,
  // A top-level window became active (WParam 1) or stopped being active (WParam 0); LParam: the
  // window on the other side of the change (or 0).
  msgActivate = 0x0033,
  // A button went down over a window whose top-level window is not active. WParam: that top-level
  // window; LParam: the hit code in the low 32 bits, the button message in the high 32 bits. Result: a
  // TMouseActivation (0 counts as acActivate). The default asks the parent.
  msgMouseActivate = 0x0034,

  // Keys, to the focus window. WParam: the key code (TKeyCode); LParam: PackKeyInfo. The system
  // variants come while Alt is held without Ctrl.
  msgKeyDown = 0x0040,
  msgKeyUp = 0x0041,
  // WParam: the UTF-16 code unit the pressed key types; LParam as the key-down's. Posted right after it.
  msgChar = 0x0042,
  msgSystemKeyDown = 0x0043,
  msgSystemKeyUp = 0x0044,
  msgSystemChar = 0x0045,  // the character a system key types
  // A dead key (one that marks the next character, as an accent does) types no character of its own: its
  // key-down is followed by this instead of msgChar. WParam: the UTF-16 code unit of the mark; LParam as the
  // key-down's.
  msgDeadChar = 0x0046,
  msgSystemDeadChar = 0x0047,  // the same for a system key
  // Text an input method hands over apart from the keys. WParam: the UTF-32 code point; LParam: PackKeyInfo
  // of a single press.
  msgUnicodeChar = 0x0048,

  // Mouse messages go to the window holding the capture, else to the window under the pointer.
  // WParam: the buttons and keys held (TMouseKeys); LParam: the point in the target's client
  // coordinates.
  msgMouseMove = 0x0050,
  // The button messages: three per button (down, up, double click) in the order of TPointerButton,
  // from msgLeftButtonDown on; MouseButtonMessage and ReadMouseButtonMessage name them.
  msgLeftButtonDown = 0x0051,
  msgLeftButtonUp = 0x0052,
  msgLeftButtonDoubleClick = 0x0053,
  msgRightButtonDown = 0x0054,
  msgRightButtonUp = 0x0055,
  msgRightButtonDoubleClick = 0x0056,
  msgMiddleButtonDown = 0x0057,
  msgMiddleButtonUp = 0x0058,
  msgMiddleButtonDoubleClick = 0x0059,
  msgExtra1ButtonDown = 0x005A,
  msgExtra1ButtonUp = 0x005B,
  msgExtra1ButtonDoubleClick = 0x005C,
  msgExtra2ButtonDown = 0x005D,
  msgExtra2ButtonUp = 0x005E,
  msgExtra2ButtonDoubleClick = 0x005F,
  // WParam: the keys held in the low 32 bits, the signed wheel travel (WheelNotch per notch, positive
  // away from the user or to the right) in the high 32 bits; LParam: the pointer in screen coordinates.
  msgMouseWheel = 0x0060,
  msgMouseHorizontalWheel = 0x0061,
  // Posted once to a window that asked for it with TrackMouseLeave, when the pointer is no longer over it.
  msgMouseLeave = 0x0062,
  // LParam: a screen point. Result: a THitCode; the default answers htClient inside the client area and
  // htFrame elsewhere. Windows answering htTransparent let the input through to what lies beneath.
  msgHitTest = 0x0063,
  // The pointer moved, or a button went down, over the window while no window holds the capture. WParam:
  // the window under the pointer; LParam: the hit code in the low 32 bits, the mouse message that caused
  // it in the high 32 bits. Result 1:
  // the shape is set. The default asks the parent first, then sets the window's cursor in the client
  // area and the arrow elsewhere (nothing for htError).
  msgSetCursor = 0x0064,
  // The user asks for a context menu. WParam: the window it is asked of; LParam: the screen point, or
  // (-1, -1) when it was asked from the keyboard. Result 1: handled. The default of a right-button
  // release asks it of the window, and the default of this message asks the parent.
  msgContextMenu = 0x0065,

  // Touch contacts changed. WParam: the number of inputs; LParam: the handle for ReadTouchInputs.
  msgTouch = 0x0070,
  // WParam: the TGestureId; LParam: the handle for ReadGestureInfo.
  msgGesture = 0x0071,
  // Sent before a gesture begins, so that the window can still choose its gestures (SetGestureConfig).
  // LParam: a const TGestureInfo* of the beginning event.
  msgGestureNotify = 0x0072,
  // A finger came down with its contact area over a window registered for touch hit testing. LParam: a
  // const TTouchHitTestInput*. Result: PackProximityEvaluation of how well the contact hits the window;
  // the default evaluates the window's client area.
  msgTouchHitTesting = 0x0073,

  // Files were dropped on the window. WParam: the handle of the drop (DroppedFileCount and the others).
  msgDropFiles = 0x0080,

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
