/*
 * Registers the slider class under the name its form resources use, tying each property name to a
 * getter, a setter and a default. The one entry point outside the unnamed namespace checks the
 * registry first, then runs the single chained call that builds the whole entry. Most defaults are
 * read from a freshly made look structure, the same type the slider keeps as its own state, so the
 * two share one set of initial values. The properties held outside that structure, such as the
 * orientation, state their defaults literally.
 */
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/StandardClasses.h"
#include "platform/vcl/TypInfo.h"
#include "src/controls/VectorSlider.h"

// The slider in the registry of form resources: its published properties in streaming order, each with the
// constructor's value as the stream default a resource leaves out.

namespace {

// The chain's order is the streaming order, so a new property's place in it matters. Each name
// list repeats its enumeration in declaration order, starting from 0: VSPS_Dot has the value 2 and
// is the third name of PauseStepStyle. An enumerator added or moved in the header needs the same
// change here. Orientation goes through lambdas because its getter's result has to be cast to
// TTrackBarOrientation. RulerGap is left out, as it is not published.
void RegisterVectorSlider() {
  using S = TVectorSlider;
  // Default-constructed, so it holds the member initialisers of the look, for example 30 for
  // HandleSize and 0.6 for HandleSizeAspect. Changing an initialiser there also changes the value
  // that a resource omitting the property stands for.
  const TVectorSliderLook initial;
  RegisterClass<S, TBaseVectorWheel>(u"TVectorSlider")
      .Enum(
          u"Orientation", [](const S* s) { return static_cast<TTrackBarOrientation>(s->Orientation()); },
          [](S* s, TTrackBarOrientation orientation) { s->SetOrientation(orientation); },
          {u"trHorizontal", u"trVertical"}, trVertical)
      .Mapped(u"FillColor", &S::FillColor, &S::SetFillColor, ColorIdents(), initial.FillColor)
      .Mapped(u"FillPressedColor", &S::FillPressedColor, &S::SetFillPressedColor, ColorIdents(),
              initial.FillPressedColor)
      .Mapped(u"HandleColor", &S::HandleColor, &S::SetHandleColor, ColorIdents(), initial.HandleColor)
      .Mapped(u"HandlePressedColor", &S::HandlePressedColor, &S::SetHandlePressedColor, ColorIdents(),
              initial.HandlePressedColor)
      .Property(u"RailSize", &S::RailSize, &S::SetRailSize, initial.RailSize)
      .Property(u"RailPressedSize", &S::RailPressedSize, &S::SetRailPressedSize, initial.RailPressedSize)
      .Property(u"RailOutline", &S::RailOutline, &S::SetRailOutline, initial.RailOutline)
      .Property(u"HandleSize", &S::HandleSize, &S::SetHandleSize, initial.HandleSize)
      .Property(u"HandleSizeAspect", &S::HandleSizeAspect, &S::SetHandleSizeAspect, initial.HandleSizeAspect)
      .Property(u"HandlePinch", &S::HandlePinch, &S::SetHandlePinch, initial.HandlePinch)
      .Property(u"HandleMiddle", &S::HandleMiddle, &S::SetHandleMiddle, initial.HandleMiddle)
      .Property(u"HandleBorder", &S::HandleBorder, &S::SetHandleBorder, initial.HandleBorder)
      .Property(u"HandleCornerSize", &S::HandleCornerSize, &S::SetHandleCornerSize, initial.HandleCornerSize)
      .Property(u"HandleCornerAspect", &S::HandleCornerAspect, &S::SetHandleCornerAspect, initial.HandleCornerAspect)
      .Property(u"RulerPan", &S::RulerPan, &S::SetRulerPan, initial.RulerPan)
      .Property(u"ShadowSize", &S::ShadowSize, &S::SetShadowSize, initial.ShadowSize)
      .Enum(u"PauseStepStyle", &S::PauseStepStyle, &S::SetPauseStepStyle,
            {u"VSPS_InRuler", u"VSPS_None", u"VSPS_Dot", u"VSPS_Bar", u"VSPS_Ruler", u"VSPS_HorseShoe"},
            initial.PauseStepStyle)
      .Enum(u"RulerStyle", &S::RulerStyle, &S::SetRulerStyle,
            {u"VSRU_None", u"VSRU_Transparent", u"VSRU_RulerIn", u"VSRU_RulerOut", u"VSRU_InterFillIn",
             u"VSRU_InterFill"},
            initial.RulerStyle)
      .Enum(u"RailStyle", &S::RailStyle, &S::SetRailStyle,
            {u"VSR_None", u"VSR_Line", u"VSR_Gauge", u"VSR_AltGauge", u"VSR_Carved", u"VSR_GaugeDarkCenter",
             u"VSR_GaugeDarkCenterAlt"},
            initial.RailStyle)
      .Enum(u"HandleStyle", &S::HandleStyle, &S::SetHandleStyle,
            {u"VSH_None", u"VSH_Classic", u"VSH_ClassicAlt", u"VSH_ClassicChromed", u"VSH_Mixer", u"VSH_Flat",
             u"VSH_SoftBumpKnob", u"VSH_ChromeKnob", u"VSH_ChromeKnob2", u"VSH_SimpleEqKnob", u"VSH_PointUp"},
            initial.HandleStyle)
      .Enum(u"PointerStyle", &S::PointerStyle, &S::SetPointerStyle,
            {u"VSP_None", u"VSP_CarvedLine", u"VSP_FullCarvedLine", u"VSP_CarvedLine2", u"VSP_Band", u"VSP_FullBand",
             u"VSP_Opening", u"VSP_Opening2", u"VSP_SideDots", u"VSP_Grid", u"VSP_Holes", u"VSP_ColorLine",
             u"VSP_ColorDots"},
            initial.PointerStyle)
      .Member<&S::OnAdjustParams>(u"OnAdjustParams")
      .Member<&S::OnAdjustFilling>(u"OnAdjustFilling")
      .Enum(u"FXWhen", &S::FXWhen, &S::SetFXWhen, {u"FX_OnPress", u"FX_OnOver", u"FX_OnDemand"}, FX_OnDemand)
      .Enum(u"FXBlink", &S::FXBlink, &S::SetFXBlink, {u"FX_NoBlink", u"FX_BlinkOnPress", u"FX_BlinkOnOver"}, FX_NoBlink)
      .Property(u"PreciseHitTest", &S::PreciseHitTest, &S::SetPreciseHitTest, false);
}

}  // namespace

void RegisterVectorSliderClass() {
  // Makes repeated calls harmless: once the class is in the registry, a later call returns without
  // adding a second entry.
  if (IsClassRegistered<TVectorSlider>()) return;
  RegisterVectorSlider();
}
