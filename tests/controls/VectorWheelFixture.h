#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string_view>

#include "platform/vcl/FormResources.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/VectorWheel.h"
#include "src/controls/WPControl.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {

// The editor's frequency knob as its form designs it, on a plate of the bevel's colour.
inline constexpr std::string_view EditorKnobResource = R"(object Knobs: TWPControl
  object FrequencyWheel: TVectorWheel
    Left = 7
    Top = 5
    Width = 46
    Height = 40
    Options = [wwSmoothing]
    MoveSpeed = 16
    SlowMotionDiv = 4
    Max = 1024
    Value = 512
    DefaultValue = 512
    HotSideX = 4
    VectorOptions = [vwReflection, vwSnapRuler, vwSnapHandle, vwFillRail]
    RulerBigSteps = 2
    RulerSmallSteps = 9
    RailColor = $00514E46
    RailRingColor = clNone
    StartAngle = 4.263589859008789
    EndAngle = 5.161188125610352
    CapStyle = VWC_Bevelled
    PointerStyle = VWP_LongLine
    FillColor = $00B7B3E5
    FillPressedColor = $00B7B3E5
    GearColor = -11712449
    CapColor = $004D483F
    GearSize = 0.8
    CapSize = 1.0
    GearShadowSize = 0.1
    CapShadowSize = 0.2
    DentSize = 0.1
    FXWhen = FX_OnOver
  end
end
)";

inline constexpr uint32_t PlateColour = 0xFF3C4346;  // the editor's bevel plate, $46433C
inline constexpr uint32_t EditorFill = 0xFFE5B3B7;   // $B7B3E5 in the bitmap's order

inline double Degrees(double radians) {
  const double degrees = radians * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

class TVectorWheelFixture : public TFormsFixture {
 protected:
  TVectorWheelFixture() { CommonQuickControls::Initialization(); }
  ~TVectorWheelFixture() override {
    Owner.reset();
    CommonQuickControls::Finalization();
  }

  // The editor's knob read from its resource; on a shown plate when one is given.
  TVectorWheel* EditorKnob(TWinControl* plate = nullptr) {
    // Each under an owner of its own, so that several may be read.
    auto* root = NewComponent<TWPControl>(NewComponent<TComponent>(Owner.get()));
    ReadComponentText(*root, u"Knobs", EditorKnobResource);
    auto* knob = static_cast<TVectorWheel*>(root->FindComponent(u"FrequencyWheel"));
    if (plate) knob->SetParent(plate);
    return knob;
  }
  TFillPanel* Plate(TDispMetrics* metrics = nullptr) {
    TFillPanel* panel = MakeRootPanel(64, 60);
    panel->Colour = PlateColour;
    if (metrics) SetDispMetrics(panel, metrics);
    return panel;
  }
  TVectorWheel* KnobOnPlate(TDispMetrics* metrics = nullptr) {
    TFillPanel* plate = Plate(metrics);
    TVectorWheel* knob = EditorKnob(plate);
    if (metrics && metrics->PixelsPerInch() != 96) plate->ScaleBy(metrics->PixelsPerInch() / 96, 1);
    Pump();
    return knob;
  }
  static int32_t HitTest(TVectorWheel* knob, int32_t x, int32_t y) {
    return static_cast<int32_t>(knob->Perform(cmHitTest, 0, Platform::PackPoint({x, y})));
  }
};

}  // namespace controlstest
