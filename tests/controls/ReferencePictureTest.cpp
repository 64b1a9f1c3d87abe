#include <gtest/gtest.h>

#include <vector>

#include "src/controls/QuickDispMetrics.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

constexpr uint32_t Slate = 0xFF2B3440;
constexpr uint32_t Steel = 0xFF8FA3B8;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t Yellow = 0xFFFFD020;
constexpr uint32_t DeepBlue = 0xFF2060C0;
constexpr uint32_t Coral = 0xFFE03030;
constexpr uint32_t Leaf = 0xFF30A050;

// A fill with a frame, or a frame alone, as wide as the control's display metrics say: the thin unit
// for an outline, twice the line unit for a frame alone.
void PaintFramed(const TControl& control, TDIB& dib, uint32_t fill, uint32_t frame, bool frameOnly) {
  const TDispMetrics& metrics = *DispMetricsOf(&control);
  const TRect local = LocalRect(&control);
  if (!frameOnly) dib.FillRect(local, fill, 256);
  dib.FrameRect(local, frame, 256, frameOnly ? 2 * metrics.LineUnit() : metrics.ThinUnit());
}

class TFramedControl : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::SetTransparent;
  using TQuickGraphicControl::TQuickGraphicControl;
  uint32_t Fill = DeepBlue;
  uint32_t Frame = White;
  void Paint() override { PaintFramed(*this, *QuickCanvas()->DIB(), Fill, Frame, Transparent()); }
};

class TFramedPanel : public TExtraQuickCustomControl {
 public:
  using TExtraQuickCustomControl::TExtraQuickCustomControl;
  uint32_t Fill = Slate;
  uint32_t Frame = Steel;
  void Paint() override {
    const TDispMetrics& metrics = *DispMetricsOf(this);
    TDIB& dib = *QuickCanvas()->DIB();
    dib.FillRect(LocalRect(this), Fill, 256);
    dib.FrameRect(LocalRect(this), Frame, 256, metrics.LineUnit());
  }
};

class ReferencePictureTest : public TControlsFixture {
 protected:
  // The composition at 96 pixels per inch, scaled to the metrics, embedded at `at` in the host's window.
  TFramedPanel* Compose(TDispMetrics* metrics, Platform::TPoint at) {
    auto* root = NewComponent<TFramedPanel>(Owner.get());
    root->SetBounds(at.X, at.Y, 160, 80);
    SetPaintRoot(root, true);

    auto* opaque = Make<TFramedControl>(root, {10, 10, 70, 50});
    opaque->Fill = DeepBlue;
    auto* transparent = Make<TFramedControl>(root, {50, 20, 110, 70});
    transparent->SetTransparent(true);
    transparent->Frame = Yellow;
    auto* glass = Make<TFramedControl>(root, {90, 8, 150, 40});
    glass->Fill = Coral;
    glass->SetPaintAlpha(128);
    auto* window = Make<TFramedPanel>(root, {100, 45, 150, 75});
    window->Fill = Leaf;
    window->Frame = Black;
    auto* inWindow = Make<TFramedControl>(window, {8, 6, 28, 24});
    inWindow->Fill = White;
    inWindow->Frame = Black;

    SetDispMetrics(root, metrics);
    const int32_t scale = metrics->PixelsPerInch() / 96;
    if (scale != 1) root->ScaleBy(scale, 1);
    root->SetBounds(at.X, at.Y, root->Width(), root->Height());
    root->SetParentWindow(Host());
    return root;
  }
};

// The 96 composition on the left, the 192 one (twice its size, lines of the 192 metrics) on the right.
TEST_F(ReferencePictureTest, ARootOfEveryKindOfChildMatchesTheReviewedPicture) {
  ReadSettings("Main PPI=192\n");
  ASSERT_EQ(MainMetrics()->PixelsPerInch(), 192);
  const TFramedPanel* small = Compose(BaseMetrics(), {10, 10});
  const TFramedPanel* large = Compose(MainMetrics(), {180, 10});
  Pump();

  TDecodedImage picture;
  picture.Width = 170 + large->Width();
  picture.Height = large->Height();
  picture.BitCount = 24;
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, Black);
  Capture(small, picture, {0, 0});
  Capture(large, picture, {170, 0});
  ExpectReviewedPicture(picture, "QuickRootComposition.png");
}

}  // namespace
}  // namespace controlstest
