#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Geometry.h"
#include "platform/core/Input.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

namespace Platform {

// Pixels as windows and bitmaps hold them: 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha in
// memory), rows top-down. Stride is in bytes and may be negative, so bottom-up memory can be addressed too.
struct TPixelView {
  uint32_t* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int64_t Stride = 0;

  uint32_t* Row(int32_t y) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(Bits) + int64_t{y} * Stride);
  }
  TRect Bounds() const { return {0, 0, Width, Height}; }
};

enum TMessageBoxButtons { mbOk, mbOkCancel, mbYesNo, mbYesNoCancel };
enum TMessageBoxResult { mrNone, mrOk, mrCancel, mrYes, mrNo };

// How the pointer is to look. Image is null for the standard shapes (and for no shape, 0).
struct TCursorLook {
  bool Shown = true;
  TCursorHandle Shape = scArrow;
  const TCursorImage* Image = nullptr;
  TRect Clip;  // the pointer is kept inside it (screen coordinates)
};

// A display: its bounds and the part of them free for windows (screen coordinates), and its density
// in pixels per inch as measured (raw) and as the user chose it for scaling (effective).
struct TMonitorInfo {
  TRect Bounds;
  TRect WorkArea;
  TSize RawDensity{96, 96};
  TSize EffectiveDensity{96, 96};
};

enum TDigitizerFlags : uint32_t {
  dfIntegratedTouch = 0x01,
  dfExternalTouch = 0x02,
  dfIntegratedPen = 0x04,
  dfExternalPen = 0x08,
  dfMultiInput = 0x40,
  dfReady = 0x80,
};

// What the system offers and reports beyond windows: optional functions that may be missing, the
// touch hardware, the double-click limits and the system's version.
struct TSystemFacts {
  bool MonitorDensityAvailable = true;     // monitors can be asked for their density
  bool DpiAwarenessQueryAvailable = true;  // the process can be asked whether it is density-aware
  bool ProcessDpiAware = true;
  bool TouchAvailable = true;            // touch input can be read and windows registered for it
  bool TouchHitTestingAvailable = true;  // windows can be asked where a finger's contact lands
  uint32_t Digitizer = 0;                // TDigitizerFlags
  int32_t MaximumTouches = 0;
  bool TabletPC = false;
  bool SlateMode = false;  // a convertible machine used as a slate (no keyboard)
  uint32_t DoubleClickTime = 500;
  TSize DoubleClickSize{4, 4};  // a second press within half of it on each axis of the first
  // A finger acting as the mouse that rests this many milliseconds, wandering at most the tolerance (pixels
  // along either axis) from where it went down, gives a right click when it is lifted.
  uint32_t PressAndHoldTime = 1000;
  int32_t PressAndHoldTolerance = 5;
  TSize Version{6, 2};  // major and minor
  // Native windows made translucent (wsTranslucent) are composited over what lies beneath them.
  bool TranslucentWindows = true;
};

// How often the display shows a new picture, as far as the back end knows; 0 where it does not.
struct TDisplayTiming {
  uint32_t CompositorPeriodMicroseconds = 0;  // the compositor's own frame period
  uint32_t RefreshRateMilliHertz = 0;         // the display mode's refresh rate (60 Hz: 60000)
};

// What a native window is to the window system.
enum TNativeRole : uint32_t {
  nrTopLevel,  // a window of the desktop, decorated and placed as the window system does for programs
  nrPopup,     // a top-level window shown exactly where it is placed, above the others, with no frame and
               // no management by the window system (menus, hints)
  nrEmbedded,  // a child of a foreign window
};

struct TNativeWindowParams {
  TNativeRole Role = nrTopLevel;
  TWindowHandle ForeignParent = 0;  // nrEmbedded: the foreign window, adopted before
  // Screen coordinates; for nrEmbedded the foreign window's client coordinates. May be empty: the
  // window system then keeps the smallest window it can, and the surface is empty.
  TRect Bounds;
  // The surface's alpha is its coverage, premultiplied: composited over what lies beneath the window where
  // the window system can (TSystemFacts::TranslucentWindows), shown opaque elsewhere.
  bool Translucent = false;
};

// A key message that the core hands on to a foreign window (one its own windows did not use), for the
// back end to send there as the window system's own key event.
struct TForwardedKey {
  uint32_t Message = msgKeyDown;  // msgKeyDown, msgKeyUp, msgSystemKeyDown or msgSystemKeyUp
  uint32_t Key = 0;               // TKeyCode
  TKeyInfo Info;
  uint32_t Modifiers = 0;  // the TMouseKeys held: buttons, mkShift, mkControl, mkAlt, mkCommand

  friend bool operator==(const TForwardedKey&, const TForwardedKey&) = default;
};

// Waiting without a limit.
constexpr uint64_t NoDeadline = UINT64_MAX;

// What only a back end can do: the seam between the platform's core and a window system. The core keeps
// the window tree, update regions, paint order, capture, focus and message dispatch; the back end owns
// what a real window system owns. Top-level windows and windows whose parent is foreign are backed by a
// native window, named by the core's own handle of the window it backs; their descendants are the core's
// own windows, drawn into the native ancestor's surface. The headless back end keeps all of it in memory
// for tests and pictures; a windowing-system back end puts it on a real display.
//
// Handles: the core numbers its own windows from FirstOwnWindowHandle (Windows.h) on, above every
// 32-bit value, so that a foreign handle (a window system's id, such as an X11 window id) never names
// one of them.
//
// What the window system reports comes back as calls of the Route functions (Input.h, Touch.h,
// DropFiles.h, NativeWindows.h), made from CollectEvents, so that every back end's events take the same
// way to the windows.
//
// The platform owns its back end from StartPlatform to the last StopPlatform and calls it only on the
// GUI thread.
class PLATFORM_API TBackend {
 public:
  virtual ~TBackend();

  // Time.
  //
  // Milliseconds since an arbitrary start, never going backwards. Timers and frame ticks are due by it.
  virtual uint64_t ClockMilliseconds() const = 0;
  // Blocks until the window system has something for CollectEvents or the clock reaches the deadline
  // (the next timer or frame, or NoDeadline). Returns at once when events are already waiting.
  virtual void WaitForEvents(uint64_t deadline) = 0;
  // Read once, when the platform starts: the frame clock keeps to it.
  virtual TDisplayTiming DisplayTiming() const = 0;

  // The desktop: its size in pixels, its density in pixels per inch, the displays (the first one holding
  // the desktop's origin; at least one) and what the system reports of itself.
  virtual TSize ScreenSize() const = 0;
  virtual int32_t ScreenPixelsPerInch() const = 0;
  virtual std::vector<TMonitorInfo> Monitors() const = 0;
  virtual TSystemFacts SystemFacts() const = 0;

  // Foreign windows: windows the program did not make, handed over by handle (a host's window).
  //
  // Vouches for the handle as a window of the display and starts watching it: its moves come back as
  // RouteForeignMoved and its end as RouteDestroyed. Fills in where its client area lies on the screen.
  // False for a handle that is not a window of the display.
  virtual bool AdoptForeignWindow(TWindowHandle foreign, TRect& screenRect) = 0;
  // The core holds no window in it any more: watching may stop.
  virtual void ReleaseForeignWindow(TWindowHandle foreign) = 0;

  // Native windows, each named by the core's handle of the window it backs. They are made unmapped.
  //
  // False when the window system refuses (the core's window is then not made either).
  virtual bool CreateNativeWindow(TWindowHandle window, const TNativeWindowParams& params) = 0;
  // Also called for a window the window system destroyed already (its foreign parent went, or another
  // program destroyed it, reported with RouteDestroyed): the back end then only forgets it.
  virtual void DestroyNativeWindow(TWindowHandle window) = 0;
  // A native window changes its role or its foreign parent (keeping its surface's pixels); it stays
  // mapped or unmapped as it was.
  virtual void ReparentNativeWindow(TWindowHandle window, const TNativeWindowParams& params) = 0;
  virtual void ShowNativeWindow(TWindowHandle window, bool shown) = 0;
  // New bounds, in the coordinates of TNativeWindowParams::Bounds. A new size keeps the pixels of the
  // part the old and new surfaces share (from the top-left corner); the rest of the surface is undefined.
  virtual void MoveNativeWindow(TWindowHandle window, const TRect& bounds) = 0;
  // Among the native windows of the same parent (the desktop, or the same foreign window): on top
  // (PlaceOnTop), at the bottom (PlaceAtBottom) or directly behind the native window `insertAfter`.
  virtual void RestackNativeWindow(TWindowHandle window, TWindowHandle insertAfter) = 0;
  // The window system's own name of the native window (an X11 window id), for programs that hand it on.
  virtual intptr_t NativeWindowId(TWindowHandle window) const = 0;

  // The pixels of the native window: its whole window rectangle, (0, 0) at its top-left corner. Valid
  // until the window is resized or destroyed; the core asks again for every drawing operation.
  virtual TPixelView NativeSurface(TWindowHandle window) = 0;
  // Drawing changed this rectangle of the surface: time to show it. The core calls it at most once per
  // native window and pass of the message loop, after the pass's painting.
  virtual void Present(TWindowHandle window, const TRect& rect) = 0;

  // Input.
  //
  // The pointer grab behind the mouse capture: all pointer input goes to the native window (a window
  // inside it holds the capture) until UngrabPointer. False when the window system refuses; the capture
  // then holds for the input the back end gets anyway. A grab the window system breaks is reported
  // with RouteCaptureLost.
  virtual bool GrabPointer(TWindowHandle window) = 0;
  virtual void UngrabPointer() = 0;
  // Gives the window system's input focus to a native window or to a foreign window. What it takes away
  // or gives later on its own is reported with RouteFocusOut and RouteFocusIn.
  virtual void SetInputFocus(TWindowHandle window) = 0;
  // Sends the key to the foreign window as the window system's own key event.
  virtual void SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) = 0;
  // The pointer's look changed (shape, shown or clip rectangle).
  virtual void ShowCursorLook(const TCursorLook& look) = 0;
  // The program moved the pointer; the core routes the resulting move itself. Pointer motion that the
  // window system reported before the warp and CollectEvents has not routed yet is dropped, so that a
  // drag that keeps the pointer in place never sees it jump back.
  virtual void WarpCursor(TPoint screenPoint) = 0;

  // Called at the start of every pass of the message loop: where the back end turns what its window
  // system reported (input, exposure, configuration, focus, grabs) into calls of the Route functions.
  virtual void CollectEvents() = 0;

  // Asks the user; never called re-entrantly.
  virtual TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                           TMessageBoxButtons buttons) = 0;
  virtual void WriteDebugOutput(const std::u16string& text) = 0;
};

}  // namespace Platform
