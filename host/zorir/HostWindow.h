#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Free of Xlib's headers, whose macros take names of the platform's (None, KeyPress, ...).
struct _XDisplay;

namespace zorir {

// The host's window on the X server, through a connection of the host's own, as a sequencer's toolkit
// has one beside the plug-in's: a plain top-level window of this program titled as it is asked, or an
// existing window of another program that the editor is put into. It reports the keys it gets (those the
// editor hands on arrive as events another client sent) and notices when it is to close: the window
// manager's close request (WM_DELETE_WINDOW) for a window of its own, the window's end for either kind.
class THostWindow {
 public:
  // Connects to the display DISPLAY names. Throws THostError when none is named or it does not answer.
  THostWindow();
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

  // A top-level window of the given size, titled, not yet mapped.
  void Create(const std::string& title, int32_t width, int32_t height);
  // The existing window `id` of another program; throws THostError when the display has no such window.
  void Adopt(uint64_t id);

  uint64_t Id() const { return FWindow; }
  bool OwnWindow() const { return FOwn; }
  // A window of its own takes the size and is shown; one of another program is left as it is.
  void FitAndShow(int32_t width, int32_t height);
  // A window of its own goes; one of another program is left alone.
  void Destroy();

  // For a message loop that waits on the connection together with other sources.
  int FileDescriptor() const;
  // Events read from the connection and not handled yet; what waits is flushed first.
  bool EventsWaiting() const;
  // Handles every event waiting, giving each key to `key` ("F5 press", "a release").
  void HandleEvents(const std::function<void(const std::string&)>& key);
  // The window manager asked the window to close, or the window is gone.
  bool Closing() const { return FClosing; }

 private:
  _XDisplay* FDisplay = nullptr;
  uint64_t FWindow = 0;
  uint64_t FDeleteWindow = 0;  // the WM_DELETE_WINDOW atom
  bool FOwn = false;
  bool FClosing = false;
  bool FGone = false;  // the server destroyed the window
};

// How X names the display in messages: DISPLAY's value.
std::string DisplayName();

}  // namespace zorir
