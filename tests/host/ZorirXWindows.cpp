// What the editor's tests ask of the X server beyond the look, through Xlib, in a file of its own: X.h
// takes names of the tests' headers for macros (Status), so only the Xlib-free fixture comes before it.
#include "ZorirEditorFixture.h"
// Xlib's headers after GoogleTest's: X.h defines None as a macro, and GoogleTest declares a None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace plugtest {
namespace {

// A connection for one question, closed with it.
class TConnection {
 public:
  explicit TConnection(const std::string& displayName) : FDisplay(XOpenDisplay(displayName.c_str())) {}
  ~TConnection() {
    if (FDisplay) XCloseDisplay(FDisplay);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  Display* operator*() const { return FDisplay; }

 private:
  Display* FDisplay;
};

}  // namespace

std::string WindowTitle(const std::string& displayName, uint64_t window) {
  TConnection connection(displayName);
  char* name = nullptr;
  if (!*connection || !XFetchName(*connection, window, &name) || !name) return {};
  std::string title(name);
  XFree(name);
  return title;
}

std::vector<uint64_t> PopupWindows(const std::string& displayName) {
  TConnection connection(displayName);
  std::vector<uint64_t> popups;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!*connection || !XQueryTree(*connection, DefaultRootWindow(*connection), &root, &parent, &children, &count))
    return popups;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(*connection, children[i], &attributes) && attributes.override_redirect &&
        attributes.map_state == IsViewable)
      popups.push_back(children[i]);
  }
  if (children) XFree(children);
  return popups;
}

// What a window manager sends when the user closes a window.
void RequestClose(const std::string& displayName, uint64_t window) {
  TConnection connection(displayName);
  ASSERT_TRUE(*connection);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(*connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(*connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(*connection, window, False, NoEventMask, &event);
  XSync(*connection, False);
}

}  // namespace plugtest
