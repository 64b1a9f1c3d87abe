/*
 * Looks at and changes windows over an X connection of its own, so tests see what the server holds
 * and not what the class library believes. Questions wait for the server's reply; requests that
 * change something end with XSync, because Xlib would otherwise keep them in its buffer. The
 * member functions check for a missing connection and then answer with zero, false or an empty
 * value. X errors go to a handler that ignores them, so a failed question shows in its return
 * value.
 */
#include "tests/x11/ServerLook.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace x11test {
namespace {

// The questions name windows that may be gone: their errors are the answer, not the end of the program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

uint64_t ParentWindowOf(Display* display, uint64_t window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  // Xlib allocates the child list even though only the parent is wanted, so it has to be freed
  // here. It is null for a window without children.
  if (children) XFree(children);
  return parent;
}

std::vector<uint32_t> WindowPixels(Display* display, uint64_t window, int32_t width, int32_t height) {
  std::vector<uint32_t> pixels;
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // The server refuses the image when the window is gone or not viewable, or when the rectangle
  // reaches outside it.
  if (!image) return pixels;
  pixels.reserve(size_t(width) * size_t(height));
  // XGetPixel hides the image's byte order and row padding. The mask drops the bits above the
  // three colour bytes, which a 32-bit visual may use for alpha.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

TServerLook::TServerLook(const std::string& displayName) : FDisplay(XOpenDisplay(displayName.c_str())) {
  // Xlib has one error handler for the whole process, not one for each connection, and its default
  // ends the program. Setting it here therefore affects other connections as well.
  XSetErrorHandler(&IgnoreError);
}

TServerLook::~TServerLook() {
  if (FDisplay) XCloseDisplay(FDisplay);
}

uint64_t TServerLook::Root() const { return FDisplay ? DefaultRootWindow(FDisplay) : 0; }

bool TServerLook::Viewable(uint64_t window) const {
  XWindowAttributes attributes{};
  // IsViewable needs the window and its ancestors to be mapped, so a mapped child of a hidden
  // parent answers false.
  return FDisplay && XGetWindowAttributes(FDisplay, window, &attributes) && attributes.map_state == IsViewable;
}

bool TServerLook::OverrideRedirect(uint64_t window) const {
  XWindowAttributes attributes{};
  return FDisplay && XGetWindowAttributes(FDisplay, window, &attributes) && attributes.override_redirect;
}

// The server derives the refresh rate from the three timing values: clock divided by the product
// of the totals. For example, 148500000 / (2200 * 1125) gives 60 Hz. The sync fields stay zero.
bool ShowTimedMode(Display* display, Platform::TSize size, uint64_t dotClock, uint32_t horizontalTotal,
                   uint32_t verticalTotal) {
  const Window root = DefaultRootWindow(display);
  // Reads the configuration the server already has, without probing the outputs again.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (!resources) return false;
  // An array and not a literal, because the mode's name field is a pointer to writable characters.
  char name[] = "timed";
  XRRModeInfo mode{};
  mode.name = name;
  mode.nameLength = static_cast<unsigned>(std::strlen(name));
  mode.width = static_cast<unsigned>(size.Width);
  mode.height = static_cast<unsigned>(size.Height);
  mode.dotClock = dotClock;
  mode.hTotal = horizontalTotal;
  mode.vTotal = verticalTotal;
  bool shown = false;
  if (resources->noutput > 0) {
    RROutput output = resources->outputs[0];
    const RRMode id = XRRCreateMode(display, root, &mode);
    // A mode must belong to the output before a controller can show it there, so this has to come
    // before XRRSetCrtcConfig.
    XRRAddOutputMode(display, output, id);
    if (XRROutputInfo* info = XRRGetOutputInfo(display, resources, output)) {
      // Uses the controller that the output is already attached to, at the screen's origin and
      // unrotated.
      shown =
          XRRSetCrtcConfig(display, resources, info->crtc, CurrentTime, 0, 0, id, RR_Rotate_0, &output, 1) == Success;
      XRRFreeOutputInfo(info);
    }
  }
  // Must wait until here, since the output id and the configuration call above read from these
  // resources.
  XRRFreeScreenResources(resources);
  XSync(display, False);
  return shown;
}

uint64_t TServerLook::ParentOf(uint64_t window) const { return FDisplay ? ParentWindowOf(FDisplay, window) : 0; }

Platform::TRect TServerLook::Geometry(uint64_t window) const {
  XWindowAttributes attributes{};
  if (!FDisplay || !XGetWindowAttributes(FDisplay, window, &attributes)) return {};
  return Platform::TRect::FromSize({attributes.x, attributes.y}, {attributes.width, attributes.height});
}

std::vector<uint32_t> TServerLook::Pixels(uint64_t window, int32_t width, int32_t height) const {
  return FDisplay ? WindowPixels(FDisplay, window, width, height) : std::vector<uint32_t>{};
}

Platform::TPoint TServerLook::PointerPosition() const {
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int mask = 0;
  // The query also fails when the pointer is on another screen; the answer is then (0,0), the same
  // as for the real corner.
  if (!FDisplay ||
      !XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &x, &y, &windowX, &windowY, &mask))
    return {};
  return {x, y};
}

bool TServerLook::CanGrabPointer() const {
  if (!FDisplay) return false;
  // Asking for the grab is the only way to learn whether it is free. Asynchronous modes keep
  // pointer and keyboard events flowing during the short time it is held.
  const int status = XGrabPointer(FDisplay, DefaultRootWindow(FDisplay), False, ButtonPressMask, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
  // Ends the grab just made. If it was refused this does nothing, because a client can release
  // only its own.
  XUngrabPointer(FDisplay, CurrentTime);
  // The server must have dropped the grab before the caller goes on, or the probe itself could
  // block the next one.
  XSync(FDisplay, False);
  return status == GrabSuccess;
}

void TServerLook::MoveResize(uint64_t window, const Platform::TRect& bounds) {
  if (!FDisplay) return;
  XMoveResizeWindow(FDisplay, window, bounds.Left, bounds.Top, static_cast<unsigned>(bounds.Width()),
                    static_cast<unsigned>(bounds.Height()));
  XSync(FDisplay, False);
}

uint64_t TServerLook::Cover(const Platform::TRect& screenRect, uint32_t colour) {
  if (!FDisplay) return 0;
  XSetWindowAttributes attributes{};
  // Keeps a window manager from placing, framing or restacking the window, so it appears exactly
  // at the given rectangle.
  attributes.override_redirect = True;
  // The server paints the background itself, so the cover needs no drawing code or event loop.
  attributes.background_pixel = colour;
  const Window cover =
      XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), screenRect.Left, screenRect.Top,
                    static_cast<unsigned>(screenRect.Width()), static_cast<unsigned>(screenRect.Height()), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(FDisplay, cover);
  XSync(FDisplay, False);
  // The window stays until the caller passes this id to Destroy or the connection closes.
  return cover;
}

uint64_t TServerLook::CreateChild(uint64_t parent, const Platform::TRect& bounds) {
  if (!FDisplay) return 0;
  // A simple window takes its depth and visual from the parent. It has no border and a white
  // background.
  const Window child =
      XCreateSimpleWindow(FDisplay, parent, bounds.Left, bounds.Top, static_cast<unsigned>(bounds.Width()),
                          static_cast<unsigned>(bounds.Height()), 0, 0, WhitePixel(FDisplay, DefaultScreen(FDisplay)));
  XMapWindow(FDisplay, child);
  XSync(FDisplay, False);
  return child;
}

void TServerLook::Destroy(uint64_t window) {
  if (!FDisplay) return;
  // The server destroys the window's children with it. An id that is already gone only raises an
  // error, which the handler ignores.
  XDestroyWindow(FDisplay, window);
  XSync(FDisplay, False);
}

}  // namespace x11test
