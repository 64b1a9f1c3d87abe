#pragma once

#include <cstdint>
#include <string>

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

// What only a back end can do. Everything above this interface (windows, messages, timers, painting,
// device contexts) is the same whatever shows the pixels: the headless back end keeps them in memory for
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

  // Called at the start of every pass of the message loop: where a back end turns what its windowing
  // system reported (input, exposure) into the platform's routing. The headless back end has nothing to
  // collect, its input is injected by tests.
  virtual void CollectEvents() = 0;
};

}  // namespace Platform
