#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Geometry.h"
#include "platform/core/PlatformApi.h"

namespace Platform {

// Pixels as windows and bitmaps hold them: 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha in
// memory), rows top-down. Stride is in bytes and may be negative, so bottom-up memory can be addressed too.
struct TPixelView {
  uint32_t* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int64_t Stride = 0;

  uint32_t* Row(int32_t y) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(Bits) + int64_t{y} * Stride);
  }
  TRect Bounds() const { return {0, 0, Width, Height}; }
};

enum TMessageBoxButtons { mbOk, mbOkCancel, mbYesNo, mbYesNoCancel };
enum TMessageBoxResult { mrNone, mrOk, mrCancel, mrYes, mrNo };

// How the pointer is to look. Image is null for the standard shapes (and for no shape, 0).
struct TCursorLook {
  bool Shown = true;
  TCursorHandle Shape = scArrow;
  const TCursorImage* Image = nullptr;
  TRect Clip;  // the pointer is kept inside it (screen coordinates)
};

// A display: its bounds and the part of them free for windows (screen coordinates), and its density
// in pixels per inch as measured (raw) and as the user chose it for scaling (effective).
struct TMonitorInfo {
  TRect Bounds;
  TRect WorkArea;
  TSize RawDensity{96, 96};
  TSize EffectiveDensity{96, 96};
};

enum TDigitizerFlags : uint32_t {
  dfIntegratedTouch = 0x01,
  dfExternalTouch = 0x02,
  dfIntegratedPen = 0x04,
  dfExternalPen = 0x08,
  dfMultiInput = 0x40,
  dfReady = 0x80,
};

// What the system offers and reports beyond windows: optional functions that may be missing, the
// touch hardware, the double-click limits and the system's version.
struct TSystemFacts {
  bool MonitorDensityAvailable = true;     // monitors can be asked for their density
  bool DpiAwarenessQueryAvailable = true;  // the process can be asked whether it is density-aware
  bool ProcessDpiAware = true;
  bool TouchAvailable = true;            // touch input can be read and windows registered for it
  bool TouchHitTestingAvailable = true;  // windows can be asked where a finger's contact lands
  uint32_t Digitizer = 0;                // TDigitizerFlags
  int32_t MaximumTouches = 0;
  bool TabletPC = false;
  bool SlateMode = false;  // a convertible machine used as a slate (no keyboard)
  uint32_t DoubleClickTime = 500;
  TSize DoubleClickSize{4, 4};  // a second press within half of it on each axis of the first
  TSize Version{6, 2};          // major and minor
};

// What only a back end can do. Everything above this interface (windows, messages, input, timers,
// painting, device contexts) is the same whatever shows the pixels: the headless back end keeps them in memory for
// tests and pictures, a windowing-system back end puts them on a real display.
//
// The platform owns its back end from StartPlatform to the last StopPlatform and calls it only on the
// GUI thread.
class PLATFORM_API TBackend {
 public:
  virtual ~TBackend();

  // Milliseconds since an arbitrary start, never going backwards. Timers and frame ticks are due by it.
  virtual uint64_t ClockMilliseconds() const = 0;

  // The desktop: its size in pixels and its density in pixels per inch.
  virtual TSize ScreenSize() const = 0;
  virtual int32_t ScreenPixelsPerInch() const = 0;

  // The pixels that windows draw into, one word per screen pixel; a window's pixels are the part of it
  // at the window's screen position. Valid until the screen changes size; the platform asks again for
  // every drawing operation.
  virtual TPixelView ScreenPixels() = 0;
  // Drawing changed these screen pixels (a rectangle in screen coordinates): time to show them.
  virtual void PresentPixels(const TRect& changed) = 0;

  // Asks the user; never called re-entrantly.
  virtual TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                           TMessageBoxButtons buttons) = 0;
  virtual void WriteDebugOutput(const std::u16string& text) = 0;

  // The displays, the first one holding the desktop's origin; at least one.
  virtual std::vector<TMonitorInfo> Monitors() const = 0;
  virtual TSystemFacts SystemFacts() const = 0;

  // The pointer's look changed (shape, shown or clip rectangle).
  virtual void ShowCursorLook(const TCursorLook& look) = 0;
  // The program moved the pointer; the platform routes the resulting move itself.
  virtual void WarpCursor(TPoint screenPoint) = 0;

  // Called at the start of every pass of the message loop: where a back end turns what its windowing
  // system reported (input, exposure) into the platform's routing. The headless back end has nothing to
  // collect, its input is injected by tests.
  //
  // Input goes through the Route functions of Input.h, Touch.h and DropFiles.h, so that every back end's
  // input takes the same way to the windows.
  virtual void CollectEvents() = 0;
};

}  // namespace Platform
