#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/x11/X11Display.h"
#include "platform/backends/x11/X11Keys.h"
#include "platform/backends/x11/X11Pointer.h"
#include "platform/backends/x11/X11Surface.h"
#include "platform/core/Backend.h"
#include "platform/core/PlatformApi.h"

// The back end on an X server, through Xlib. Each native window of the core is an X window of ours with
// a surface (X11Surface) presented to it; embedded ones are children of a foreign window id (a host's),
// popups are override-redirect windows on the root. Foreign handles are X window ids, which never reach
// the core's own handles (those start above 32 bits). The server's events are turned into the core's
// Route calls in CollectEvents; WaitForEvents waits on the connection's descriptor.
namespace Platform::X11 {

struct TX11Options {
  bool AllowSharedMemory = true;  // false keeps every surface on XPutImage
  bool OpenInputMethod = true;
};

class PLATFORM_API TX11Backend : public TBackend {
 public:
  // Null, with the reason in `failure`, when the display ("" for $DISPLAY) cannot be used.
  static std::unique_ptr<TX11Backend> Open(const std::string& displayName, std::string& failure,
                                           const TX11Options& options = {});
  ~TX11Backend() override;

  uint64_t ClockMilliseconds() const override;
  void WaitForEvents(uint64_t deadline) override;
  TDisplayTiming DisplayTiming() const override;

  TSize ScreenSize() const override { return FDisplay->ScreenSize(); }
  int32_t ScreenPixelsPerInch() const override;
  std::vector<TMonitorInfo> Monitors() const override;
  TSystemFacts SystemFacts() const override;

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
  void UngrabPointer() override { FPointer.Ungrab(); }
  void SetInputFocus(TWindowHandle window) override;
  void SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) override;
  void ShowCursorLook(const TCursorLook& look) override;
  void WarpCursor(TPoint screenPoint) override { FPointer.Warp(screenPoint); }

  void CollectEvents() override;

  // There are no dialogs of our own on a bare X server: the text goes to standard error and the first
  // button answers.
  TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                   TMessageBoxButtons buttons) override;
  void WriteDebugOutput(const std::u16string& text) override;

  TX11Display& Connection() { return *FDisplay; }
  // How the native window's surface reaches the server; nothing for a window that is not native.
  std::optional<TPresentPath> PresentPathOf(TWindowHandle window) const;

 private:
  struct TNative {
    Window Id = 0;
    TNativeRole Role = nrTopLevel;
    TWindowHandle ForeignParent = 0;
    TRect Bounds;  // as the core placed it (TNativeWindowParams::Bounds' coordinates)
    bool Shown = false;
    bool Gone = false;  // the server destroyed it with its foreign parent
    // Configure events about requests before this one only answer our own moves.
    unsigned long PlacementSerial = 0;
    std::unique_ptr<TX11Surface> Surface;
  };

  TX11Backend(std::unique_ptr<TX11Display> display, const TX11Options& options);

  TNative* Find(TWindowHandle window);
  const TNative* Find(TWindowHandle window) const;
  TWindowHandle HandleOf(Window id) const;
  Window ParentIdOf(const TNativeWindowParams& params) const;
  std::vector<Window> NativeIds() const;
  void Place(TNative& native, const TRect& bounds);

  // Events.
  void Dispatch(XEvent& event);
  void OnConfigure(const XConfigureEvent& event);
  void OnDestroy(const XDestroyWindowEvent& event);
  void OnKey(XKeyEvent& event);
  void OnButton(const XButtonEvent& event);
  void OnMotion(const XMotionEvent& event);
  void OnCrossing(const XCrossingEvent& event);
  void OnFocus(const XFocusChangeEvent& event);
  void OnGeneric(XEvent& event);
  // Events of an embedded window tell where it really is: when its foreign parent moved on the screen
  // (a host's window dragged by the user) the core hears of it before the input is routed.
  void FollowForeignParent(Window window, TPoint windowPoint, TPoint screenPoint);
  void MatchModifiers(unsigned int state);

  std::unique_ptr<TX11Display> FDisplay;
  TX11Options FOptions;
  TX11Pointer FPointer;
  TX11TextInput FTextInput;
  std::chrono::steady_clock::time_point FStart;
  std::map<TWindowHandle, TNative> FWindows;
  std::map<TWindowHandle, TRect> FForeign;  // adopted foreign windows and their client areas on the screen
  // The last key event of each platform key, so that a key handed on to a foreign window is the key the
  // server sent, with its modifiers.
  std::map<uint32_t, XKeyEvent> FLastKeyEvents;
  mutable std::optional<std::vector<TMonitorInfo>> FMonitors;  // until RandR reports a change
};

}  // namespace Platform::X11
