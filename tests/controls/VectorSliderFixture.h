#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/WPControl.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {

// The editor's level bar as its form designs it.
inline constexpr std::string_view EditorLevelBarResource = R"(object Bars: TWPControl
  object AmountSlider: TVectorSlider
    Left = 6
    Top = 6
    Width = 108
    Height = 14
    Tag = -1
    Options = [wwAutoSize, wwSmoothing, wwSliderIncMode]
    MoveSpeed = 16
    SlowMotionDiv = 4
    Max = 1024
    Value = 768
    DefaultValue = 768
    VectorOptions = [vwFillRail]
    RulerBigSteps = 0
    RulerSmallSteps = 1
    RailColor = $003F3B35
    RailRingColor = clBlack
    Orientation = trHorizontal
    FillColor = $00B7B3E5
    FillPressedColor = $00B7B3E5
    HandleColor = $003A3730
    HandlePressedColor = $004A4740
    RailSize = 4
    RailPressedSize = 4
    RailOutline = 1.0
    HandleSize = 15
    HandleSizeAspect = 2.0
    HandlePinch = 0.3
    HandleMiddle = 0.7
    HandleCornerSize = 0.1
    HandleCornerAspect = 1.0
    ShadowSize = 0.2
    PauseStepStyle = VSPS_Ruler
    RulerStyle = VSRU_None
    RailStyle = VSR_AltGauge
    HandleStyle = VSH_None
    PointerStyle = VSP_None
    FXWhen = FX_OnOver
  end
end
)";

inline constexpr uint32_t BevelColour = 0xFF3C4346;  // the editor's bevel plate under the bar, $46433C
inline constexpr uint32_t LevelFill = 0xFFE5B3B7;    // $B7B3E5 in the bitmap's order
// The level bar's rail $3F3B35 lowered by 18 per channel (its outline) and by 7 (its body).
inline constexpr uint32_t LevelOutline = 0xFF23292D;
inline constexpr uint32_t LevelBody = 0xFF2E3438;

class TVectorSliderFixture : public TFormsFixture {
 protected:
  TVectorSliderFixture() { CommonQuickControls::Initialization(); }
  ~TVectorSliderFixture() override {
    Owner.reset();
    QuickAnimation::SetAnimationLevel(2);
    CommonQuickControls::Finalization();
  }

  // The editor's level bar read from its resource; on a shown plate when one is given.
  TVectorSlider* EditorLevelBar(TWinControl* plate = nullptr) {
    // Each under an owner of its own, so that several may be read.
    auto* root = NewComponent<TWPControl>(NewComponent<TComponent>(Owner.get()));
    ReadComponentText(*root, u"Bars", EditorLevelBarResource);
    auto* bar = static_cast<TVectorSlider*>(root->FindComponent(u"AmountSlider"));
    if (plate) bar->SetParent(plate);
    return bar;
  }
  // A plate of the bevel's colour, at the metrics' density when given.
  TFillPanel* Plate(int32_t width, int32_t height, TDispMetrics* metrics = nullptr) {
    TFillPanel* panel = MakeRootPanel(width, height);
    panel->Colour = BevelColour;
    if (metrics) SetDispMetrics(panel, metrics);
    return panel;
  }
  TVectorSlider* LevelBarOnPlate(TDispMetrics* metrics = nullptr) {
    TFillPanel* plate = Plate(120, 30, metrics);
    TVectorSlider* bar = EditorLevelBar(plate);
    if (metrics && metrics->PixelsPerInch() != 96) plate->ScaleBy(metrics->PixelsPerInch() / 96, 1);
    Pump();
    return bar;
  }
  // A slider made in code with the constructor's look: 0..1024 at 640, a ruler of 4 by 4, not sizing itself.
  TVectorSlider* MakeSlider(bool horizontal, int32_t along = 120, int32_t across = 36) {
    auto* slider = NewComponent<TVectorSlider>(Owner.get());
    slider->SetOptions(0);
    slider->SetOrientation(horizontal ? trHorizontal : trVertical);
    slider->SetBounds(0, 0, horizontal ? along : across, horizontal ? across : along);
    slider->SetMax(1024);
    slider->SetValue(640);
    slider->SetRailColor(0x514E46);
    slider->SetFillColor(0x30A8FF);
    slider->SetFillPressedColor(0x30A8FF);
    slider->SetRulerSmallSteps(4);
    slider->SetRulerBigSteps(4);
    slider->UpdateOutsideRect();
    return slider;
  }
  // Shown at its value at once (not smoothed), with the highlight at once at full or none.
  static void Show(TVectorSlider* slider, int32_t value, bool highlighted) {
    slider->SetValue(value);
    slider->StopSmoothing();
    QuickAnimation::SetAnimationLevel(0);
    slider->SetFX(highlighted);
    QuickAnimation::SetAnimationLevel(2);
  }
};

// A slider painted on its own into a bitmap of the background's colour, `margin` pixels around its bounds:
// every pixel as the bitmap holds it.
class TSliderPicture {
 public:
  TSliderPicture(TVectorSlider& slider, int32_t margin, uint32_t background = BevelColour)
      : Margin(margin), Width(slider.Width() + 2 * margin), Height(slider.Height() + 2 * margin), Dib(Width, Height) {
    Dib.FillRect({0, 0, Width, Height}, background, 256);
    Dib.MoveOrigin(margin, margin);
    slider.QuickCanvas()->SetDIB(&Dib);
    slider.Paint();
    slider.QuickCanvas()->SetDIB(nullptr);
    Dib.MoveOrigin(-margin, -margin);
  }

  // The pixel at a point of the slider's own coordinates, opaque.
  uint32_t At(int32_t x, int32_t y) const { return Dib.GetPixel(x + Margin, y + Margin) | 0xFF000000; }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x) pixels.push_back(Dib.GetPixel(x, y) | 0xFF000000);
    return pixels;
  }

  const int32_t Margin, Width, Height;
  TDIB Dib;
};

}  // namespace controlstest
