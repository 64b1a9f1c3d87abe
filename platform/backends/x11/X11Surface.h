#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/x11/X11Display.h"
#include "platform/core/Backend.h"
#include "platform/core/Geometry.h"
#include "platform/core/PlatformApi.h"

// The pixels of one native window, in memory the back end owns, and their way to the server. The words
// are the platform's 0xAARRGGBB, which is what a 24-bit true-colour server reads as 0x00RRGGBB (the
// alpha byte is padding to it). With MIT-SHM the server reads the memory itself and a present sends only
// the rectangle's coordinates; without it (a server that offers no MIT-SHM, cannot attach our segment,
// e.g. over a network, or has another byte order) XPutImage copies the rectangle's pixels through the
// connection.
namespace Platform::X11 {

enum TPresentPath { ppSharedMemory, ppPutImage };

class PLATFORM_API TX11Surface {
 public:
  // allowSharedMemory false keeps to XPutImage even where MIT-SHM would work (for tests and benchmarks
  // that compare the two).
  explicit TX11Surface(TX11Display& display, bool allowSharedMemory = true);
  ~TX11Surface();
  TX11Surface(const TX11Surface&) = delete;
  TX11Surface& operator=(const TX11Surface&) = delete;

  // Sizes the pixels: the part the old and the new size share (from the top-left corner) keeps its
  // pixels, the rest is 0. A size with a side of 0 or less holds none, and sides are cut to the largest
  // window the protocol can name (32767). Tries MIT-SHM again for every size, falling back to XPutImage
  // when the server cannot use it.
  void Resize(TSize size);
  TSize Size() const { return FSize; }
  TPresentPath Path() const { return FBuffer.Path; }

  // The pixels to draw into, rows top-down. Waits first until the server has read what the last present
  // sent from shared memory, so that drawing never races its reading.
  TPixelView Pixels();

  // Copies the rectangle (cut to the surface) to the same place in the drawable, which must have the
  // display's visual depth. Returns at once; the server shows it when it has handled the request.
  void Present(Drawable target, const TRect& rect);

  // Waits until the server has handled everything this surface sent.
  void Finish();

 private:
  struct TBuffer {
    TPresentPath Path = ppPutImage;
    XImage* Image = nullptr;
    // Where the image's segment is described; the image points at it, so it must not move.
    std::unique_ptr<XShmSegmentInfo> Segment;
    std::vector<uint32_t> Plain;
  };

  TBuffer Allocate(TSize size);
  bool AttachSharedMemory(TBuffer& buffer, TSize size);
  void UsePlainMemory(TBuffer& buffer, TSize size);
  void Release(TBuffer& buffer);
  void AwaitSharedMemoryRead();
  GC ContextFor(Drawable target);

  TX11Display& FDisplay;
  bool FAllowSharedMemory;
  TSize FSize;
  TBuffer FBuffer;
  // The request of the last shared-memory present; the server has read the memory once it has handled
  // it (a later event, reply or error tells; else a round trip).
  unsigned long FPendingSerial = 0;
  GC FContext = nullptr;
};

}  // namespace Platform::X11
