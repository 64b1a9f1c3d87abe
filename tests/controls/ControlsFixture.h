#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/DecodedImage.h"
#include "tests/controls/FormRecorders.h"
#include "tests/support/SettingsFile.h"

namespace controlstest {

// DIB colours of the pictures: opaque unless named otherwise.
constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t Blue = 0xFF0000FF;
constexpr uint32_t Grey = 0xFF808080;
constexpr uint32_t HostPixel = 0xFF202020;

// The platform colour (0x00BBGGRR) of a DIB colour.
constexpr int32_t PlatformColour(uint32_t dib) {
  return static_cast<int32_t>(((dib & 0xFF) << 16) | (dib & 0xFF00) | ((dib >> 16) & 0xFF));
}

// d + ((s - d) * coverage) >> 8 in each colour channel: a fill's or a shape's blend at that coverage.
uint32_t Blended(uint32_t under, uint32_t colour, int32_t coverage);

// Paints a vector control (a knob or a slider) into a contact sheet with its top left at (left, top), as
// far as its outside rectangle reaches.
template <class TVectorControl>
void PaintOnSheet(TDIB& sheet, TVectorControl& control, int32_t left, int32_t top) {
  sheet.MoveOrigin(left, top);
  const Platform::TRect saved = sheet.ClipRect();
  sheet.IntersectClipRect(control.OutsideRect());
  control.QuickCanvas()->SetDIB(&sheet);
  control.Paint();
  control.QuickCanvas()->SetDIB(nullptr);
  sheet.SetClipRect(saved);
  sheet.MoveOrigin(-left, -top);
}

// The box of the pixels of `area` whose colour is not `background`; empty when every one is.
Platform::TRect ChangedBox(const TDIB& dib, uint32_t background, const Platform::TRect& area);
Platform::TRect ChangedBox(const TDIB& dib, uint32_t background);
bool HasPixel(const TDIB& dib, uint32_t colour);

// A windowless quick control that fills its bitmap (or, without one, its context) with a colour, and
// writes down each paint: the bitmap's clip rectangle it got, in its own coordinates.
class TFillControl : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::SetNoFlicker;
  using TQuickGraphicControl::SetShowDisabled;
  using TQuickGraphicControl::SetTransparent;
  using TQuickGraphicControl::ShowDisabled;
  using TQuickGraphicControl::TQuickGraphicControl;

  uint32_t Colour = Blue;
  std::vector<TRect> Paints;
  // Paints made without a bitmap, straight onto the canvas's context.
  int ContextPaints = 0;

  void Paint() override;
};

// A windowed quick control that fills itself like TFillControl; as a root it composes its children.
class TFillPanel : public TExtraQuickCustomControl {
 public:
  using TExtraQuickCustomControl::SetNoFlicker;
  using TExtraQuickCustomControl::SetTransparent;
  using TExtraQuickCustomControl::TExtraQuickCustomControl;

  uint32_t Colour = Grey;
  std::vector<TRect> Paints;
  int OwnWindowPaints = 0;

  void Paint() override;

 protected:
  void WMPaint(TMessage& message) override;
};

// A fresh headless platform with the class library's application and screen objects, the settings store
// of the test's own (empty unless a test writes one) and the control framework. Controls are owned by
// Owner and go before the framework does.
class TControlsFixture : public testing::Test {
 protected:
  TControlsFixture();
  ~TControlsFixture() override;

  // A window of another program at (100, 100) on the screen, as a host hands one to the editor.
  Platform::TWindowHandle Host() const { return FHost; }
  // A panel of the given size embedded at (10, 10) in the host's window, a paint root when asked.
  TFillPanel* MakeRootPanel(int32_t width, int32_t height, bool paintRoot = true);
  template <class T>
  T* Make(TWinControl* parent, Platform::TRect bounds) {
    T* control = NewComponent<T>(Owner.get());
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
  }
  // Delivers what is waiting: paints, presents.
  static void Pump() { Platform::ProcessMessages(); }
  // The screen pixel of a point of a control.
  uint32_t PixelAt(const TControl* control, int32_t x, int32_t y) const;
  // The update region of the root's window.
  static Platform::TRegion PendingIn(TWinControl* root);
  // Replaces the store with these lines of the shared settings key (empty: the key is absent) and reads
  // them again.
  void ReadSettings(const std::string& lines);
  // The control's pixels as the screen shows them, in its own coordinates.
  std::unique_ptr<TDIB> ScreenImage(const TControl* control) const;
  // The control as the screen shows it, into the picture with its top-left at `at`.
  void Capture(const TControl* control, TDecodedImage& picture, Platform::TPoint at) const;
  // Writes the picture into the tests' output folder as `name`, for review; answers where it went.
  static std::filesystem::path WritePicture(const TDecodedImage& picture, const std::string& name);
  // Writes the picture for review, then holds it to the reviewed picture of that name in tests/data:
  // every pixel's colour must be the same.
  static void ExpectReviewedPicture(const TDecodedImage& picture, const std::string& name);

  supporttest::TSettingsFile Settings;
  Platform::Headless::THeadlessBackend* Backend;
  TOwned<TComponent> Owner;

 private:
  Platform::TWindowHandle FHost = 0;
};

// The fixture with the containers and forms of the framework as well, and input at a control's points.
class TFormsFixture : public TControlsFixture {
 protected:
  TFormsFixture();
  ~TFormsFixture() override;

  // The control (a panel or a form) at (10, 10) in the host's window, shown, with its first paint done.
  void EmbedShown(TWinControl* control, int32_t width, int32_t height);
  // The pointer over a point of the control, the move delivered.
  void PointAt(const TControl* control, int32_t x, int32_t y);
  // The left button pressed and let go at a point of the control, both delivered.
  void Press(const TControl* control, int32_t x, int32_t y);
  // The wheel turned by `delta` where the pointer is, the turn delivered.
  void TurnWheel(int32_t delta);
  // A knob that writes into Log what wheel reaches it.
  TWheelRecorder* MakeKnob(TWinControl* parent, Platform::TRect bounds);

  TInputLog Log;
};

}  // namespace controlstest
