#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/PlatformApi.h"

// Xlib's event, declared only: this header is Xlib-free, so that it can be read beside the class
// library, many of whose names X.h takes for macros (KeyPress, None, ...) or types (Screen).
union _XEvent;

// The back end on an X server, through Xlib. Each native window of the core is an X window of ours with
// a surface (X11Surface) presented to it; embedded ones are children of a foreign window id (a host's),
// popups are override-redirect windows on the root. Foreign handles are X window ids, which never reach
// the core's own handles (those start above 32 bits). The server's events are turned into the core's
// Route calls in CollectEvents; WaitForEvents waits on the connection's descriptor.
namespace Platform::X11 {

class TX11Display;
class TX11Pointer;
class TX11Surface;
class TX11TextInput;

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

  TSize ScreenSize() const override;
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
  void UngrabPointer() override;
  void SetInputFocus(TWindowHandle window) override;
  void SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) override;
  void ShowCursorLook(const TCursorLook& look) override;
  void WarpCursor(TPoint screenPoint) override;

  void CollectEvents() override;

  // There are no dialogs of our own on a bare X server: the text goes to standard error and the first
  // button answers.
  TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                   TMessageBoxButtons buttons) override;
  void WriteDebugOutput(const std::u16string& text) override;

  TX11Display& Connection() { return *FDisplay; }
  // Waits until the server has handled everything the back end sent.
  void Sync();
  // Whether the native window's surface reaches the server through shared memory (else XPutImage).
  bool PresentsFromSharedMemory(TWindowHandle window) const;

 private:
  // X ids (XIDs) are unsigned longs.
  struct TNative {
    unsigned long Id = 0;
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

  // A key routed to the core, with the server's key and modifiers for it.
  struct TKeySource {
    uint32_t Key = 0;  // as routed; kept as its key messages name it
    bool Down = false;
    unsigned int Keycode = 0;
    unsigned int State = 0;
  };

  TNative* Find(TWindowHandle window);
  const TNative* Find(TWindowHandle window) const;
  TWindowHandle HandleOf(unsigned long id) const;
  unsigned long ParentIdOf(const TNativeWindowParams& params) const;
  std::vector<unsigned long> NativeIds() const;
  void Place(TNative& native, const TRect& bounds);

  // Events (X11Backend_Events.cpp).
  void Dispatch(_XEvent& event);
  void OnConfigure(_XEvent& event);
  void OnDestroy(_XEvent& event);
  void OnKey(_XEvent& event);
  void OnButton(_XEvent& event);
  void OnMotion(_XEvent& event);
  void OnCrossing(_XEvent& event);
  void OnFocus(_XEvent& event);
  void OnGeneric(_XEvent& event);
  // Events of an embedded window tell where it really is: when its foreign parent moved on the screen
  // (a host's window dragged by the user) the core hears of it before the input is routed.
  void FollowForeignParent(unsigned long window, TPoint windowPoint, TPoint screenPoint);
  void MatchModifiers(unsigned int state);
  void RouteKeyFrom(const TKeySource& source, char16_t character);

  std::unique_ptr<TX11Display> FDisplay;
  TX11Options FOptions;
  std::unique_ptr<TX11Pointer> FPointer;
  std::unique_ptr<TX11TextInput> FTextInput;
  std::chrono::steady_clock::time_point FStart;
  std::map<TWindowHandle, TNative> FWindows;
  std::map<TWindowHandle, TRect> FForeign;  // adopted foreign windows and their client areas on the screen
  // The keys routed whose messages may not have been delivered yet, oldest first: a key message handed
  // on to a foreign window is sent there as the server sent it to us, with the modifiers held then (the
  // core's are those of now, after the later keys of the same batch).
  std::deque<TKeySource> FRoutedKeys;
  mutable std::optional<std::vector<TMonitorInfo>> FMonitors;  // until RandR reports a change
};

}  // namespace Platform::X11
