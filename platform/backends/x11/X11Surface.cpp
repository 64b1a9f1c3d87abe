#include "platform/backends/x11/X11Surface.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

namespace Platform::X11 {
namespace {

constexpr int32_t LargestSide = 32767;

// Our words are in the machine's byte order; the image says so, and XPutImage swaps for a server of
// the other order.
void MarkMachineOrder(XImage& image) {
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_bit_order = image.byte_order;
  XInitImage(&image);
}

}  // namespace

TX11Surface::TX11Surface(TX11Display& display, bool allowSharedMemory)
    : FDisplay(display), FAllowSharedMemory(allowSharedMemory && display.Extensions().SharedMemory) {
  if (FAllowSharedMemory) FCompletionType = XShmGetEventBase(display.Handle()) + ShmCompletion;
}

TX11Surface::~TX11Surface() {
  DropImage();
  if (FContext) XFreeGC(FDisplay.Handle(), FContext);
}

void TX11Surface::Resize(TSize size) {
  DropImage();
  FSize = {std::clamp(size.Width, 0, LargestSide), std::clamp(size.Height, 0, LargestSide)};
  if (FSize.Width == 0 || FSize.Height == 0) {
    FSize = {};
    return;
  }
  if (!(FAllowSharedMemory && FDisplay.ServerIsLittleEndian() == (std::endian::native == std::endian::little) &&
        AttachSharedMemory()))
    UsePlainMemory();
}

bool TX11Surface::AttachSharedMemory() {
  Display* display = FDisplay.Handle();
  FImage = XShmCreateImage(display, FDisplay.Visual(), static_cast<unsigned>(FDisplay.Depth()), ZPixmap, nullptr,
                           &FSegment, static_cast<unsigned>(FSize.Width), static_cast<unsigned>(FSize.Height));
  if (!FImage) return false;
  const size_t bytes = size_t(FImage->bytes_per_line) * size_t(FSize.Height);
  FSegment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  FSegment.shmaddr = FSegment.shmid < 0 ? nullptr : static_cast<char*>(shmat(FSegment.shmid, nullptr, 0));
  if (FSegment.shmaddr == reinterpret_cast<char*>(-1)) FSegment.shmaddr = nullptr;
  bool attached = false;
  if (FSegment.shmaddr) {
    FSegment.readOnly = False;
    FImage->data = FSegment.shmaddr;
    TX11ErrorTrap trap(FDisplay);
    attached = XShmAttach(display, &FSegment) && !trap.Failed();
  }
  // Once both sides are attached (or failed to) the segment is marked for removal: it goes when the last
  // of them detaches, also when this process ends without detaching.
  if (FSegment.shmid >= 0) shmctl(FSegment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    DetachSharedMemory();
    return false;
  }
  FPath = ppSharedMemory;
  return true;
}

void TX11Surface::DetachSharedMemory() {
  if (FImage) {
    FImage->data = nullptr;
    XDestroyImage(FImage);
    FImage = nullptr;
  }
  if (FSegment.shmaddr) shmdt(FSegment.shmaddr);
  FSegment = {};
}

void TX11Surface::UsePlainMemory() {
  FPlainPixels.assign(size_t(FSize.Width) * size_t(FSize.Height), 0);
  FImage = XCreateImage(FDisplay.Handle(), FDisplay.Visual(), static_cast<unsigned>(FDisplay.Depth()), ZPixmap, 0,
                        reinterpret_cast<char*>(FPlainPixels.data()), static_cast<unsigned>(FSize.Width),
                        static_cast<unsigned>(FSize.Height), 32, FSize.Width * 4);
  MarkMachineOrder(*FImage);
  FPath = ppPutImage;
}

void TX11Surface::DropImage() {
  if (!FImage) return;
  if (FPath == ppSharedMemory) {
    // The server must be done with the segment before it is detached, on its side and then on ours.
    XShmDetach(FDisplay.Handle(), &FSegment);
    XSync(FDisplay.Handle(), False);
    DetachSharedMemory();
  } else {
    FImage->data = nullptr;
    XDestroyImage(FImage);
    FImage = nullptr;
    FPlainPixels.clear();
  }
  FPendingSerial = 0;
  FPath = ppPutImage;
}

TPixelView TX11Surface::Pixels() {
  if (!FImage) return {};
  AwaitSharedMemoryRead();
  return {reinterpret_cast<uint32_t*>(FImage->data), FSize.Width, FSize.Height, FImage->bytes_per_line};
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
  if (!FImage || IsRectEmpty(area)) return;
  Display* display = FDisplay.Handle();
  const auto width = static_cast<unsigned>(area.Width());
  const auto height = static_cast<unsigned>(area.Height());
  if (FPath == ppSharedMemory) {
    FPendingSerial = NextRequest(display);
    XShmPutImage(display, target, ContextFor(target), FImage, area.Left, area.Top, area.Left, area.Top, width, height,
                 True);
  } else {
    XPutImage(display, target, ContextFor(target), FImage, area.Left, area.Top, area.Left, area.Top, width, height);
  }
  XFlush(display);
}

bool TX11Surface::IsCompletion(const XEvent& event) const { return event.type == FCompletionType; }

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
