/*
 * Describes two knob classes to the registry, so that their properties can be found by name, read,
 * written and compared with a default. RegisterVectorWheelClasses is the entry point: it registers
 * the base first and the derived class second, because the second registration passes the info of
 * the first as its parent. Each step creates a class info, fills it through one builder chain, and
 * then replaces the default test of a single colour property. That replacement has to follow the
 * chain, since the chain is what puts the property in the list it searches.
 */
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/StandardClasses.h"
#include "platform/vcl/TypInfo.h"
#include "src/controls/VectorWheel.h"

// The knob classes in the registry of form resources: their published properties in streaming order, with
// the stream defaults a resource leaves out.

namespace {

// The name must exactly match a property already added to this info, as there is no result for a
// miss; entries of the parent class are not searched. The returned reference lets the caller
// change the entry in place.
TPropInfo& PropertyOf(TClassInfo& info, std::u16string_view name) {
  return *std::find_if(info.Properties.begin(), info.Properties.end(),
                       [name](const TPropInfo& p) { return p.Name == name; });
}

void RegisterBaseVectorWheel() {
  TClassInfo& info =
      RegisterClassInfo(u"TBaseVectorWheel", typeid(TBaseVectorWheel), ClassInfoOf(typeid(TCustomWheel)));
  // The option names are passed without values, so their position is all that ties a name to its
  // flag: insert or reorder them only together with the flags. The default set is empty, and the
  // two rail colours are given no default at all.
  TClassBuilder<TBaseVectorWheel>(info)
      .SetOf(u"VectorOptions", &TBaseVectorWheel::VectorOptions, &TBaseVectorWheel::SetVectorOptions,
             {u"vwPointerOnCap", u"vwFillRuler", u"vwReflection", u"vwSnapRuler", u"vwSnapHandle", u"vwFillRail",
              u"vwAutoRailColor", u"vwAutoGearOutColor", u"vwRaiseCap", u"vwAltRulerPan", u"vwPointerWithGearColor"},
             TVectorWheelOptions{0})
      .Property(u"RulerBigSteps", &TBaseVectorWheel::RulerBigSteps, &TBaseVectorWheel::SetRulerBigSteps, 8)
      .Property(u"RulerSmallSteps", &TBaseVectorWheel::RulerSmallSteps, &TBaseVectorWheel::SetRulerSmallSteps, 4)
      .Mapped(u"RailColor", &TBaseVectorWheel::RailColor, &TBaseVectorWheel::SetRailColor, ColorIdents())
      .Mapped(u"RailRingColor", &TBaseVectorWheel::RailRingColor, &TBaseVectorWheel::SetRailRingColor, ColorIdents());
  // A rail that takes its colour from the parent does not store it.
  PropertyOf(info, u"RailColor").IsDefault = [](const TPersistent* o) {
    // The flag is read from the live object at each query. While it is set, the property counts as
    // default whatever colour it holds; while it is clear, it counts as changed, again whatever
    // the colour. The cast relies on this info belonging to TBaseVectorWheel, so that the object
    // is of that class or a descendant.
    return (static_cast<const TBaseVectorWheel*>(o)->VectorOptions() & vwAutoRailColor) != 0;
  };
}

void RegisterVectorWheel() {
  // VectorOptions, the ruler steps and the rail colours are not repeated below; they stay in the
  // parent's info, which is linked here.
  TClassInfo& info = RegisterClassInfo(u"TVectorWheel", typeid(TVectorWheel), ClassInfoOf(typeid(TBaseVectorWheel)));
  using W = TVectorWheel;
  // A trailing argument, where there is one, is the default, such as VWR_Gauge for RailStyle or 7
  // for DentCount. The angles, the sizes and the colours other than CapPressedColor have none. The
  // enumeration names are positional, like the option names of the base class.
  TClassBuilder<W>(info)
      .Property(u"StartAngle", &W::StartAngle, &W::SetStartAngle)
      .Property(u"EndAngle", &W::EndAngle, &W::SetEndAngle)
      .Enum(u"PauseStepStyle", &W::PauseStepStyle, &W::SetPauseStepStyle,
            {u"VWPS_InRuler", u"VWPS_None", u"VWPS_Dot", u"VWPS_Arc", u"VWPS_Arrow", u"VWPS_Ruler"}, VWPS_Dot)
      .Enum(u"RailStyle", &W::RailStyle, &W::SetRailStyle,
            {u"VWR_None", u"VWR_RulerIn", u"VWR_RulerOut", u"VWR_InterFillIn", u"VWR_InterFill", u"VWR_SolidRulerIn",
             u"VWR_SolidRulerOut", u"VWR_Gauge", u"VWR_FlatGauge", u"VWR_Line", u"VWR_RulerInArtua"},
            VWR_Gauge)
      .Enum(u"CapStyle", &W::CapStyle, &W::SetCapStyle,
            {u"VWC_None",        u"VWC_Nothing",       u"VWC_SoftBump",    u"VWC_SoftBump2",  u"VWC_GearBumpIn",
             u"VWC_GearBumpOut", u"VWC_GearHole",      u"VWC_GearChrome",  u"VWC_SofterBump", u"VWC_Bevelled",
             u"VWC_GearGlow",    u"VWC_GearGlass",     u"VWC_GearOutline", u"VWC_Chrome",     u"VWC_Chrome2",
             u"VWC_Chrome3",     u"VWC_Chrome4",       u"VWC_Chrome5",     u"VWC_Chrome6",    u"VWC_ColorRing",
             u"VWC_LEDRing",     u"VWC_BevelledArtua", u"VWC_Flat"},
            VWC_SoftBump)
      .Enum(u"GearStyle", &W::GearStyle, &W::SetGearStyle, {u"VWG_None", u"VWG_Smooth", u"VWG_Cog", u"VWG_Dented"},
            VWG_None)
      .Enum(u"GearTexture", &W::GearTexture, &W::SetGearTexture,
            {u"VWGT_Glossy", u"VWGT_AltGlossy", u"VWGT_BrightGlossy", u"VWGT_HardGlossy", u"VWGT_SmoothGlossy",
             u"VWGT_MidGlossy", u"VWGT_LinearGlossy", u"VWGT_UnderColor", u"VWGT_Glass", u"VWGT_Glow", u"VWGT_Plain",
             u"VWGT_BevelledGlossy"},
            VWGT_Glossy)
      .Enum(u"PointerStyle", &W::PointerStyle, &W::SetPointerStyle,
            {u"VWP_None", u"VWP_Dot", u"VWP_GlowDot", u"VWP_ShortLine", u"VWP_LongLine", u"VWP_LongestLine",
             u"VWP_BevelledLine", u"VWP_Hole", u"VWP_LongLineArtua"},
            VWP_Dot)
      .Mapped(u"FillColor", &W::FillColor, &W::SetFillColor, ColorIdents())
      .Mapped(u"FillPressedColor", &W::FillPressedColor, &W::SetFillPressedColor, ColorIdents())
      .Mapped(u"GearColor", &W::GearColor, &W::SetGearColor, ColorIdents())
      .Mapped(u"CapColor", &W::CapColor, &W::SetCapColor, ColorIdents())
      .Mapped(u"CapPressedColor", &W::CapPressedColor, &W::SetCapPressedColor, ColorIdents(), clDefault)
      .Mapped(u"Color", &W::Color, &W::SetColor, ColorIdents())
      .Property(u"GearSize", &W::GearSize, &W::SetGearSize)
      .Property(u"CapSize", &W::CapSize, &W::SetCapSize)
      .Property(u"GearShadowSize", &W::GearShadowSize, &W::SetGearShadowSize)
      .Property(u"CapShadowSize", &W::CapShadowSize, &W::SetCapShadowSize)
      .Property(u"DentSize", &W::DentSize, &W::SetDentSize)
      .Property(u"PointerDentSize", &W::PointerDentSize, &W::SetPointerDentSize)
      .Property(u"DentGap", &W::DentGap, &W::SetDentGap)
      .Property(u"DentCount", &W::DentCount, &W::SetDentCount, uint8_t{7})
      .Member<&W::OnAdjustParams>(u"OnAdjustParams")
      .Member<&W::OnGhostVectorCircle>(u"OnGhostVectorCircle")
      .Enum(u"FXWhen", &W::FXWhen, &W::SetFXWhen, {u"FX_OnPress", u"FX_OnOver", u"FX_OnDemand"}, FX_OnPress)
      .Enum(u"FXBlink", &W::FXBlink, &W::SetFXBlink, {u"FX_NoBlink", u"FX_BlinkOnPress", u"FX_BlinkOnOver"}, FX_NoBlink)
      .Property(u"PreciseHitTest", &W::PreciseHitTest, &W::SetPreciseHitTest, false);
  // Color reads the cap's colour and sets three: the three are stored instead.
  PropertyOf(info, u"Color").IsDefault = [](const TPersistent*) { return true; };
}

}  // namespace

void RegisterVectorWheelClasses() {
  // Makes repeated calls harmless. Testing the derived class is enough, because it is registered
  // last: if it is present, the base is too.
  if (IsClassRegistered<TVectorWheel>()) return;
  RegisterBaseVectorWheel();
  RegisterVectorWheel();
}
