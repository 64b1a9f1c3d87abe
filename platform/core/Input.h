#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// Mouse and keyboard input. A back end reports what the user did through the Route functions at the end
// of this header; they decide which window the input is for and post it as messages, in the order it
// happened. Mouse input goes to the window holding the capture, else to the window under the pointer;
// keys go to the focus window; a press may activate its top-level window. Windows learn of capture,
// focus and activation changes by messages. Disabled windows (wsDisabled) take no input.
//
// Without a started platform the queries answer 0, false or empty and the changes do nothing.
namespace Platform {

enum TPointerButton : uint32_t { pbLeft, pbRight, pbMiddle, pbExtra1, pbExtra2 };
constexpr uint32_t PointerButtonCount = 5;

// The WParam bits of mouse messages: buttons held (one per TPointerButton, in order), then keys held.
enum TMouseKeys : uint32_t {
  mkLeft = 1 << 0,
  mkRight = 1 << 1,
  mkMiddle = 1 << 2,
  mkExtra1 = 1 << 3,
  mkExtra2 = 1 << 4,
  mkShift = 1 << 5,
  mkControl = 1 << 6,
  mkAlt = 1 << 7,
  mkCommand = 1 << 8,
};

constexpr uint32_t MouseKeyOf(TPointerButton button) { return 1u << button; }

enum TMouseAction : uint32_t { maDown, maUp, maDoubleClick };

constexpr uint32_t MouseButtonMessage(TPointerButton button, TMouseAction action) {
  return msgLeftButtonDown + button * 3 + action;
}
// False for any id but a button message.
constexpr bool ReadMouseButtonMessage(uint32_t id, TPointerButton& button, TMouseAction& action) {
  if (id < msgLeftButtonDown || id > msgExtra2ButtonDoubleClick) return false;
  button = static_cast<TPointerButton>((id - msgLeftButtonDown) / 3);
  action = static_cast<TMouseAction>((id - msgLeftButtonDown) % 3);
  return true;
}

constexpr int32_t WheelNotch = 120;
constexpr TPoint ContextMenuFromKeyboard{-1, -1};

constexpr uint32_t MouseKeysOf(int64_t wParam) { return static_cast<uint32_t>(static_cast<uint64_t>(wParam)); }
constexpr int32_t WheelDeltaOf(int64_t wParam) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wParam) >> 32));
}
constexpr int64_t PackWheelParam(uint32_t keys, int32_t delta) {
  return static_cast<int64_t>((uint64_t{static_cast<uint32_t>(delta)} << 32) | keys);
}

enum TMouseActivation : int64_t {
  acActivate = 1,      // activate the top-level window and deliver the press
  acActivateAndEat,    // activate it and drop the press
  acNoActivate,        // deliver the press only
  acNoActivateAndEat,  // neither
};

enum THitCode : int64_t { htError = -2, htTransparent = -1, htNowhere = 0, htClient = 1, htFrame = 2 };

// Where a mouse message came from, readable while it is delivered (CurrentMessageExtraInfo): pointer
// input from a pen or a finger is marked with the signature, and a finger also with the touch bit.
enum TPointerSource : uint32_t { psMouse, psPen, psTouch };
constexpr uint32_t PointerSignatureMask = 0xFFFFFF00;
constexpr uint32_t PointerSignature = 0xFF515700;
constexpr uint32_t PointerTouchBit = 0x80;

// The state of keys and buttons as a set, in the order the class library's shift state uses.
enum TShiftBits : uint16_t {
  shShift = 1 << 0,
  shAlt = 1 << 1,
  shCtrl = 1 << 2,
  shLeft = 1 << 3,
  shRight = 1 << 4,
  shMiddle = 1 << 5,
  shDouble = 1 << 6,
  shTouch = 1 << 7,
  shPen = 1 << 8,
  shCommand = 1 << 9,
  shHorizontal = 1 << 10,
};
using TShiftState = uint16_t;

// Key codes: letters and digits are their upper-case characters, the others follow.
enum TKeyCode : uint32_t {
  kcBackspace = 0x08,
  kcTab = 0x09,
  kcEnter = 0x0D,
  kcEscape = 0x1B,
  kcSpace = 0x20,
  kcLeft = 0x100,
  kcUp,
  kcRight,
  kcDown,
  kcPageUp,
  kcPageDown,
  kcHome,
  kcEnd,
  kcInsert,
  kcDelete,
  kcMenu,        // the context-menu key: its release asks the focus window for a context menu
  kcF1 = 0x110,  // to kcF1 + 11
  // Key messages name a modifier by its plain code; the state knows both sides, and the plain code is
  // down while either side is.
  kcShift = 0x120,
  kcControl,
  kcAlt,
  kcCommand,
  kcLeftShift,
  kcRightShift,
  kcLeftControl,
  kcRightControl,
  kcLeftAlt,
  kcRightAlt,
  kcLeftCommand,
  kcRightCommand,
  // The pointer buttons, in the order of TPointerButton, for IsKeyDown.
  kcLeftButton = 0x130,
  kcRightButton,
  kcMiddleButton,
  kcExtra1Button,
  kcExtra2Button,
};

// The code key messages give a key: a modifier's plain code (kcShift) for either side, any other key as it
// is.
PLATFORM_API uint32_t PlainKey(uint32_t key);

// The LParam of key messages.
struct TKeyInfo {
  uint32_t RepeatCount = 1;
  bool WasDown = false;    // a key-down repeating a key already down; always true for a key-up
  bool Releasing = false;  // a key-up
  bool AltDown = false;
  friend constexpr bool operator==(const TKeyInfo&, const TKeyInfo&) = default;
};
constexpr int64_t PackKeyInfo(const TKeyInfo& info) {
  return int64_t{info.RepeatCount & 0xFFFF} | int64_t{info.WasDown} << 16 | int64_t{info.Releasing} << 17 |
         int64_t{info.AltDown} << 18;
}
constexpr TKeyInfo UnpackKeyInfo(int64_t packed) {
  return {static_cast<uint32_t>(packed & 0xFFFF), ((packed >> 16) & 1) != 0, ((packed >> 17) & 1) != 0,
          ((packed >> 18) & 1) != 0};
}

// Makes the window (0: none) the mouse capture: all mouse input goes to it until it is released. The
// window that held it gets msgCaptureChanged. Returns the window that held it; 0, and no change, for a
// handle that is not a window.
PLATFORM_API TWindowHandle SetMouseCapture(TWindowHandle window);
PLATFORM_API bool ReleaseMouseCapture();
PLATFORM_API TWindowHandle MouseCaptureWindow();

// Asks for one msgMouseLeave when the pointer is no longer over the window (at once when it is not over
// it now). A new request replaces the previous one, whichever window made it.
PLATFORM_API bool TrackMouseLeave(TWindowHandle window);
PLATFORM_API bool CancelMouseLeave(TWindowHandle window);
PLATFORM_API TWindowHandle MouseLeaveTracked();

// The window that mouse input at the screen point is for when no window holds the capture: the deepest
// showing window there whose hit test is not htTransparent (a transparent one lets its siblings behind
// and its parent have the point).
PLATFORM_API TWindowHandle MouseTargetAt(TPoint screenPoint);

// Makes the window (0: none) the focus window: the old one gets msgKillFocus, then the new one
// msgSetFocus. Returns the window that had it; 0, and no change, for a handle that is not a window or a
// window that is not enabled.
PLATFORM_API TWindowHandle SetFocusWindow(TWindowHandle window);
PLATFORM_API TWindowHandle FocusWindow();

// The active top-level window: the one a press last went to, unless it declined (msgMouseActivate), or
// the one made active here. The one losing it gets msgActivate (0) first, then the new one msgActivate
// (1). Setting a window that is not top-level activates its top-level window.
PLATFORM_API TWindowHandle SetActiveWindow(TWindowHandle window);
PLATFORM_API TWindowHandle ActiveWindow();

PLATFORM_API bool IsKeyDown(uint32_t key);
// Shift, Alt, Ctrl, Command and the three main buttons as they are now.
PLATFORM_API TShiftState KeyboardShiftState();
// What a mouse message's WParam and the message being delivered tell: keys and buttons, shDouble for a
// double click, shHorizontal for the horizontal wheel, shTouch or shPen for input from a finger or a pen.
PLATFORM_API TShiftState MouseMessageShiftState(const TMessage& message);

// The source marker of the message being delivered (0 for mouse input and for anything that is not
// input); 0 outside a delivery.
PLATFORM_API uint32_t CurrentMessageExtraInfo();

// For back ends: what the user did. Each call posts the messages it causes; the questions it asks on
// the way (hit tests, the pointer's shape, activation) are sent at once.
//
// The pointer moved to the screen point (clipped to the cursor clip rectangle).
PLATFORM_API void RouteMouseMove(TPoint screenPoint, TPointerSource source = psMouse);
// A button went down or up at the screen point (a move there first, when the pointer was elsewhere). A
// second press of the same button on the same window within the double-click time and distance of the
// first is a double click, for windows with the wsDoubleClicks style.
PLATFORM_API void RouteMouseButton(TPointerButton button, bool down, TPoint screenPoint,
                                   TPointerSource source = psMouse);
// The wheel turned by `delta` (WheelNotch per notch) with the pointer where it is.
PLATFORM_API void RouteMouseWheel(int32_t delta, bool horizontal);
// A key went down (again, when it repeats) or up; a key-down typing a character (not 0) is followed by
// msgChar, or by msgSystemChar when it is a system key; with `dead` the character is the mark of a dead key
// and comes as msgDeadChar or msgSystemDeadChar.
PLATFORM_API void RouteKey(uint32_t key, bool down, char16_t character = 0, bool dead = false);
// An input method typed the character (a UTF-32 code point): msgUnicodeChar to the focus window.
PLATFORM_API void RouteUnicodeCharacter(char32_t codePoint);

}  // namespace Platform
