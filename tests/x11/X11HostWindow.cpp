// x11_host_window [WIDTH HEIGHT]: a host's window, made the plainest way, with Xlib only and nothing of
// the project, in a process of its own. Tests put editors into it and watch what it gets.
//
// Once its top-level window is mapped it writes "window ID" (decimal) on standard output, then one line
// per event:
//   key NAME STATE press|release [sent]        a key event on the window (STATE: the modifier mask in hex;
//                                              "sent": it came from another client, not from the keyboard)
//   child ID created|reparented|destroyed|gone a window appearing in it, or leaving it
// Commands on standard input, one a line:
//   ping      answered "alive ID" while the window exists and is mapped, else "lost"
//   destroy   destroys the window, answers "destroyed" and ends the program
// It also ends when its standard input closes, and runs until killed otherwise.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Hex(unsigned int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

void ReportKey(XKeyEvent& event) {
  const KeySym keysym = XLookupKeysym(&event, 0);
  const char* name = XKeysymToString(keysym);
  Say(std::string("key ") + (name ? name : "NoSymbol") + " " + Hex(event.state) + " " +
      (event.type == KeyPress ? "press" : "release") + (event.send_event ? " sent" : ""));
}

void ReportEvent(XEvent& event, Window window) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      if (event.xkey.window == window) ReportKey(event.xkey);
      break;
    case CreateNotify:
      if (event.xcreatewindow.parent == window) Say("child " + std::to_string(event.xcreatewindow.window) + " created");
      break;
    case ReparentNotify:
      if (event.xreparent.event != window || event.xreparent.window == window) break;
      Say("child " + std::to_string(event.xreparent.window) +
          (event.xreparent.parent == window ? " reparented" : " gone"));
      break;
    case DestroyNotify:
      if (event.xdestroywindow.event == window && event.xdestroywindow.window != window)
        Say("child " + std::to_string(event.xdestroywindow.window) + " destroyed");
      break;
    default:
      break;
  }
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// False when the program is to end.
bool Obey(const std::string& command, Display* display, Window window) {
  if (command == "ping") {
    Say(IsMapped(display, window) ? "alive " + std::to_string(window) : "lost");
  } else if (command == "destroy") {
    XDestroyWindow(display, window);
    XSync(display, False);
    Say("destroyed");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned int width = argc >= 3 ? static_cast<unsigned>(std::atoi(argv[1])) : 800;
  const unsigned int height = argc >= 3 ? static_cast<unsigned>(std::atoi(argv[2])) : 600;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("x11_host_window: no X server\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "x11_host_window");
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | SubstructureNotifyMask | StructureNotifyMask);
  XMapWindow(display, window);
  XEvent mapped;
  do {
    XWindowEvent(display, window, StructureNotifyMask, &mapped);
  } while (mapped.type != MapNotify);
  Say("window " + std::to_string(window));

  std::string command;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      ReportEvent(event, window);
    }
    pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(sources, 2, -1) < 0) continue;
    if (!(sources[1].revents & (POLLIN | POLLHUP))) continue;
    char chunk[256];
    const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      if (chunk[i] != '\n') {
        command += chunk[i];
        continue;
      }
      if (!Obey(command, display, window)) {
        XCloseDisplay(display);
        return 0;
      }
      command.clear();
    }
  }
  XCloseDisplay(display);
  return 0;
}
