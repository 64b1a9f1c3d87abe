#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/DropFiles.h"
#include "platform/core/Input.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/PlatformApi.h"
#include "platform/core/Touch.h"

// The back end without a display: the screen is memory, the clock moves only when told, message boxes
// are answered at once and written down, debug output is kept, input is what tests inject (through the
// same routing as a real back end's). The same steps therefore always give the same messages and
// pixels, which is what tests and pictures need.
//
// Native windows are memory too: each has a surface, and a present composites the presented rectangle
// onto the desktop, every mapped window painted back to front over it (a foreign window's embedded
// windows over the foreign window, clipped to it; a translucent one over what lies beneath it, by its
// pixels' alpha, unless the system facts say translucent windows are not offered). Where a window goes
// away the desktop shows black (0) again. Foreign windows are made by the test API, so that windows can be
// embedded without a display; what the window system would do on its own (expose, configure, a broken
// grab, the focus moving elsewhere, a foreign window dying) is injected the same way.
namespace Platform::Headless {

struct TRecordedMessageBox {
  std::u16string Text;
  std::u16string Caption;
  TMessageBoxButtons Buttons = mbOk;
};

// A call the core made of the back end's native windows, as tests read them back in order.
enum TNativeCallKind : uint32_t {
  ncAdopt,    // Window: the foreign window; Rect: its client area on the screen
  ncRelease,  // Window: the foreign window
  ncCreate,   // Rect: the bounds; Other: the foreign parent of an embedded window
  ncDestroy,
  ncReparent,  // as ncCreate
  ncShow,
  ncHide,
  ncMove,     // Rect: the new bounds
  ncRestack,  // Other: the window it is now directly behind, or PlaceOnTop
  ncPresent,  // Rect: the presented part of the surface
  ncGrab,
  ncUngrab,  // Window 0
  ncFocus,
};

struct TNativeCall {
  TNativeCall(TNativeCallKind kind, TWindowHandle window, const TRect& rect = {}, TWindowHandle other = 0)
      : Kind(kind), Window(window), Rect(rect), Other(other) {}

  TNativeCallKind Kind;
  TWindowHandle Window;
  TRect Rect;
  TWindowHandle Other;

  friend bool operator==(const TNativeCall&, const TNativeCall&) = default;
};

class PLATFORM_API THeadlessBackend : public TBackend {
 public:
  // A screen of 1920 x 1080 pixels at 96 pixels per inch, all pixels 0, the clock at 0; one monitor
  // covering the screen at the screen's density; every optional function present, no digitizer; the
  // display's timing unknown. With `realTime` the clock is the machine's own and a wait sleeps until its
  // deadline: for timing the message loop itself.
  explicit THeadlessBackend(bool realTime = false);

  uint64_t ClockMilliseconds() const override;
  // Without real time: returns at once when moves are queued, else the clock jumps to the deadline.
  void WaitForEvents(uint64_t deadline) override;
  TDisplayTiming DisplayTiming() const override { return FTiming; }
  TSize ScreenSize() const override { return FScreenSize; }
  int32_t ScreenPixelsPerInch() const override { return FPixelsPerInch; }
  std::vector<TMonitorInfo> Monitors() const override;
  TSystemFacts SystemFacts() const override { return FFacts; }

  bool AdoptForeignWindow(TWindowHandle foreign, TRect& screenRect) override;
  void ReleaseForeignWindow(TWindowHandle foreign) override;
  bool CreateNativeWindow(TWindowHandle window, const TNativeWindowParams& params) override;
  void DestroyNativeWindow(TWindowHandle window) override;
  void ReparentNativeWindow(TWindowHandle window, const TNativeWindowParams& params) override;
  void ShowNativeWindow(TWindowHandle window, bool shown) override;
  void MoveNativeWindow(TWindowHandle window, const TRect& bounds) override;
  void RestackNativeWindow(TWindowHandle window, TWindowHandle insertAfter) override;
  intptr_t NativeWindowId(TWindowHandle window) const override;
  TPixelView NativeSurface(TWindowHandle window) override;
  void Present(TWindowHandle window, const TRect& rect) override;

  bool GrabPointer(TWindowHandle window) override;
  void UngrabPointer() override;
  void SetInputFocus(TWindowHandle window) override;
  void SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) override;
  void ShowCursorLook(const TCursorLook& look) override;
  // Drops the moves queued with QueueMouseMove: they happened before the warp.
  void WarpCursor(TPoint screenPoint) override;
  // Routes the queued moves.
  void CollectEvents() override;

  TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                   TMessageBoxButtons buttons) override;
  void WriteDebugOutput(const std::u16string& text) override;

  // Only ever forwards; due timers and frames are delivered by the next ProcessMessages.
  void AdvanceClock(uint64_t milliseconds) { FClock += milliseconds; }
  // The deadline of every wait, in order.
  const std::vector<uint64_t>& Waits() const { return FWaits; }
  // Read when the platform starts.
  void SetDisplayTiming(const TDisplayTiming& timing) { FTiming = timing; }

  // The desktop. A new size clears its pixels.
  void SetScreenSize(TSize size);
  void SetScreenPixelsPerInch(int32_t pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
  // (x, y) must lie on the screen.
  uint32_t ScreenPixel(int32_t x, int32_t y) const { return FPixels[size_t(y) * size_t(FScreenSize.Width) + x]; }
  TPixelView ScreenPixels();
  // The union of everything presented since the last call (screen coordinates), then nothing.
  TRect TakePresentedArea();

  // Replaces the monitors; none brings back the one covering the screen.
  void SetMonitors(std::vector<TMonitorInfo> monitors) { FMonitors = std::move(monitors); }
  // What the system is to offer and report: optional functions present or missing, touch hardware.
  void SetSystemFacts(const TSystemFacts& facts) { FFacts = facts; }

  // Foreign windows: windows of another program, at the front of the desktop, filled with the pixel.
  // Their handles are small numbers, as a window system's ids are.
  TWindowHandle CreateForeignWindow(const TRect& screenRect, uint32_t pixel = 0);
  // The window and the native windows embedded in it go, as the window system destroys children with
  // their parent; the core hears of it when it holds the window.
  void DestroyForeignWindow(TWindowHandle foreign);
  // Moved (or sized) by its program; the core hears of it when it holds the window.
  void MoveForeignWindow(TWindowHandle foreign, const TRect& screenRect);
  // The key events that reached the foreign window, in order.
  std::vector<TForwardedKey> KeysReceivedBy(TWindowHandle foreign) const;

  // The native-window calls since the last call, then none.
  std::vector<TNativeCall> TakeNativeCalls() { return std::exchange(FCalls, {}); }
  bool HasNativeWindow(TWindowHandle window) const { return FNatives.count(window) != 0; }
  bool IsNativeWindowShown(TWindowHandle window) const;
  // The native window holding the pointer grab, and the window (native or foreign) with the input focus.
  TWindowHandle PointerGrab() const { return FGrab; }
  TWindowHandle InputFocus() const { return FFocus; }

  // What the window system does on its own.
  //
  // Part of a native window lost its pixels (window coordinates).
  void InjectExpose(TWindowHandle window, const TRect& rect) { RouteExpose(window, rect); }
  // The window system moved or sized a native window.
  void InjectConfigure(TWindowHandle window, const TRect& bounds);
  // Another program took the pointer grab.
  void BreakPointerGrab();
  // The user gave the input focus to another window: a native window, a foreign one, or none (0).
  void MoveInputFocus(TWindowHandle window);
  // The pointer went over a window that is not the program's.
  void InjectPointerLeft() { RoutePointerLeft(); }
  // A move the window system reported and CollectEvents has not routed yet.
  void QueueMouseMove(TPoint screenPoint) { FQueuedMoves.push_back(screenPoint); }

  // The pointer as the platform last showed it (its image copied), and every move the program made.
  const TCursorLook& CursorLook() const { return FCursorLook; }
  const std::vector<TPoint>& CursorWarps() const { return FCursorWarps; }

  // Input, routed as a windowing system's would be; the messages it causes are posted.
  void InjectMouseMove(TPoint screenPoint, TPointerSource source = psMouse) { RouteMouseMove(screenPoint, source); }
  void InjectMouseDown(TPointerButton button, TPoint screenPoint, TPointerSource source = psMouse) {
    RouteMouseButton(button, true, screenPoint, source);
  }
  void InjectMouseUp(TPointerButton button, TPoint screenPoint, TPointerSource source = psMouse) {
    RouteMouseButton(button, false, screenPoint, source);
  }
  // A press and a release at the point.
  void InjectClick(TPointerButton button, TPoint screenPoint, TPointerSource source = psMouse);
  void InjectWheel(int32_t delta, bool horizontal = false) { RouteMouseWheel(delta, horizontal); }
  void InjectKeyDown(uint32_t key, char16_t character = 0) { RouteKey(key, true, character); }
  void InjectKeyUp(uint32_t key) { RouteKey(key, false); }
  // A dead key going down: the mark it puts on the next character comes as a dead character.
  void InjectDeadKeyDown(uint32_t key, char16_t mark) { RouteKey(key, true, mark, true); }
  void InjectUnicodeCharacter(char32_t codePoint) { RouteUnicodeCharacter(codePoint); }
  void InjectTouch(const std::vector<TTouchContact>& contacts) { RouteTouchReport(contacts); }
  void InjectGesture(const TGestureEvent& event) { RouteGesture(event); }
  void InjectFileDrop(TPoint screenPoint, const std::vector<std::u16string>& files) {
    RouteFileDrop(screenPoint, files);
  }

  // Message boxes are answered with this (by default the first button: Ok or Yes).
  void SetMessageBoxAnswer(TMessageBoxResult answer) { FAnswer = answer; }
  const std::vector<TRecordedMessageBox>& MessageBoxes() const { return FMessageBoxes; }

  const std::vector<std::u16string>& DebugOutput() const { return FDebugOutput; }
  // Whether debug output also goes to standard error (it does unless a test silences it).
  void SetDebugEcho(bool echo) { FDebugEcho = echo; }

  // Composing starts at the front-most window that covers the whole area; with this set it paints every
  // window instead, as the reference that the shortcut is checked against.
  void SetComposeEveryLayer(bool everyLayer) { FComposeEveryLayer = everyLayer; }

 private:
  struct TNativeWindow {
    TNativeWindowParams Params;
    bool Shown = false;
    intptr_t Id = 0;
    TSize Size;
    std::vector<uint32_t> Pixels;
  };
  struct TForeignWindow {
    TRect ScreenRect;
    uint32_t Pixel = 0;
    bool Adopted = false;
    std::vector<TWindowHandle> Children;  // embedded native windows, front to back
    std::vector<TForwardedKey> Keys;
  };

  void Log(TNativeCallKind kind, TWindowHandle window, const TRect& rect = {}, TWindowHandle other = 0);
  // The list a native window is stacked in: the desktop's or its foreign parent's.
  std::vector<TWindowHandle>& Siblings(const TNativeWindow& window);
  TRect ScreenRectOf(const TNativeWindow& window) const;
  // Paints the desktop's rectangle again from the windows, back to front; with `clear` it starts from
  // black.
  void Compose(const TRect& screenRect, bool clear);
  void ComposeNative(const TNativeWindow& window, const TRect& area);
  // Composited over what lies beneath it: translucent, where the system is to offer that.
  bool Composited(const TNativeWindow& window) const;
  bool TranslucentWindowIn(const TRect& screenRect) const;
  // Shown, opaque, with pixels over all of the screen rectangle.
  bool Covers(const TNativeWindow& window, const TRect& area) const;
  void ResizeSurface(TNativeWindow& window, TSize size);

  bool FRealTime = false;
  std::chrono::steady_clock::time_point FStart;
  uint64_t FClock = 0;
  std::vector<uint64_t> FWaits;
  TDisplayTiming FTiming;
  TSize FScreenSize;
  int32_t FPixelsPerInch = 96;
  std::vector<uint32_t> FPixels;
  TRect FPresented;
  std::vector<TMonitorInfo> FMonitors;
  TSystemFacts FFacts;

  std::map<TWindowHandle, TNativeWindow> FNatives;
  std::map<TWindowHandle, TForeignWindow> FForeign;
  std::vector<TWindowHandle> FDesktop;  // top-level native windows and foreign windows, front to back
  TWindowHandle FLastForeign = 0x400000;
  intptr_t FLastNativeId = 0x600000;
  std::vector<TNativeCall> FCalls;
  TWindowHandle FGrab = 0;
  TWindowHandle FFocus = 0;
  std::vector<TPoint> FQueuedMoves;

  TCursorLook FCursorLook;
  TCursorImage FCursorImage;
  std::vector<TPoint> FCursorWarps;
  TMessageBoxResult FAnswer = mrNone;
  std::vector<TRecordedMessageBox> FMessageBoxes;
  std::vector<std::u16string> FDebugOutput;
  bool FDebugEcho = true;
  bool FComposeEveryLayer = false;
};

}  // namespace Platform::Headless
