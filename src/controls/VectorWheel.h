#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <span>

#include "hostlibs/dsp/AggRenderer.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Method.h"
#include "src/controls/BaseVectorWheel.h"

class TDIB;

// The rotary knob's look, its paint and the knob itself. Angles are radians in the mathematical sense: 0
// points right, pi / 2 up, growing counter-clockwise on the screen; the point at angle a and distance r from
// the centre (cx, cy) is (cx + r cos a, cy - r sin a). The knob turns clockwise from StartAngle (lower
// left) over the top to EndAngle (lower right).

enum TVectorWheelPauseStepStyle : uint8_t { VWPS_InRuler, VWPS_None, VWPS_Dot, VWPS_Arc, VWPS_Arrow, VWPS_Ruler };
enum TVectorWheelRailStyle : uint8_t {
  VWR_None,
  VWR_RulerIn,
  VWR_RulerOut,
  VWR_InterFillIn,
  VWR_InterFill,
  VWR_SolidRulerIn,
  VWR_SolidRulerOut,
  VWR_Gauge,
  VWR_FlatGauge,
  VWR_Line,
  VWR_RulerInArtua
};
enum TVectorWheelCapStyle : uint8_t {
  VWC_None,
  VWC_Nothing,
  VWC_SoftBump,
  VWC_SoftBump2,
  VWC_GearBumpIn,
  VWC_GearBumpOut,
  VWC_GearHole,
  VWC_GearChrome,
  VWC_SofterBump,
  VWC_Bevelled,
  VWC_GearGlow,
  VWC_GearGlass,
  VWC_GearOutline,
  VWC_Chrome,
  VWC_Chrome2,
  VWC_Chrome3,
  VWC_Chrome4,
  VWC_Chrome5,
  VWC_Chrome6,
  VWC_ColorRing,
  VWC_LEDRing,
  VWC_BevelledArtua,
  VWC_Flat
};
enum TVectorWheelGearStyle : uint8_t { VWG_None, VWG_Smooth, VWG_Cog, VWG_Dented };
enum TVectorWheelGearTexture : uint8_t {
  VWGT_Glossy,
  VWGT_AltGlossy,
  VWGT_BrightGlossy,
  VWGT_HardGlossy,
  VWGT_SmoothGlossy,
  VWGT_MidGlossy,
  VWGT_LinearGlossy,
  VWGT_UnderColor,
  VWGT_Glass,
  VWGT_Glow,
  VWGT_Plain,
  VWGT_BevelledGlossy
};
enum TVectorWheelPointerStyle : uint8_t {
  VWP_None,
  VWP_Dot,
  VWP_GlowDot,
  VWP_ShortLine,
  VWP_LongLine,
  VWP_LongestLine,
  VWP_BevelledLine,
  VWP_Hole,
  VWP_LongLineArtua
};

// The knob's designed look, as its published properties hold it (the constructor's values).
struct TVectorWheelLook {
  float StartAngle = 4.2635903f;  // (1.5 - 1/7) pi
  float EndAngle = 5.1611881f;    // (1.5 + 1/7) pi
  TVectorWheelPauseStepStyle PauseStepStyle = VWPS_Dot;
  TVectorWheelRailStyle RailStyle = VWR_Gauge;
  TVectorWheelCapStyle CapStyle = VWC_SoftBump;
  TVectorWheelGearStyle GearStyle = VWG_None;
  TVectorWheelGearTexture GearTexture = VWGT_Glossy;
  TVectorWheelPointerStyle PointerStyle = VWP_Dot;
  TColor FillColor = 0x30A8FF;
  TColor FillPressedColor = 0x30A8FF;
  TColor GearColor = static_cast<TColor>(0xFF4D483Fu);
  TColor CapColor = 0x4D483F;
  TColor CapPressedColor = clDefault;
  float GearSize = 0.9f;
  float CapSize = 1.0f;
  float GearShadowSize = 0.1f;
  float CapShadowSize = 0.2f;
  float DentSize = 0.1f;
  float PointerDentSize = 0;
  float DentGap = 0;
  uint8_t DentCount = 7;  // 1..28
};

// 2 pi - EndAngle + StartAngle: the angle the knob turns through.
double SweepOf(const TVectorWheelLook& look);
// The angle that a position 0..1 along the sweep is drawn at.
double AngleAtPosition(const TVectorWheelLook& look, double position);

// Where the lit arc starts and ends: from the start to the pointer, from the middle of the sweep
// (centered), from the pointer to the end (right), or, for an endless full turn, a fixed width around the
// pointer.
struct TFillArcMode {
  bool Endless = false;
  bool Centered = false;
  bool Right = false;
};
void FillArcAngles(const TVectorWheelLook& look, TFillArcMode mode, double position, double halfWidth, double& from,
                   double& to);

// The state of the knob one paint draws, beyond its look.
struct TVectorWheelFrame {
  int32_t Width = 0, Height = 0;
  // The line unit, the thin line unit and the stroke scale of the control's display metrics.
  float LU = 1, TU = 1, LS = 1;
  double ShownPosition = 0;
  float FXLevel = 0;
  bool Pressed = false;
  bool BypassPauses = false;
  bool ShowDisabled = false;
  TFillArcMode FillArc;
  int32_t Value = 0, Min = 0, Max = 0;
  double PositionScale = 0;
  std::span<const int32_t> Pauses;
  int32_t PauseMarkMode = 0;  // 0 none, 1 pauses bypassed (not drawn), 2 drawn
  std::span<const TRulerMark> RulerMarks;
  TVectorWheelOptions VectorOptions = 0;
  TColor RailColor = 0x4D483F;
  TColor RailRingColor = clDefault;
  TColor GearOutColor = 0;
  TColor GearOutHighlight = 0;
  // The fill colour about to be used, for the owner to change (OnAdjustParams).
  std::function<void(TColor& fill)> AdjustFill;
  // A faint wedge the owner asks for (OnGhostVectorCircle): its colour and angles, given the pointer's.
  std::function<void(TColor& color, float& startAngle, float& endAngle, float pointerAngle)> GhostCircle;
};

// The radii one paint arrived at: the disc the knob sits in, the gauge, gear and cap, the rim, the cap's
// shadow below the centre, the bevel and face of the cap, the pointer.
struct TVectorWheelGeometry {
  float R0 = 0, CX = 0, CY = 0;
  float Rg = 0;     // the gauge's radius
  float Rgear = 0;  // the gear's (without a gear, what the cap is sized from)
  float Rc = 0;     // the cap's, less the dent while highlighted
  float W7 = 0;     // the rim's and the bevel's width
  float RimInner = 0, RimOuter = 0;
  float ShadowDepth = 0;  // how far the cap's shadow reaches below the centre
  float Rb = 0;           // the face's radius; the bevel ring runs from Rb - 0.70710678 to Rb + W7
  float PointerInner = 0, PointerOuter = 0, PointerHalfWidth = 0;
};

// Draws a knob into a bitmap, in the order pause marks, rail, gear or rim, cap shadow, cap, pointer, with
// the bitmap's shapes and its renderer (in control coordinates: the bitmap's origin is the control's
// top-left). Measuring, it grows `outside` to every pixel the knob paints beyond the control. The paint
// keeps nothing: every value comes from the look and the frame.
class TVectorWheelPainter {
 public:
  TVectorWheelPainter(TDIB& dib, const TVectorWheelLook& look, const TVectorWheelFrame& frame);

  void Paint(Platform::TRect* outside);
  const TVectorWheelGeometry& Geometry() const { return FGeometry; }

 private:
  // The renderer's calls; nothing happens without a renderer (an empty bitmap, no DSP library).
  struct TAggCalls {
    TAggRenderer* R = nullptr;
    explicit operator bool() const { return R != nullptr; }
    const TAggRendererOperations& operator*() const { return *R->Operations; }
  };

  // A colour in the bitmap's order (red and blue exchanged), opaque or premultiplied by `alpha`: what the
  // shapes and the renderer take.
  static uint32_t DibColour(TColor color);
  static uint32_t DibColour(TColor color, uint8_t alpha);
  static TColor Opaque(TColor color) { return static_cast<TColor>(static_cast<uint32_t>(color) | 0xFF000000u); }
  static int32_t Round(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

  // The point at an angle and a radius from the centre; for the shapes shifted by -0.5 to pixel centres.
  double X(double angle, double r) const;
  double Y(double angle, double r) const;
  float ShapeX(double angle, double r) const { return static_cast<float>(X(angle, r)) - 0.5f; }
  float ShapeY(double angle, double r) const { return static_cast<float>(Y(angle, r)) - 0.5f; }
  float ShapeCX() const { return FGeometry.CX - 0.5f; }
  float ShapeCY() const { return FGeometry.CY - 0.5f; }
  bool ValueOnPause() const;
  // With measuring: the outside rectangle grown to contain the rectangle, or grown on every side.
  void Grow(const Platform::TRect& rect);
  void GrowAround(float halfSide);

  void PaintPauseMarks();
  void PaintRail();
  void PaintGauge();
  void PaintRuler();
  void PaintLineRail();
  void PaintTicks(float inner, float outer, bool solid);
  bool Lit(double angle) const;
  void PaintRim();
  void PaintGear();
  // The gear's outline of DentCount dents around (cx, cy).
  void GearPath(double cx, double cy, double r);
  void FillGearBody();
  void PaintCapShadow();
  void PaintCap();
  void PaintBevelled(float ring1, float ring2, float face1, float face2, bool artua);
  void PaintTurningShade(double radius, float k, bool radial);
  void PaintGradientCap();
  void PaintLayeredCap();
  // The cap's gradient in slot `flag`, built from the cap colour brightened from `from` to `to`: vertical,
  // turned upside down, radial from the upper left, or elliptic and centred.
  enum TCapGradient : uint8_t { cgLinear, cgLinearUp, cgRadial, cgRadialEx };
  void SetCapGradient(TCapGradient kind, float from, float to, int32_t flag);
  void CapDisc(double r, bool stroked);
  void PaintPointer();
  void PaintPointerLine(double inner, double outer);
  void PaintPointerDot(double inner, double outer, bool onGear, bool glow);
  void PaintPointerHole(double inner, double outer);
  void PaintPointerStroked(double inner, double outer, bool artua);

  // A wedge path from the centre out to radius r between two angles, drawn the given way round.
  void WedgePath(double from, double to, double r, bool largeArc, bool sweep);

  TDIB& FDIB;
  const TVectorWheelLook& FLook;
  const TVectorWheelFrame& FFrame;
  TAggCalls FAgg;
  Platform::TRect* FOutside = nullptr;
  TVectorWheelGeometry FGeometry;
  float FLU = 1, FTU = 1, FLS = 1, FStroke = 0.75f;  // FStroke: f, three quarters of the stroke scale
  double FPointerAngle = 0;
  double FFillFrom = 0, FFillTo = 0;
  TColor FFill = 0;      // F, the colour of the active state, opaque
  TColor FRail = 0;      // RC
  TColor FRailDark = 0;  // RD
  TColor FCap = 0;       // CC
  float FContrast = 0;   // the cap's k
};

// The colour the knob is about to fill with, for OnAdjustParams to change.
struct TParams_VectorWheel {
  TColor FillColor = 0;
};
static_assert(sizeof(TParams_VectorWheel) == 4);
using TOnAdjustParams_VectorWheel = TMethod<void(TObject* sender, TParams_VectorWheel& params)>;
// A faint wedge of the gauge: its colour and angles, given the pointer's angle a.
using TOnGhostVectorCircle = TMethod<void(TObject* sender, TColor& color, float& sa, float& ea, float& a)>;

// The rotary knob: the value as an angle between StartAngle and EndAngle, drawn as rail, gear, cap and
// pointer in the styles of its look (TVectorWheelPainter), with a circular hit test, click-to-set by angle
// and increment zones at its top and bottom.
class TVectorWheel : public TBaseVectorWheel {
 public:
  explicit TVectorWheel(TComponent* owner);

  // --- published
  float StartAngle() const { return FLook.StartAngle; }
  void SetStartAngle(float angle);
  float EndAngle() const { return FLook.EndAngle; }
  void SetEndAngle(float angle);
  TVectorWheelPauseStepStyle PauseStepStyle() const { return FLook.PauseStepStyle; }
  void SetPauseStepStyle(TVectorWheelPauseStepStyle style);
  TVectorWheelRailStyle RailStyle() const { return FLook.RailStyle; }
  void SetRailStyle(TVectorWheelRailStyle style);
  TVectorWheelCapStyle CapStyle() const { return FLook.CapStyle; }
  void SetCapStyle(TVectorWheelCapStyle style);
  TVectorWheelGearStyle GearStyle() const { return FLook.GearStyle; }
  void SetGearStyle(TVectorWheelGearStyle style);
  TVectorWheelGearTexture GearTexture() const { return FLook.GearTexture; }
  void SetGearTexture(TVectorWheelGearTexture texture);
  TVectorWheelPointerStyle PointerStyle() const { return FLook.PointerStyle; }
  void SetPointerStyle(TVectorWheelPointerStyle style);
  TColor FillColor() const { return FLook.FillColor; }
  void SetFillColor(TColor color);
  TColor FillPressedColor() const { return FLook.FillPressedColor; }
  void SetFillPressedColor(TColor color);
  // Stored opaque (alpha 0xFF in the top byte).
  TColor GearColor() const { return FLook.GearColor; }
  void SetGearColor(TColor color);
  TColor CapColor() const { return FLook.CapColor; }
  void SetCapColor(TColor color);
  TColor CapPressedColor() const { return FLook.CapPressedColor; }
  void SetCapPressedColor(TColor color);
  // The knob's own colour: the cap's; setting it colours rail, gear and cap alike. (The platform's colour
  // of the control, which follows the parent, is another matter.)
  TColor Color() const { return FLook.CapColor; }
  void SetColor(TColor color);
  float GearSize() const { return FLook.GearSize; }
  void SetGearSize(float size);
  float CapSize() const { return FLook.CapSize; }
  void SetCapSize(float size);
  float GearShadowSize() const { return FLook.GearShadowSize; }
  void SetGearShadowSize(float size);
  float CapShadowSize() const { return FLook.CapShadowSize; }
  void SetCapShadowSize(float size);
  float DentSize() const { return FLook.DentSize; }
  void SetDentSize(float size);
  float PointerDentSize() const { return FLook.PointerDentSize; }
  void SetPointerDentSize(float size);
  float DentGap() const { return FLook.DentGap; }
  void SetDentGap(float gap);
  uint8_t DentCount() const { return FLook.DentCount; }
  // Limited to 1..28.
  void SetDentCount(uint8_t count);
  TOnAdjustParams_VectorWheel OnAdjustParams;
  TOnGhostVectorCircle OnGhostVectorCircle;

  // --- state
  const TVectorWheelLook& Look() const { return FLook; }
  // The area the knob paints, in its own coordinates: its bounds, grown where it draws beyond them.
  const TRect& OutsideRect() const { return FOutsideRect; }
  bool Measuring() const { return FMeasuring; }
  TColor GearOutColor() const { return FGearOutColor; }
  TColor GearOutHighlight() const { return FGearOutHighlight; }
  // The state one paint draws.
  TVectorWheelFrame Frame();

  // StartAngle (1.5 - x) pi and EndAngle (1.5 + x) pi: x is half the gap at the bottom over pi.
  void SetSweep(double x);
  double Sweep() const { return SweepOf(FLook); }
  void FillArcAngles(double position, double halfWidth, double& from, double& to) const;
  // The circle that input meets: at the top of a tall control, in the middle of a wide one.
  void KnobCircle(double& cx, double& cy, double& r) const;
  // The angle of an offset in screen coordinates (y down), in (0, 2 pi].
  static double AngleAt(double dx, double dy);
  // GearOutColor, opaque, and its highlight: lightened by 7 / 16 of its luminance, its value raised by half.
  void SetGearOutColor(TColor color);

  int32_t PauseMarkMode() override;
  void SetPressed(bool pressed) override;
  int32_t HotSideAt(int32_t pos) override;
  int32_t ValueAtPoint(int32_t x, int32_t y, int32_t& newValue) override;
  void UpdateOutsideRect() override;
  void Randomize() override;
  void SetRailColor(TColor value) override;

  void Loaded() override;
  void ChangeScale(int32_t m, int32_t d) override;
  void Paint() override;
  TRect GetRect_Outside() const override { return FOutsideRect; }

 protected:
  void Resize() override;
  void CMParentColorChanged(TMessage& message) override;
  void CMHitTest(TMessage& message) override;

 private:
  // Stores a value of the look and repaints.
  template <class T>
  void SetLookValue(T TVectorWheelLook::*field, T value) {
    FLook.*field = value;
    Invalidate();
  }

  TVectorWheelLook FLook;
  TRect FOutsideRect;
  bool FMeasuring = false;
  TColor FGearOutColor = 0;
  TColor FGearOutHighlight = 0;
};

// The entries of TBaseVectorWheel and TVectorWheel in the registry of classes that form resources name.
void RegisterVectorWheelClasses();
