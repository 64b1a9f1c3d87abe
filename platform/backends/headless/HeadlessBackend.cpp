/*
 * Keeps screen, clock, input and output in member variables in place of a display. Queued pointer
 * moves wait until CollectEvents routes them or WarpCursor discards them, while injected clicks
 * are routed at once. Message boxes, debug text, waits and cursor warps are recorded in the order
 * they come.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/core/TextConversion.h"

namespace Platform::Headless {
namespace {

TMessageBoxResult FirstButton(TMessageBoxButtons buttons) {
  return buttons == mbOk || buttons == mbOkCancel ? mrOk : mrYes;
}

}  // namespace

THeadlessBackend::THeadlessBackend(bool realTime) : FRealTime(realTime), FStart(std::chrono::steady_clock::now()) {
  SetScreenSize({1920, 1080});
}

uint64_t THeadlessBackend::ClockMilliseconds() const {
  if (!FRealTime) return FClock;
  const auto elapsed = std::chrono::steady_clock::now() - FStart;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Nothing but queued moves can arrive: a wait without a deadline ends at once.
void THeadlessBackend::WaitForEvents(uint64_t deadline) {
  // Recorded before the early return, so waits that end at once are listed too.
  FWaits.push_back(deadline);
  if (!FQueuedMoves.empty() || deadline == NoDeadline) return;
  if (FRealTime) {
    // Deadlines count milliseconds from FStart, the same origin as ClockMilliseconds.
    std::this_thread::sleep_until(FStart + std::chrono::milliseconds(deadline));
  } else {
    // A deadline already past leaves the clock where it is, so time does not run backwards.
    FClock = std::max(FClock, deadline);
  }
}

std::vector<TMonitorInfo> THeadlessBackend::Monitors() const {
  if (!FMonitors.empty()) return FMonitors;
  const TRect screen{0, 0, FScreenSize.Width, FScreenSize.Height};
  const TSize density{FPixelsPerInch, FPixelsPerInch};
  return {{screen, screen, density, density}};
}

// The look refers to the platform's image; a copy keeps it readable after the shape is destroyed.
void THeadlessBackend::ShowCursorLook(const TCursorLook& look) {
  FCursorLook = look;
  if (look.Image) {
    FCursorImage = *look.Image;
    // Without this the stored look would still point at the caller's image.
    FCursorLook.Image = &FCursorImage;
  }
}

void THeadlessBackend::WarpCursor(TPoint screenPoint) {
  FCursorWarps.push_back(screenPoint);
  FQueuedMoves.clear();
}

void THeadlessBackend::CollectEvents() {
  // The queue is emptied before routing, so a move queued meanwhile waits for the next call.
  for (TPoint point : std::exchange(FQueuedMoves, {})) RouteMouseMove(point);
}

void THeadlessBackend::InjectClick(TPointerButton button, TPoint screenPoint, TPointerSource source) {
  RouteMouseButton(button, true, screenPoint, source);
  RouteMouseButton(button, false, screenPoint, source);
}

TMessageBoxResult THeadlessBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                                   TMessageBoxButtons buttons) {
  FMessageBoxes.push_back({text, caption, buttons});
  // mrNone means that no answer has been set.
  return FAnswer == mrNone ? FirstButton(buttons) : FAnswer;
}

void THeadlessBackend::WriteDebugOutput(const std::u16string& text) {
  FDebugOutput.push_back(text);
  if (FDebugEcho) std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
}

void THeadlessBackend::SetScreenSize(TSize size) {
  // Negative sizes become 0 first; converted to size_t they would ask for an enormous buffer.
  FScreenSize = {std::max(size.Width, 0), std::max(size.Height, 0)};
  FPixels.assign(size_t(FScreenSize.Width) * size_t(FScreenSize.Height), 0);
}

TPixelView THeadlessBackend::ScreenPixels() {
  // The last value is a row's length in bytes, 7680 for 1920 pixels. The view points into FPixels,
  // so a later SetScreenSize can leave it dangling.
  return {FPixels.data(), FScreenSize.Width, FScreenSize.Height, int64_t{FScreenSize.Width} * 4};
}

TRect THeadlessBackend::TakePresentedArea() { return std::exchange(FPresented, TRect{}); }

}  // namespace Platform::Headless
