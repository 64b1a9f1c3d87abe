/*
 * Keeps an X connection with one window on it and turns the window's events into key texts and a
 * closing flag. Create or Adopt comes first and sets FOwn, which decides whether FitAndShow and
 * Destroy touch the window at all. HandleEvents raises FClosing for the loop to see, and FGone
 * when the server reports the window destroyed, so that Destroy does not ask for that again.
 */
#include "HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "host/HostError.h"

namespace zorir {
namespace {

// StructureNotifyMask brings DestroyNotify. Close requests are client messages, which need no
// mask.
constexpr long EventMask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;

// Requests about a window of another program may fail (it may be gone): the failure is asked for where it
// matters. Set before the platform's connection is opened, whose own handler hands on the errors of other
// connections to the handler it finds.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Index 0 is the key's unshifted symbol, so Shift with A still reads "a press".
std::string KeyText(XKeyEvent& event) {
  const char* name = XKeysymToString(XLookupKeysym(&event, 0));
  return std::string(name ? name : "NoSymbol") + (event.type == KeyPress ? " press" : " release");
}

// As X programs print window ids.
std::string HexadecimalId(uint64_t id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
  return text;
}

}  // namespace

std::string DisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

THostWindow::THostWindow() {
  if (DisplayName().empty()) throw THostError("no X display to show the editor on: DISPLAY is not set");
  // Xlib's default handler would end the process at the first protocol error.
  XSetErrorHandler(IgnoreError);
  FDisplay = XOpenDisplay(nullptr);
  if (!FDisplay) throw THostError("the X display " + DisplayName() + " does not answer");
  FDeleteWindow = XInternAtom(FDisplay, "WM_DELETE_WINDOW", False);
}

THostWindow::~THostWindow() {
  // After an earlier Destroy, FWindow is 0 and this does nothing.
  Destroy();
  XCloseDisplay(FDisplay);
}

void THostWindow::Create(const std::string& title, int32_t width, int32_t height) {
  const int screen = DefaultScreen(FDisplay);
  FWindow =
      XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, screen), 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, BlackPixel(FDisplay, screen), BlackPixel(FDisplay, screen));
  FOwn = true;
  XStoreName(FDisplay, FWindow, title.c_str());
  XChangeProperty(FDisplay, FWindow, XInternAtom(FDisplay, "_NET_WM_NAME", False),
                  XInternAtom(FDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // Announcing WM_DELETE_WINDOW makes the window manager send a message on close instead of
  // cutting the connection.
  Atom protocols[] = {static_cast<Atom>(FDeleteWindow)};
  XSetWMProtocols(FDisplay, FWindow, protocols, 1);
  XSelectInput(FDisplay, FWindow, EventMask);
  // Waits until the server has carried out the requests, so the window exists before its id is
  // used on another connection.
  XSync(FDisplay, False);
}

void THostWindow::Adopt(uint64_t id) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(FDisplay, id, &attributes))
    throw THostError("there is no X window " + HexadecimalId(id) + " on the display " + DisplayName());
  FWindow = id;
  FOwn = false;
  // Event masks are kept per client, so this does not disturb what the window's own program has
  // selected.
  XSelectInput(FDisplay, FWindow, EventMask);
  XSync(FDisplay, False);
}

void THostWindow::FitAndShow(int32_t width, int32_t height) {
  if (!FOwn || !FWindow) return;
  XSizeHints hints{};
  // Equal minimum and maximum sizes tell the window manager that the window cannot be resized.
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  XSetWMNormalHints(FDisplay, FWindow, &hints);
  XResizeWindow(FDisplay, FWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XMapWindow(FDisplay, FWindow);
  XSync(FDisplay, False);
}

void THostWindow::Destroy() {
  if (FOwn && FWindow && !FGone) {
    XDestroyWindow(FDisplay, FWindow);
    XSync(FDisplay, False);
  }
  FWindow = 0;
}

int THostWindow::FileDescriptor() const { return ConnectionNumber(FDisplay); }

bool THostWindow::EventsWaiting() const {
  XFlush(FDisplay);
  return XEventsQueued(FDisplay, QueuedAlready) > 0;
}

void THostWindow::HandleEvents(const std::function<void(const std::string&)>& key) {
  // XPending also flushes and reads what has arrived, so XNextEvent never blocks here.
  while (XPending(FDisplay)) {
    XEvent event;
    XNextEvent(FDisplay, &event);
    switch (event.type) {
      case KeyPress:
      case KeyRelease:
        if (event.xkey.window == FWindow) key(KeyText(event.xkey));
        break;
      case ClientMessage:
        // The data holds longs only in format 32, and the first of them names the protocol; other
        // client messages are passed over.
        if (event.xclient.window == FWindow && event.xclient.format == 32 &&
            static_cast<uint64_t>(event.xclient.data.l[0]) == FDeleteWindow)
          FClosing = true;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == FWindow) FClosing = FGone = true;
        break;
      default:
        break;
    }
  }
}

}  // namespace zorir
