#pragma once

#include <memory>

#include "HostWindow.h"
#include "platform/backends/x11/X11Backend.h"

namespace zorir {

// The platform's X11 back end inside the host's message loop: everything is the back end's, except that
// a wait also ends when the host's own connection has something for its window, so that a close request
// or a key handed on to the host is seen at once, not at the platform's next timer. The host window must
// outlive the platform.
class THostLoopBackend final : public Platform::TBackend {
 public:
  THostLoopBackend(std::unique_ptr<Platform::X11::TX11Backend> backend, const THostWindow& hostWindow);

  uint64_t ClockMilliseconds() const override;
  void WaitForEvents(uint64_t deadline) override;
  Platform::TDisplayTiming DisplayTiming() const override;

  Platform::TSize ScreenSize() const override;
  int32_t ScreenPixelsPerInch() const override;
  std::vector<Platform::TMonitorInfo> Monitors() const override;
  Platform::TSystemFacts SystemFacts() const override;

  bool AdoptForeignWindow(Platform::TWindowHandle foreign, Platform::TRect& screenRect) override;
  void ReleaseForeignWindow(Platform::TWindowHandle foreign) override;

  bool CreateNativeWindow(Platform::TWindowHandle window, const Platform::TNativeWindowParams& params) override;
  void DestroyNativeWindow(Platform::TWindowHandle window) override;
  void ReparentNativeWindow(Platform::TWindowHandle window, const Platform::TNativeWindowParams& params) override;
  void ShowNativeWindow(Platform::TWindowHandle window, bool shown) override;
  void MoveNativeWindow(Platform::TWindowHandle window, const Platform::TRect& bounds) override;
  void RestackNativeWindow(Platform::TWindowHandle window, Platform::TWindowHandle insertAfter) override;
  intptr_t NativeWindowId(Platform::TWindowHandle window) const override;

  Platform::TPixelView NativeSurface(Platform::TWindowHandle window) override;
  void Present(Platform::TWindowHandle window, const Platform::TRect& rect) override;

  bool GrabPointer(Platform::TWindowHandle window) override;
  void UngrabPointer() override;
  void SetInputFocus(Platform::TWindowHandle window) override;
  void SendKeyToForeign(Platform::TWindowHandle foreign, const Platform::TForwardedKey& key) override;
  void ShowCursorLook(const Platform::TCursorLook& look) override;
  void WarpCursor(Platform::TPoint screenPoint) override;

  void CollectEvents() override;

  Platform::TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                             Platform::TMessageBoxButtons buttons) override;
  void WriteDebugOutput(const std::u16string& text) override;

 private:
  std::unique_ptr<Platform::X11::TX11Backend> FBackend;
  const THostWindow& FHostWindow;
};

}  // namespace zorir
