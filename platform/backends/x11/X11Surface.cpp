#include "platform/backends/x11/X11Surface.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace Platform::X11 {
namespace {

constexpr int32_t LargestSide = 32767;

constexpr bool MachineIsLittleEndian = std::endian::native == std::endian::little;

// Our words are in the machine's byte order; the image says so, and XPutImage swaps for a server of
// the other order.
void MarkMachineOrder(XImage& image) {
  image.byte_order = MachineIsLittleEndian ? LSBFirst : MSBFirst;
  image.bitmap_bit_order = image.byte_order;
  XInitImage(&image);
}

TPixelView ViewOf(XImage* image, TSize size) {
  if (!image) return {};
  return {reinterpret_cast<uint32_t*>(image->data), size.Width, size.Height, image->bytes_per_line};
}

void CopyShared(const TPixelView& from, const TPixelView& to) {
  const int32_t width = std::min(from.Width, to.Width);
  const int32_t height = std::min(from.Height, to.Height);
  for (int32_t y = 0; y < height; ++y) std::memcpy(to.Row(y), from.Row(y), size_t(width) * 4);
}

}  // namespace

TX11Surface::TX11Surface(TX11Display& display, bool allowSharedMemory)
    : FDisplay(display),
      FAllowSharedMemory(allowSharedMemory && display.Extensions().SharedMemory &&
                         display.ServerIsLittleEndian() == MachineIsLittleEndian) {}

TX11Surface::~TX11Surface() {
  Release(FBuffer);
  if (FContext) XFreeGC(FDisplay.Handle(), FContext);
}

void TX11Surface::Resize(TSize size) {
  TSize fitted{std::clamp(size.Width, 0, LargestSide), std::clamp(size.Height, 0, LargestSide)};
  if (fitted.Width == 0 || fitted.Height == 0) fitted = {};
  if (fitted == FSize && FBuffer.Image) return;
  TBuffer buffer = Allocate(fitted);
  AwaitSharedMemoryRead();
  CopyShared(ViewOf(FBuffer.Image, FSize), ViewOf(buffer.Image, fitted));
  Release(FBuffer);
  FBuffer = std::move(buffer);
  FSize = fitted;
}

TX11Surface::TBuffer TX11Surface::Allocate(TSize size) {
  TBuffer buffer;
  if (size.Width == 0) return buffer;
  if (!(FAllowSharedMemory && AttachSharedMemory(buffer, size))) UsePlainMemory(buffer, size);
  return buffer;
}

bool TX11Surface::AttachSharedMemory(TBuffer& buffer, TSize size) {
  Display* display = FDisplay.Handle();
  buffer.Segment = std::make_unique<XShmSegmentInfo>();
  XShmSegmentInfo& segment = *buffer.Segment;
  buffer.Image = XShmCreateImage(display, FDisplay.Visual(), static_cast<unsigned>(FDisplay.Depth()), ZPixmap, nullptr,
                                 &segment, static_cast<unsigned>(size.Width), static_cast<unsigned>(size.Height));
  if (!buffer.Image) return false;
  buffer.Path = ppSharedMemory;
  segment.shmid = shmget(IPC_PRIVATE, size_t(buffer.Image->bytes_per_line) * size_t(size.Height), IPC_CREAT | 0600);
  void* address = segment.shmid < 0 ? nullptr : shmat(segment.shmid, nullptr, 0);
  segment.shmaddr = address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(address);
  bool attached = false;
  if (segment.shmaddr) {
    segment.readOnly = False;
    buffer.Image->data = segment.shmaddr;
    TX11ErrorTrap trap(FDisplay);
    attached = XShmAttach(display, &segment) && !trap.Failed();
  }
  // Once both sides are attached (or failed to) the segment is marked for removal: it goes when the last
  // of them detaches, also when this process ends without detaching.
  if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    // The server never attached: only our side lets go.
    buffer.Image->data = nullptr;
    XDestroyImage(buffer.Image);
    if (segment.shmaddr) shmdt(segment.shmaddr);
    buffer = {};
  }
  return attached;
}

void TX11Surface::UsePlainMemory(TBuffer& buffer, TSize size) {
  buffer.Path = ppPutImage;
  buffer.Plain.assign(size_t(size.Width) * size_t(size.Height), 0);
  buffer.Image = XCreateImage(FDisplay.Handle(), FDisplay.Visual(), static_cast<unsigned>(FDisplay.Depth()), ZPixmap, 0,
                              reinterpret_cast<char*>(buffer.Plain.data()), static_cast<unsigned>(size.Width),
                              static_cast<unsigned>(size.Height), 32, size.Width * 4);
  MarkMachineOrder(*buffer.Image);
}

void TX11Surface::Release(TBuffer& buffer) {
  if (!buffer.Image) return;
  if (buffer.Path == ppSharedMemory) {
    // The server lets go of the segment before we do.
    XShmDetach(FDisplay.Handle(), buffer.Segment.get());
    XSync(FDisplay.Handle(), False);
    shmdt(buffer.Segment->shmaddr);
    FPendingSerial = 0;
  }
  buffer.Image->data = nullptr;
  XDestroyImage(buffer.Image);
  buffer = {};
}

TPixelView TX11Surface::Pixels() {
  AwaitSharedMemoryRead();
  return ViewOf(FBuffer.Image, FSize);
}

GC TX11Surface::ContextFor(Drawable target) {
  // One context serves every drawable of the same depth on the screen.
  if (!FContext) {
    XGCValues values{};
    values.graphics_exposures = False;
    FContext = XCreateGC(FDisplay.Handle(), target, GCGraphicsExposures, &values);
  }
  return FContext;
}

void TX11Surface::Present(Drawable target, const TRect& rect) {
  const TRect area = IntersectRect(rect, {0, 0, FSize.Width, FSize.Height});
  if (!FBuffer.Image || IsRectEmpty(area)) return;
  Display* display = FDisplay.Handle();
  const auto width = static_cast<unsigned>(area.Width());
  const auto height = static_cast<unsigned>(area.Height());
  if (FBuffer.Path == ppSharedMemory) {
    // The completion event asked for is of no use but that the connection learns from it, without a
    // round trip, that the server has read the memory; the back end passes it over.
    FPendingSerial = NextRequest(display);
    XShmPutImage(display, target, ContextFor(target), FBuffer.Image, area.Left, area.Top, area.Left, area.Top, width,
                 height, True);
  } else {
    XPutImage(display, target, ContextFor(target), FBuffer.Image, area.Left, area.Top, area.Left, area.Top, width,
              height);
  }
  XFlush(display);
}

void TX11Surface::AwaitSharedMemoryRead() {
  if (FPendingSerial == 0) return;
  if (LastKnownRequestProcessed(FDisplay.Handle()) < FPendingSerial) XSync(FDisplay.Handle(), False);
  FPendingSerial = 0;
}

void TX11Surface::Finish() {
  XSync(FDisplay.Handle(), False);
  FPendingSerial = 0;
}

}  // namespace Platform::X11
