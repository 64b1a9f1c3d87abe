#include "tests/controls/ControlsFixture.h"

#include "platform/core/Painting.h"
#include "platform/core/Windows.h"

namespace controlstest {

void TFillControl::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  if (!dib) {
    ++ContextPaints;
    Canvas()->DC().FillSolidRect(LocalRect(this), PlatformColour(Colour));
    return;
  }
  Paints.push_back(dib->ClipRect());
  dib->FillRect(LocalRect(this), Colour, 256);
}

void TFillPanel::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  if (!dib) {
    Canvas()->DC().FillSolidRect(LocalRect(this), PlatformColour(Colour));
    return;
  }
  Paints.push_back(dib->ClipRect());
  dib->FillRect(LocalRect(this), Colour, 256);
}

void TFillPanel::WMPaint(TMessage& message) {
  if (message.WParam == 0) ++OwnWindowPaints;
  TExtraQuickCustomControl::WMPaint(message);
}

TControlsFixture::TControlsFixture() : Owner(NewRootComponent<TComponent>()) {
  auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
  Backend = backend.get();
  Backend->SetDebugEcho(false);
  Platform::StartPlatform(std::move(backend));
  Forms::Initialization();
  QuickControls::Initialization();
  FHost = Backend->CreateForeignWindow({100, 100, 600, 400}, HostPixel);
}

TControlsFixture::~TControlsFixture() {
  Owner.reset();
  QuickControls::Finalization();
  Forms::Finalization();
  Platform::StopPlatform();
}

TFillPanel* TControlsFixture::MakeRootPanel(int32_t width, int32_t height, bool paintRoot) {
  auto* panel = NewComponent<TFillPanel>(Owner.get());
  panel->SetBounds(10, 10, width, height);
  if (paintRoot) SetPaintRoot(panel, true);
  panel->SetParentWindow(FHost);
  return panel;
}

uint32_t TControlsFixture::PixelAt(const TControl* control, int32_t x, int32_t y) const {
  const Platform::TPoint screen = control->ClientToScreen({x, y});
  return Backend->ScreenPixel(screen.X, screen.Y);
}

Platform::TRegion TControlsFixture::PendingIn(TWinControl* root) {
  Platform::TRegion region;
  Platform::WindowUpdateRegion(root->Handle(), region);
  return region;
}

}  // namespace controlstest
