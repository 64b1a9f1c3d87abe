/*
 * Opens a connection to the X server and gathers what the rest of the back end needs from it. Open
 * connects, registers the connection with the process-wide error routing, then chooses a visual,
 * probes extensions and reads the density setting; failure at the visual closes the connection
 * again. Monitors are queried afresh on each call. Errors arrive in RecordError, which notes them
 * on the connection they belong to, and TX11ErrorTrap compares the noted serial with the one it
 * started from.
 */
#include "platform/backends/x11/X11Display.h"

#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace Platform::X11 {
namespace {

// Xlib has one error handler for the whole process. Ours serves the connections opened here and hands
// every other connection's errors to the handler that was there before, so a host that has its own
// connection and handler keeps them.
struct TErrorRouting {
  // Guards both members below, as connections may be opened, closed or report errors on different
  // threads.
  std::mutex Lock;
  std::vector<TX11Display*> Displays;
  // Set while at least one connection is registered, and null again after the last one closes.
  XErrorHandler Previous = nullptr;
};

TErrorRouting& ErrorRouting() {
  // Built on first use, so it exists by the time the first connection registers.
  static TErrorRouting routing;
  return routing;
}

bool HasTrueColourWords(const Visual* visual, int depth, Display* display) {
  // The masks place red, green and blue as 0x00RRGGBB within a pixel; how many bits a pixel
  // occupies is a separate matter, settled by the pixmap formats below.
  if (visual->c_class != TrueColor || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF)
    return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool words = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) words = formats[i].bits_per_pixel == 32;
  XFree(formats);
  return words;
}

TRect RectOf(int x, int y, int width, int height) { return TRect::FromSize({x, y}, {width, height}); }

// The monitor holding the screen's origin comes first; the others keep the server's order.
void OriginFirst(std::vector<TX11Monitor>& monitors) {
  const auto origin = std::find_if(monitors.begin(), monitors.end(), [](const TX11Monitor& monitor) {
    return PtInRect(monitor.Bounds, {0, 0});
  });
  // Rotating just this stretch moves one element and keeps the rest in order: A, B, C with the
  // origin in C becomes C, A, B. When no monitor holds the origin, nothing moves.
  if (origin != monitors.end()) std::rotate(monitors.begin(), origin, origin + 1);
}

int32_t RefreshOfCrtc(Display* display, XRRScreenResources* resources, RRCrtc crtc) {
  XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, crtc);
  if (!info) return 0;
  int32_t refresh = 0;
  for (int i = 0; i < resources->nmode; ++i) {
    const XRRModeInfo& mode = resources->modes[i];
    // A CRTC that is switched off has no mode, so nothing matches and the rate stays 0.
    if (mode.id == info->mode) refresh = RefreshMillihertzOf(mode.dotClock, mode.hTotal, mode.vTotal);
  }
  XRRFreeCrtcInfo(info);
  return refresh;
}

// The refresh rate of the first output of the monitor that shows a mode.
int32_t MonitorRefresh(Display* display, XRRScreenResources* resources, const XRRMonitorInfo& monitor) {
  for (int i = 0; i < monitor.noutput; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, monitor.outputs[i]);
    if (!output) continue;
    // Copied out because the output's record is freed on the next line.
    const RRCrtc crtc = output->crtc;
    XRRFreeOutputInfo(output);
    // An output that is not driven has no CRTC; the next output is tried, as it is when a rate
    // comes back as 0.
    if (crtc == 0) continue;
    if (const int32_t refresh = RefreshOfCrtc(display, resources, crtc)) return refresh;
  }
  return 0;
}

}  // namespace

int32_t DensityOf(int32_t pixels, int32_t millimetres) {
  if (pixels <= 0 || millimetres <= 0) return 0;
  // An inch is 25.4 mm: 2560 pixels over 597 mm gives 108.9, rounded to 109.
  return static_cast<int32_t>(std::nearbyint(double(pixels) * 25.4 / double(millimetres)));
}

int32_t RefreshMillihertzOf(uint64_t dotClock, uint32_t horizontalTotal, uint32_t verticalTotal) {
  const uint64_t pixelsPerFrame = uint64_t{horizontalTotal} * verticalTotal;
  if (dotClock == 0 || pixelsPerFrame == 0) return 0;
  // Adding half the divisor rounds to nearest. A clock of 108000000 with totals 1688 by 1066 gives
  // 60020, where plain division would give 60019. The 64-bit arithmetic holds the product, and the
  // result is capped to fit the return type.
  return static_cast<int32_t>(std::min<uint64_t>((dotClock * 1000 + pixelsPerFrame / 2) / pixelsPerFrame, INT32_MAX));
}

std::unique_ptr<TX11Display> TX11Display::Open(const std::string& name, std::string* whyNot) {
  auto fail = [&](std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return nullptr;
  };
  // A null name makes Xlib read $DISPLAY; XDisplayName in the message resolves an empty name the
  // same way, so the reason names the display actually tried.
  Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!display) return fail("no X server answers at \"" + std::string(XDisplayName(name.c_str())) + "\"");
  // From here the object owns the connection, so a later failure closes it through the destructor.
  std::unique_ptr<TX11Display> connection(new TX11Display(display));
  if (!connection->ChooseVisual()) return fail("the X server's screen has no 24-bit true-colour visual");
  connection->ProbeExtensions();
  connection->ReadResourceDensity();
  return connection;
}

TX11Display::TX11Display(Display* display)
    : FDisplay(display), FScreen(DefaultScreen(display)), FRoot(RootWindow(display, DefaultScreen(display))) {
  TErrorRouting& routing = ErrorRouting();
  const std::lock_guard<std::mutex> lock(routing.Lock);
  // Only the first connection installs the handler. Doing it again would save RecordError as its
  // own predecessor, and an error of another connection would then call it without end.
  if (routing.Displays.empty()) routing.Previous = XSetErrorHandler(&RecordError);
  routing.Displays.push_back(this);
}

TX11Display::~TX11Display() {
  if (FOwnColormap) XFreeColormap(FDisplay, FColormap);
  // Closing waits for the server to handle outstanding requests, so errors can still arrive here.
  // The connection therefore stays registered until afterwards, and the lock is not yet held,
  // because RecordError takes the same one.
  XCloseDisplay(FDisplay);
  TErrorRouting& routing = ErrorRouting();
  const std::lock_guard<std::mutex> lock(routing.Lock);
  std::erase(routing.Displays, this);
  if (!routing.Displays.empty()) return;
  // The handler goes with the last connection, so that none of ours stays installed once the library
  // that holds it may be unloaded; a handler set after ours is left in place.
  const XErrorHandler current = XSetErrorHandler(routing.Previous);
  // Xlib reveals the current handler only by replacing it, so a handler that is not ours is put
  // back after the swap.
  if (current != &RecordError) XSetErrorHandler(current);
  routing.Previous = nullptr;
}

int TX11Display::RecordError(Display* display, XErrorEvent* error) {
  TErrorRouting& routing = ErrorRouting();
  XErrorHandler previous = nullptr;
  {
    // The lock covers only the search and is released before the previous handler runs, which may
    // take long, open a connection or end the process.
    const std::lock_guard<std::mutex> lock(routing.Lock);
    for (TX11Display* connection : routing.Displays) {
      if (connection->FDisplay != display) continue;
      ++connection->FErrorCount;
      connection->FLastErrorCode = error->error_code;
      connection->FLastErrorSerial = error->serial;
      return 0;
    }
    previous = routing.Previous;
  }
  return previous ? previous(display, error) : 0;
}

// The default visual when it has the pixel layout of our surfaces, else a matching one of the screen.
bool TX11Display::ChooseVisual() {
  ::Visual* standard = DefaultVisual(FDisplay, FScreen);
  const int standardDepth = DefaultDepth(FDisplay, FScreen);
  if (HasTrueColourWords(standard, standardDepth, FDisplay)) {
    FVisual = standard;
    FDepth = standardDepth;
    FColormap = DefaultColormap(FDisplay, FScreen);
    return true;
  }
  XVisualInfo info;
  // The default visual did not fit, so one of depth 24 is sought and put to the same layout test.
  if (!XMatchVisualInfo(FDisplay, FScreen, 24, TrueColor, &info) || !HasTrueColourWords(info.visual, 24, FDisplay))
    return false;
  FVisual = info.visual;
  FDepth = 24;
  // A window whose visual differs from its parent's needs a colormap made for that visual, or its
  // creation fails. FOwnColormap has the destructor free this one, while the default colormap is
  // left alone.
  FColormap = XCreateColormap(FDisplay, FRoot, FVisual, AllocNone);
  FOwnColormap = true;
  return true;
}

void TX11Display::ProbeExtensions() {
  int major = 0;
  int minor = 0;
  int eventBase = 0;
  int errorBase = 0;
  Bool pixmaps = False;
  FExtensions.SharedMemory = XShmQueryExtension(FDisplay) && XShmQueryVersion(FDisplay, &major, &minor, &pixmaps);

  FExtensions.Fixes = XFixesQueryExtension(FDisplay, &eventBase, &errorBase) &&
                      XFixesQueryVersion(FDisplay, &major, &minor) && major >= 4;
  // Uses the major version from the query just above, which is valid only if Fixes came out true.
  FExtensions.Barriers = FExtensions.Fixes && major >= 5;

  int opcode = 0;
  if (XQueryExtension(FDisplay, "XInputExtension", &opcode, &eventBase, &errorBase)) {
    // XIQueryVersion reads these as the version the client supports and overwrites them with the
    // server's answer, so they must be set before the call.
    major = 2;
    minor = 2;
    FExtensions.Input2 = XIQueryVersion(FDisplay, &major, &minor) == Success && (major > 2 || minor >= 2);
    FExtensions.Input2Opcode = opcode;
  }

  FExtensions.RandR = XRRQueryExtension(FDisplay, &eventBase, &errorBase) &&
                      XRRQueryVersion(FDisplay, &major, &minor) && (major > 1 || minor >= 5);
  // Assigned even when RandR is absent; readers must check the RandR flag first, as the event
  // dispatch does.
  FExtensions.RandREventBase = eventBase;
}

void TX11Display::ReadResourceDensity() {
  // The string belongs to Xlib and must not be freed here.
  const char* resources = XResourceManagerString(FDisplay);
  if (!resources) return;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    char* end = nullptr;
    const double density = std::strtod(value.addr, &end);
    // Text that does not start with a number leaves end at the beginning and is refused. The range
    // keeps the conversion to an integer valid; "96.4" is stored as 96.
    if (end != value.addr && density >= 1 && density < 100000)
      FResourceDensity = static_cast<int32_t>(std::nearbyint(density));
  }
  // The value points into the database, so it is destroyed only after the number has been read.
  XrmDestroyDatabase(database);
}

TSize TX11Display::ScreenSize() const { return {DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)}; }

std::vector<TX11Monitor> TX11Display::Monitors() const {
  std::vector<TX11Monitor> monitors = FExtensions.RandR ? RandRMonitors() : std::vector<TX11Monitor>{};
  // Covers a server without RandR as well as one whose query gives nothing, so the list has at
  // least one entry. The refresh rate stays 0, for unknown.
  if (monitors.empty()) {
    monitors.push_back({RectOf(0, 0, DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)),
                        {DisplayWidthMM(FDisplay, FScreen), DisplayHeightMM(FDisplay, FScreen)},
                        0,
                        true});
  }
  OriginFirst(monitors);
  return monitors;
}

std::vector<TX11Monitor> TX11Display::RandRMonitors() const {
  int count = 0;
  // True asks for active monitors only.
  XRRMonitorInfo* infos = XRRGetMonitors(FDisplay, FRoot, True, &count);
  if (!infos) return {};
  // The Current variant returns what the server already knows instead of probing the outputs,
  // which can be slow. If it returns null the monitors are still listed, with a refresh rate of 0.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(FDisplay, FRoot);
  std::vector<TX11Monitor> monitors;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& info = infos[i];
    if (info.width <= 0 || info.height <= 0) continue;
    monitors.push_back({RectOf(info.x, info.y, info.width, info.height),
                        {info.mwidth, info.mheight},
                        resources ? MonitorRefresh(FDisplay, resources, info) : 0,
                        info.primary != 0});
  }
  if (resources) XRRFreeScreenResources(resources);
  XRRFreeMonitors(infos);
  return monitors;
}

// NextRequest is the serial the next request will carry, so whatever was sent earlier stays
// outside the trap.
TX11ErrorTrap::TX11ErrorTrap(TX11Display& display) : FDisplay(display), FFirstSerial(NextRequest(display.Handle())) {}

bool TX11ErrorTrap::Failed() {
  XSync(FDisplay.Handle(), False);
  // Errors come in request order, so the last one has the highest serial and is enough to compare.
  // For a trap set at 120, an error of request 118 does not count and one of 121 does.
  return FDisplay.ErrorCount() > 0 && FDisplay.LastErrorSerial() >= FFirstSerial;
}

}  // namespace Platform::X11
