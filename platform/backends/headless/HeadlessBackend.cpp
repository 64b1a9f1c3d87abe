#include "platform/backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/TextConversion.h"

namespace Platform::Headless {
namespace {

TMessageBoxResult FirstButton(TMessageBoxButtons buttons) {
  return buttons == mbOk || buttons == mbOkCancel ? mrOk : mrYes;
}

}  // namespace

THeadlessBackend::THeadlessBackend() { SetScreenSize({1920, 1080}); }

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
    FCursorLook.Image = &FCursorImage;
  }
}

void THeadlessBackend::InjectClick(TPointerButton button, TPoint screenPoint, TPointerSource source) {
  RouteMouseButton(button, true, screenPoint, source);
  RouteMouseButton(button, false, screenPoint, source);
}

TPixelView THeadlessBackend::ScreenPixels() {
  return {FPixels.data(), FScreenSize.Width, FScreenSize.Height, int64_t{FScreenSize.Width} * 4};
}

void THeadlessBackend::PresentPixels(const TRect& changed) { FPresented = UnionRect(FPresented, changed); }

TRect THeadlessBackend::TakePresentedArea() { return std::exchange(FPresented, TRect{}); }

TMessageBoxResult THeadlessBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                                   TMessageBoxButtons buttons) {
  FMessageBoxes.push_back({text, caption, buttons});
  return FAnswer == mrNone ? FirstButton(buttons) : FAnswer;
}

void THeadlessBackend::WriteDebugOutput(const std::u16string& text) {
  FDebugOutput.push_back(text);
  if (FDebugEcho) std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
}

void THeadlessBackend::SetScreenSize(TSize size) {
  FScreenSize = {std::max(size.Width, 0), std::max(size.Height, 0)};
  FPixels.assign(size_t(FScreenSize.Width) * size_t(FScreenSize.Height), 0);
}

}  // namespace Platform::Headless
