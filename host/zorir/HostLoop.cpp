/*
 * Passes the platform's calls on to the X11 back end and does one job itself: WaitForEvents sleeps
 * on two X connections at once, the platform's and the host window's. It takes no event off either
 * queue; it only returns, and the host's loop then handles both sides before it waits again. The
 * back end is owned here, while the host window is only referred to.
 */
#include "HostLoop.h"
// Xlib's headers after the back end's, which reads the platform's before X.h's macros take their names.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <climits>

#include "platform/backends/x11/X11Display.h"

namespace zorir {

using namespace Platform;

THostLoopBackend::THostLoopBackend(std::unique_ptr<X11::TX11Backend> backend, const THostWindow& hostWindow)
    : FBackend(std::move(backend)), FHostWindow(hostWindow) {}

// WaitForEvents measures its deadlines against this same clock.
uint64_t THostLoopBackend::ClockMilliseconds() const { return FBackend->ClockMilliseconds(); }

// As the back end waits, on both connections.
void THostLoopBackend::WaitForEvents(uint64_t deadline) {
  X11::TX11Display& connection = FBackend->Connection();
  // Requests still in Xlib's buffer must go out before the sleep, or the server would never see
  // them and the events they cause could not end it.
  XFlush(connection.Handle());
  // Events Xlib has already read into its queue no longer make the socket readable, so poll would
  // sleep past them. Both queues are therefore checked first; EventsWaiting also flushes the
  // host's connection.
  if (XEventsQueued(connection.Handle(), QueuedAlready) > 0 || FHostWindow.EventsWaiting()) return;
  int timeout = -1;
  if (deadline != NoDeadline) {
    const uint64_t now = ClockMilliseconds();
    // A deadline already reached must return here, because the unsigned subtraction below would
    // wrap to a huge wait.
    if (deadline <= now) return;
    // With a deadline of 1016 and a clock at 1000, the wait is at most 16 ms. Longer spans than an
    // int holds are cut to INT_MAX, so such a wait merely ends early.
    timeout = static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
  }
  pollfd sources[2] = {{connection.FileDescriptor(), POLLIN, 0}, {FHostWindow.FileDescriptor(), POLLIN, 0}};
  // The result is not needed: input, timeout and a signal all just end the wait.
  poll(sources, 2, timeout);
}

TDisplayTiming THostLoopBackend::DisplayTiming() const { return FBackend->DisplayTiming(); }
TSize THostLoopBackend::ScreenSize() const { return FBackend->ScreenSize(); }
int32_t THostLoopBackend::ScreenPixelsPerInch() const { return FBackend->ScreenPixelsPerInch(); }
std::vector<TMonitorInfo> THostLoopBackend::Monitors() const { return FBackend->Monitors(); }
TSystemFacts THostLoopBackend::SystemFacts() const { return FBackend->SystemFacts(); }

bool THostLoopBackend::AdoptForeignWindow(TWindowHandle foreign, TRect& screenRect) {
  return FBackend->AdoptForeignWindow(foreign, screenRect);
}
void THostLoopBackend::ReleaseForeignWindow(TWindowHandle foreign) { FBackend->ReleaseForeignWindow(foreign); }

bool THostLoopBackend::CreateNativeWindow(TWindowHandle window, const TNativeWindowParams& params) {
  return FBackend->CreateNativeWindow(window, params);
}
void THostLoopBackend::DestroyNativeWindow(TWindowHandle window) { FBackend->DestroyNativeWindow(window); }
void THostLoopBackend::ReparentNativeWindow(TWindowHandle window, const TNativeWindowParams& params) {
  FBackend->ReparentNativeWindow(window, params);
}
void THostLoopBackend::ShowNativeWindow(TWindowHandle window, bool shown) { FBackend->ShowNativeWindow(window, shown); }
void THostLoopBackend::MoveNativeWindow(TWindowHandle window, const TRect& bounds) {
  FBackend->MoveNativeWindow(window, bounds);
}
void THostLoopBackend::RestackNativeWindow(TWindowHandle window, TWindowHandle insertAfter) {
  FBackend->RestackNativeWindow(window, insertAfter);
}
intptr_t THostLoopBackend::NativeWindowId(TWindowHandle window) const { return FBackend->NativeWindowId(window); }

TPixelView THostLoopBackend::NativeSurface(TWindowHandle window) { return FBackend->NativeSurface(window); }
void THostLoopBackend::Present(TWindowHandle window, const TRect& rect) { FBackend->Present(window, rect); }

bool THostLoopBackend::GrabPointer(TWindowHandle window) { return FBackend->GrabPointer(window); }
void THostLoopBackend::UngrabPointer() { FBackend->UngrabPointer(); }
void THostLoopBackend::SetInputFocus(TWindowHandle window) { FBackend->SetInputFocus(window); }
void THostLoopBackend::SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) {
  FBackend->SendKeyToForeign(foreign, key);
}
void THostLoopBackend::ShowCursorLook(const TCursorLook& look) { FBackend->ShowCursorLook(look); }
void THostLoopBackend::WarpCursor(TPoint screenPoint) { FBackend->WarpCursor(screenPoint); }

// This covers the platform's connection only; the host window's events are taken by
// THostWindow::HandleEvents.
void THostLoopBackend::CollectEvents() { FBackend->CollectEvents(); }

TMessageBoxResult THostLoopBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                                   TMessageBoxButtons buttons) {
  return FBackend->ShowMessageBox(text, caption, buttons);
}
void THostLoopBackend::WriteDebugOutput(const std::u16string& text) { FBackend->WriteDebugOutput(text); }

}  // namespace zorir
