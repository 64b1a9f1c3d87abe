#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// X.h names an argument of XQueryBestSize CursorShape and a place of XCirculateSubwindows PlaceOnTop,
// which are names of the platform's too; every unit of the back end includes this header before the
// platform's, and uses neither of X.h's.
#undef CursorShape
#undef PlaceOnTop

#include "platform/core/Geometry.h"
#include "platform/core/PlatformApi.h"

// The connection to an X server and what the back end learns of the server once, when it connects: the
// extensions it offers, the visual that windows and surfaces use, the user's density setting and the
// monitors. Errors the server reports for this connection's requests are written down instead of ending
// the process (Xlib's default), because a window of ours can vanish with a foreign parent at any time;
// code that needs to know whether a request succeeded sets a TX11ErrorTrap around it.
namespace Platform::X11 {

struct TX11Extensions {
  bool SharedMemory = false;  // MIT-SHM: images in memory the server reads directly
  bool Fixes = false;         // XFixes 4 or later: the pointer can be hidden over every window
  bool Barriers = false;      // XFixes 5 or later: pointer barriers keep the pointer in a rectangle
  bool Input2 = false;        // XInput 2.2 or later: touch events
  int Input2Opcode = 0;       // the major opcode of XInput's generic events
  bool RandR = false;         // RandR 1.5 or later: monitors as the user arranged them
  int RandREventBase = 0;     // the number of RandR's first event
};

struct TX11Monitor {
  TRect Bounds;                   // in root window (screen) coordinates
  TSize Millimetres;              // the physical size; 0 x 0 when the server does not know it
  int32_t RefreshMillihertz = 0;  // of the mode shown on it; 0 when not known
  bool Primary = false;
};

class PLATFORM_API TX11Display {
 public:
  // Connects to the named display ("" for $DISPLAY). Null, with the reason in `whyNot`, when there is no
  // server or its screen has no 24-bit true-colour visual with 32-bit pixels.
  static std::unique_ptr<TX11Display> Open(const std::string& name, std::string* whyNot = nullptr);
  ~TX11Display();
  TX11Display(const TX11Display&) = delete;
  TX11Display& operator=(const TX11Display&) = delete;

  Display* Handle() const { return FDisplay; }
  // For waiting on the connection together with other sources.
  int FileDescriptor() const { return ConnectionNumber(FDisplay); }
  int Screen() const { return FScreen; }
  Window Root() const { return FRoot; }
  // Windows and surfaces of this back end use this visual, its depth and colormap: pixels are 32-bit
  // words 0x00RRGGBB in the server's byte order.
  ::Visual* Visual() const { return FVisual; }
  int Depth() const { return FDepth; }
  Colormap WindowColormap() const { return FColormap; }
  bool ServerIsLittleEndian() const { return ImageByteOrder(FDisplay) == LSBFirst; }

  const TX11Extensions& Extensions() const { return FExtensions; }

  // Xft.dpi of the resource manager string the server held at connection, rounded; 0 when it is not set
  // or not a positive number.
  int32_t ResourceDensity() const { return FResourceDensity; }

  // The monitors as the server reports them now (RandR), the one holding the screen's origin first; the
  // whole screen as one monitor when RandR cannot tell.
  std::vector<TX11Monitor> Monitors() const;
  TSize ScreenSize() const;

  Atom InternAtom(const char* name) const { return XInternAtom(FDisplay, name, False); }

  // The errors the server reported for this connection so far, the last one's code and request serial.
  uint64_t ErrorCount() const { return FErrorCount; }
  unsigned char LastErrorCode() const { return FLastErrorCode; }
  unsigned long LastErrorSerial() const { return FLastErrorSerial; }

 private:
  explicit TX11Display(Display* display);
  bool ChooseVisual();
  void ProbeExtensions();
  void ReadResourceDensity();
  std::vector<TX11Monitor> RandRMonitors() const;

  static int RecordError(Display* display, XErrorEvent* error);

  Display* FDisplay;
  int FScreen;
  Window FRoot;
  ::Visual* FVisual = nullptr;
  int FDepth = 0;
  Colormap FColormap = 0;
  bool FOwnColormap = false;
  TX11Extensions FExtensions;
  int32_t FResourceDensity = 0;
  uint64_t FErrorCount = 0;
  unsigned char FLastErrorCode = 0;
  unsigned long FLastErrorSerial = 0;
};

// Tells whether the requests made while it is set failed: Failed() waits until the server has handled
// them. Traps may nest; each sees the errors of the requests made since it was set.
class PLATFORM_API TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(TX11Display& display);
  bool Failed();

 private:
  TX11Display& FDisplay;
  unsigned long FFirstSerial;
};

// The density in pixels per inch of `pixels` spread over `millimetres`, rounded; 0 when either is not
// positive.
PLATFORM_API int32_t DensityOf(int32_t pixels, int32_t millimetres);

// The refresh rate in millihertz of a mode with the given pixel clock (hertz) and totals; 0 when any is 0.
PLATFORM_API int32_t RefreshMillihertzOf(uint64_t dotClock, uint32_t horizontalTotal, uint32_t verticalTotal);

}  // namespace Platform::X11
