/*
 * Sets up and takes down the headless platform and the control framework around each test, and
 * gives tests the means to embed controls, send them input and look at the result. Input goes in
 * through the backend at screen points worked out from a control's own coordinates, and Pump then
 * delivers it along with the paints. Pixels are read back from the backend's screen, one by one or
 * as whole images, and pictures go on to the shared comparison with reviewed files. The fill
 * controls note how they were painted, so a test can check the clips as well as the colours.
 */
#include "tests/controls/ControlsFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Painting.h"
#include "platform/core/Windows.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/WPControl.h"
#include "tests/common/ReviewedPicture.h"

namespace controlstest {

namespace {

// Fills the control with the colour: into its canvas's bitmap, writing down the bitmap's clip, or without
// one through the context. Answers whether there was a bitmap.
bool FillControl(TControl& control, uint32_t colour, std::vector<Platform::TRect>& paints) {
  TDIB* dib = QuickCanvasOf(&control)->DIB();
  if (!dib) {
    control.Canvas()->DC().FillSolidRect(LocalRect(&control), PlatformColour(colour));
    return false;
  }
  paints.push_back(dib->ClipRect());
  dib->FillRect(LocalRect(&control), colour, 256);
  return true;
}

}  // namespace

// Coverage runs to 256, which gives the colour itself; 128 between 0x00 and 0xFF gives 127 in
// either direction, since the shift rounds down: 255 + (-32640 >> 8) = 255 - 128. The result is
// opaque whatever alpha the inputs have.
uint32_t Blended(uint32_t under, uint32_t colour, int32_t coverage) {
  uint32_t result = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t d = static_cast<int32_t>((under >> shift) & 0xFF), s = static_cast<int32_t>((colour >> shift) & 0xFF);
    result |= static_cast<uint32_t>(d + (((s - d) * coverage) >> 8)) << shift;
  }
  return result;
}

Platform::TRect ChangedBox(const TDIB& dib, uint32_t background, const Platform::TRect& area) {
  // Starts inside out, so the first differing pixel sets all four sides. Right and bottom are
  // exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}. With no such pixel the box stays inside
  // out, counts as empty and is answered as a zero rectangle.
  Platform::TRect box{area.Right, area.Bottom, area.Left, area.Top};
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    for (int32_t x = area.Left; x < area.Right; ++x) {
      if (dib.GetPixel(x, y) == background) continue;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    }
  }
  return Platform::IsRectEmpty(box) ? Platform::TRect{} : box;
}

Platform::TRect ChangedBox(const TDIB& dib, uint32_t background) {
  return ChangedBox(dib, background, {0, 0, dib.Width(), dib.Height()});
}

bool HasPixel(const TDIB& dib, uint32_t colour) {
  for (int32_t y = 0; y < dib.Height(); ++y) {
    for (int32_t x = 0; x < dib.Width(); ++x) {
      if (dib.GetPixel(x, y) == colour) return true;
    }
  }
  return false;
}

void TFillControl::Paint() {
  if (!FillControl(*this, Colour, Paints)) ++ContextPaints;
}

void TFillPanel::Paint() { FillControl(*this, Colour, Paints); }

void TFillPanel::WMPaint(TMessage& message) {
  // As in the VCL, a WParam other than zero carries a device context to draw into; such paints are
  // not counted.
  if (message.WParam == 0) ++OwnWindowPaints;
  TExtraQuickCustomControl::WMPaint(message);
}

TControlsFixture::TControlsFixture() : Owner(NewRootComponent<TComponent>()) {
  auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
  // The platform takes ownership below, so this plain pointer is good only until StopPlatform.
  Backend = backend.get();
  Backend->SetDebugEcho(false);
  Platform::StartPlatform(std::move(backend));
  Forms::Initialization();
  // The animation settings outlive the framework (they are the process's): each test starts from theirs.
  QuickAnimation::SetAnimationLevel(2);
  QuickAnimation::SetSmoothTime(128);
  QuickControls::Initialization();
  FHost = Backend->CreateForeignWindow({100, 100, 600, 400}, HostPixel);
}

TControlsFixture::~TControlsFixture() {
  // Done here and not left to the member's own destructor, which would run only after the platform
  // has stopped. The rest goes down in the reverse order of the constructor.
  Owner.reset();
  QuickControls::Finalization();
  Forms::Finalization();
  Platform::StopPlatform();
}

TFillPanel* TControlsFixture::MakeRootPanel(int32_t width, int32_t height, bool paintRoot) {
  auto* panel = NewComponent<TFillPanel>(Owner.get());
  panel->SetBounds(10, 10, width, height);
  // Settled before the panel enters the host's window. The panel belongs to Owner, so the caller
  // must not delete it.
  if (paintRoot) SetPaintRoot(panel, true);
  panel->SetParentWindow(FHost);
  return panel;
}

uint32_t TControlsFixture::PixelAt(const TControl* control, int32_t x, int32_t y) const {
  // Reads what is on the screen now; a paint still waiting does not show until Pump has run.
  const Platform::TPoint screen = control->ClientToScreen({x, y});
  return Backend->ScreenPixel(screen.X, screen.Y);
}

Platform::TRegion TControlsFixture::PendingIn(TWinControl* root) {
  Platform::TRegion region;
  // Ask before Pump, since painting empties the update region.
  Platform::WindowUpdateRegion(root->Handle(), region);
  return region;
}

void TControlsFixture::ReadSettings(const std::string& lines) {
  std::ofstream file(Settings.Folder().File("registry.ini"), std::ios::binary | std::ios::trunc);
  if (!lines.empty()) file << "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\n" << lines;
  // Closed before the settings are read again, so that the lines have left the stream's buffer.
  file.close();
  ReadSharedSettings();
}

std::unique_ptr<TDIB> TControlsFixture::ScreenImage(const TControl* control) const {
  auto image = std::make_unique<TDIB>(control->Width(), control->Height());
  for (int32_t y = 0; y < control->Height(); ++y) {
    for (int32_t x = 0; x < control->Width(); ++x) image->SetPixel(x, y, PixelAt(control, x, y));
  }
  return image;
}

void TControlsFixture::Capture(const TControl* control, TDecodedImage& picture, Platform::TPoint at) const {
  for (int32_t row = 0; row < control->Height(); ++row) {
    for (int32_t column = 0; column < control->Width(); ++column) {
      // The picture must already have room, as nothing is clipped: in one 100 wide, with `at` (10,
      // 20), the control's point (3, 2) goes to index 22 * 100 + 10 + 3 = 2213.
      picture.Pixels[static_cast<size_t>(at.Y + row) * picture.Width + at.X + column] = PixelAt(control, column, row);
    }
  }
}

std::filesystem::path TControlsFixture::WritePicture(const TDecodedImage& picture, const std::string& name) {
  return testcommon::WritePicture(picture, CONTROLS_TEST_OUTPUT_DIR, name);
}

void TControlsFixture::ExpectReviewedPicture(const TDecodedImage& picture, const std::string& name) {
  // A failed assertion in there leaves only the helper; the calling test runs on.
  testcommon::ExpectReviewedPicture(picture, CONTROLS_TEST_OUTPUT_DIR, CONTROLS_TEST_DATA_DIR, name);
}

// The base constructor has run by now, so the platform and the quick controls are already up.
TFormsFixture::TFormsFixture() { WPControl::Initialization(); }

TFormsFixture::~TFormsFixture() { WPControl::Finalization(); }

void TFormsFixture::EmbedShown(TWinControl* control, int32_t width, int32_t height) {
  control->SetBounds(10, 10, width, height);
  control->SetParentWindow(Host());
  control->Show();
  Pump();
}

void TFormsFixture::PointAt(const TControl* control, int32_t x, int32_t y) {
  Backend->InjectMouseMove(control->ClientToScreen({x, y}));
  Pump();
}

void TFormsFixture::Press(const TControl* control, int32_t x, int32_t y) {
  // Worked out once, so that press and release share one screen point even if the control moves.
  const Platform::TPoint at = control->ClientToScreen({x, y});
  Backend->InjectMouseDown(Platform::pbLeft, at);
  Backend->InjectMouseUp(Platform::pbLeft, at);
  Pump();
}

void TFormsFixture::TurnWheel(int32_t delta) {
  // Takes no point, so a test calls PointAt first to choose what lies under the wheel.
  Backend->InjectWheel(delta);
  Pump();
}

TWheelRecorder* TFormsFixture::MakeKnob(TWinControl* parent, Platform::TRect bounds) {
  auto* knob = Make<TWheelRecorder>(parent, bounds);
  // The knobs share one log, which therefore also shows the order in which the wheel reached them.
  knob->Log = &Log;
  return knob;
}

}  // namespace controlstest
