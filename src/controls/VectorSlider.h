#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Method.h"
#include "src/controls/BaseVectorWheel.h"
#include "src/graphics/AggCalls.h"
#include "src/graphics/DIBmp.h"

class TDispMetrics;

// The linear sibling of the vector knob: the value as a place along a rail, vertical or horizontal, with a
// value fill, pause marks, a ruler, a handle and a pointer on it, all vector-drawn.
//
// Working space. The slider is laid out as if vertical: x runs across the rail, y along it, and position 0
// (Min) is at the bottom. The working rectangle is (0, 0, Width, Height) for a vertical slider and
// (0, 0, Height, Width) for a horizontal one, whose working point (x, y) is the control point (Width - y, x):
// position 0 at the left, growing to the right.

enum TVectorSliderPauseStepStyle : uint8_t { VSPS_InRuler, VSPS_None, VSPS_Dot, VSPS_Bar, VSPS_Ruler, VSPS_HorseShoe };
enum TVectorSliderRulerStyle : uint8_t {
  VSRU_None,
  VSRU_Transparent,
  VSRU_RulerIn,
  VSRU_RulerOut,
  VSRU_InterFillIn,
  VSRU_InterFill
};
enum TVectorSliderRailStyle : uint8_t {
  VSR_None,
  VSR_Line,
  VSR_Gauge,
  VSR_AltGauge,
  VSR_Carved,
  VSR_GaugeDarkCenter,
  VSR_GaugeDarkCenterAlt
};
enum TVectorSliderHandleStyle : uint8_t {
  VSH_None,
  VSH_Classic,
  VSH_ClassicAlt,
  VSH_ClassicChromed,
  VSH_Mixer,
  VSH_Flat,
  VSH_SoftBumpKnob,
  VSH_ChromeKnob,
  VSH_ChromeKnob2,
  VSH_SimpleEqKnob,
  VSH_PointUp
};
enum TVectorSliderPointerStyle : uint8_t {
  VSP_None,
  VSP_CarvedLine,
  VSP_FullCarvedLine,
  VSP_CarvedLine2,
  VSP_Band,
  VSP_FullBand,
  VSP_Opening,
  VSP_Opening2,
  VSP_SideDots,
  VSP_Grid,
  VSP_Holes,
  VSP_ColorLine,
  VSP_ColorDots
};
// The platform's orientation of a track bar; the wheel keeps it as its Orientation byte.
enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };

// What the paint is about to use, for OnAdjustParams to change: the fill colour, the fill's two ends along
// the working y axis, and the extent of the handle's shadow.
struct TParams_VectorSlider {
  TColor FillColor = 0;
  float FillStart = 0;
  float FillEnd = 0;
  float ShadowExtent = 0;
};
static_assert(sizeof(TParams_VectorSlider) == 16);
using TOnAdjustParams_VectorSlider = TMethod<void(TObject* sender, TParams_VectorSlider& params)>;
// The fill of a line rail: its colours and its box in working space, whose top and bottom the handler may
// move (an empty box draws no fill).
using TOnAdjustFilling = TMethod<void(TObject* sender, TColor& color, TColor& pressedColor, Platform::TRect& r)>;

// The slider's designed look, as its published properties hold it (the constructor's values).
struct TVectorSliderLook {
  TColor FillColor = -1;
  TColor FillPressedColor = -1;
  TColor HandleColor = 9932427;
  TColor HandlePressedColor = clNone;  // none: the handle keeps its colour at full highlight
  int32_t RailSize = 2;
  int32_t RailPressedSize = 2;
  float RailOutline = 1.0f;  // in line units
  int32_t HandleSize = 30;
  float HandleSizeAspect = 0.6f;
  float HandlePinch = 0;
  float HandleMiddle = 0.7f;
  float HandleBorder = 0;
  float HandleCornerSize = 0;
  float HandleCornerAspect = 1.0f;
  float RulerPan = 0;  // -1..1
  float ShadowSize = 0.2f;
  float RulerGap = 2.0f;  // in line units; not published
  TVectorSliderPauseStepStyle PauseStepStyle = VSPS_Dot;
  TVectorSliderRulerStyle RulerStyle = VSRU_RulerOut;
  TVectorSliderRailStyle RailStyle = VSR_Line;
  TVectorSliderHandleStyle HandleStyle = VSH_Classic;
  TVectorSliderPointerStyle PointerStyle = VSP_CarvedLine;
};

// The handle styles whose width is their length: the knobs, the arrow and none.
bool IsRoundHandle(TVectorSliderHandleStyle style);

class TVectorSlider : public TBaseVectorWheel {
 public:
  // The indices of the colour setter.
  enum TColorIndex { ciFill, ciFillPressed, ciHandle, ciHandlePressed };

  explicit TVectorSlider(TComponent* owner);

  // --- published
  bool Horizontal() const { return Orientation() == trHorizontal; }
  TColor FillColor() const { return FLook.FillColor; }
  TColor FillPressedColor() const { return FLook.FillPressedColor; }
  TColor HandleColor() const { return FLook.HandleColor; }
  TColor HandlePressedColor() const { return FLook.HandlePressedColor; }
  // Stores one of the four colours and repaints.
  void SetColor(TColorIndex index, TColor color);
  void SetFillColor(TColor color) { SetColor(ciFill, color); }
  void SetFillPressedColor(TColor color) { SetColor(ciFillPressed, color); }
  void SetHandleColor(TColor color) { SetColor(ciHandle, color); }
  void SetHandlePressedColor(TColor color) { SetColor(ciHandlePressed, color); }
  int32_t RailSize() const { return FLook.RailSize; }
  void SetRailSize(int32_t size) { FLook.RailSize = size; }
  int32_t RailPressedSize() const { return FLook.RailPressedSize; }
  void SetRailPressedSize(int32_t size) { FLook.RailPressedSize = size; }
  float RailOutline() const { return FLook.RailOutline; }
  void SetRailOutline(float width) { FLook.RailOutline = width; }
  int32_t HandleSize() const { return FLook.HandleSize; }
  // The handle's parity follows the thin line's width: a whole pixel line then sits in its middle.
  void SetHandleSize(int32_t size);
  float HandleSizeAspect() const { return FLook.HandleSizeAspect; }
  void SetHandleSizeAspect(float aspect) { FLook.HandleSizeAspect = aspect; }
  float HandlePinch() const { return FLook.HandlePinch; }
  void SetHandlePinch(float pinch) { FLook.HandlePinch = pinch; }
  float HandleMiddle() const { return FLook.HandleMiddle; }
  void SetHandleMiddle(float middle) { FLook.HandleMiddle = middle; }
  float HandleBorder() const { return FLook.HandleBorder; }
  void SetHandleBorder(float border) { FLook.HandleBorder = border; }
  float HandleCornerSize() const { return FLook.HandleCornerSize; }
  void SetHandleCornerSize(float size) { FLook.HandleCornerSize = size; }
  float HandleCornerAspect() const { return FLook.HandleCornerAspect; }
  void SetHandleCornerAspect(float aspect) { FLook.HandleCornerAspect = aspect; }
  float RulerPan() const { return FLook.RulerPan; }
  void SetRulerPan(float pan) { FLook.RulerPan = pan; }
  float ShadowSize() const { return FLook.ShadowSize; }
  void SetShadowSize(float size) { FLook.ShadowSize = size; }
  float RulerGap() const { return FLook.RulerGap; }
  void SetRulerGap(float gap) { FLook.RulerGap = gap; }
  TVectorSliderPauseStepStyle PauseStepStyle() const { return FLook.PauseStepStyle; }
  void SetPauseStepStyle(TVectorSliderPauseStepStyle style) { FLook.PauseStepStyle = style; }
  TVectorSliderRulerStyle RulerStyle() const { return FLook.RulerStyle; }
  void SetRulerStyle(TVectorSliderRulerStyle style) { FLook.RulerStyle = style; }
  TVectorSliderRailStyle RailStyle() const { return FLook.RailStyle; }
  void SetRailStyle(TVectorSliderRailStyle style) { FLook.RailStyle = style; }
  TVectorSliderHandleStyle HandleStyle() const { return FLook.HandleStyle; }
  void SetHandleStyle(TVectorSliderHandleStyle style);
  TVectorSliderPointerStyle PointerStyle() const { return FLook.PointerStyle; }
  void SetPointerStyle(TVectorSliderPointerStyle style);
  TOnAdjustParams_VectorSlider OnAdjustParams;
  TOnAdjustFilling OnAdjustFilling;

  const TVectorSliderLook& Look() const { return FLook; }

  // --- geometry, from UpdateGeometry
  // The handle's extent along the axis from its position, half its width across it, its shadow's length.
  float HandleTop() const { return FHandleTop; }
  float HandleBottom() const { return FHandleBottom; }
  float HandleHalfWidth() const { return FHandleHalfWidth; }
  float ShadowExtent() const { return FShadowExtent; }
  // The rail's box in working space.
  float RailLeft() const { return FRailLeft; }
  float RailRight() const { return FRailRight; }
  float RailTop() const { return FRailTop; }
  float RailBottom() const { return FRailBottom; }
  // The band across the axis that the ruler may use.
  float RulerFrom() const { return FRulerFrom; }
  float RulerTo() const { return FRulerTo; }
  // The working y of position 0, and the signed length to position 1 (negative: position 1 is above).
  float TrackStart() const { return FTrackStart; }
  float TrackLength() const { return FTrackLength; }
  // What the slider paints, in control coordinates: its bounds, grown by the shadow and the pause marks.
  const TRect& OutsideRect() const { return FOutsideRect; }

  // Lays the handle, the rail, the ruler's band and the track out for the size, styles and metrics.
  void UpdateGeometry();
  // The handle at a position 0..1, in working space; its place a whole pixel when snapped.
  TRectF HandleRectF(double position, bool snap) const;
  // The handle at the shown position with its shadow, in control coordinates, rounded outwards.
  TRect HandleRect() const;
  // The fill's two ends along the working y axis for a position: from the value to position 0, from the
  // middle (wwCentered) or from position 1 (wwRight); the lower end one pixel further.
  void FillRange(double position, float& from, float& to) const;
  // Sizes the slider along its axis so that ruler intervals of `step` are `pixels` long (0 or less: as they
  // are now, rounded), moving it by `align` of the change.
  void AutoSizeToRuler(double step, int32_t& pixels, double align);

  // --- overrides
  void Loaded() override;
  void Paint() override;
  TRect GetRect_Outside() const override { return FOutsideRect; }
  void SetShownPosition(double position) override;
  void ShownPositionChanged() override;
  int32_t PauseMarkMode() override;
  void SetPressed(bool pressed) override;
  void RepeatStep(int32_t& interval) override;
  int32_t HotSideAt(int32_t pos) override;
  int32_t ValueAtPoint(int32_t x, int32_t y, int32_t& newValue) override;
  void SetValueEx(int32_t value, bool notify) override;
  void RulerChanged() override;
  void Randomize() override;
  void UpdateOutsideRect() override;
  void ChangeScale(int32_t m, int32_t d) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

 protected:
  void WMWindowPosChanged(TMessage& message) override;

 private:
  // The values one paint forms at its start and its layers share (working space unless said).
  struct TPaint {
    TDIB& DIB;
    TAggCalls Agg;
    const TDispMetrics& Metrics;
    float LU, TU;
    float K = 0;           // half a pixel along the axis when the thin line is even
    TRectF H{};            // the handle, unrounded, in control coordinates
    int32_t MarkMode = 0;  // PauseMarkMode
    TRectF RB{};           // the rail box, widened by the highlight
    float BandFrom = 0;    // the ruler's band across the axis
    float BandTo = 0;
    TColor F = 0;  // the fill colour, opaque
    float From = 0, To = 0;
    float ShadowExtent = 0;
    float C = 0;  // the rail's centre line
    TColor RC = 0, RD = 0;
    // The line rail's fill as drawn, for the reflections of the fader caps.
    bool LineFillDrawn = false;
    TRectF FB{};
    float Q = 0;
  };
  // The handle's values shared by its three families.
  struct THandle {
    TRectF H;   // changed by the families as they go
    TRectF H0;  // unchanged, for the pointers
    TColor HC = 0;
    float HL = 0;  // the handle colour's luminance, scaled
    float Y0 = 0;  // the pointer's main line
  };
  // What a classic handle's pointer is placed by: the pinch, the middle band's ends, the band's sides, the
  // body, and the handle's length and middle before the highlight moved them.
  struct TClassicShape {
    float Z, Y0, Y1, XL, XR;
    TRectF Body;
    float Height, Middle;
  };
  // A fader cap's face (x0..x1, y0..y1), its pinch and the bulge of a mixer's side faces.
  struct TFaderShape {
    float X0, X1, Y0, Y1, Pinch, Bulge;
  };

  // The renderer's blend modes the paint uses, and the black of every handle's shadow.
  static constexpr int32_t NormalBlend = 28;
  static constexpr int32_t ScreenBlend = 15;
  static constexpr int32_t OverlayBlend = 16;
  static constexpr int32_t HardLightBlend = 21;
  static constexpr uint32_t ShadowColour = 0x48000000;
  // A quarter turn in single precision: the horizontal slider's transform, the second chrome's shine.
  static constexpr float QuarterTurn = 1.5707963705062866f;

  // Round half to even, into the 32-bit range.
  static int32_t Round(double value);
  static TRectF Grown(const TRectF& r, float by) { return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }
  // A colour in the bitmap's order (red and blue exchanged), premultiplied by `alpha`: what the shapes
  // and the renderer take.
  static uint32_t DibColour(TColor color, uint8_t alpha = 0xFF);
  static TColor Opaque(TColor color) { return static_cast<TColor>(static_cast<uint32_t>(color) | 0xFF000000u); }
  // The working rectangle's right (across) and bottom (along) edges.
  int32_t CrossSize() const { return Horizontal() ? Height() : Width(); }
  int32_t MainSize() const { return Horizontal() ? Width() : Height(); }
  // A working rectangle in control coordinates.
  TRectF ToControl(const TRectF& r) const;
  bool ValueOnPause() const;
  // The position 0..1 at a working y, limited to the track (0 on a track without length).
  double PositionAt(double y) const;
  // The handle-only repaint of SetShownPosition is under way.
  bool FMovingHandle = false;

  // --- the paint's layers
  void PaintRail(TPaint& p);
  void PaintLineRail(TPaint& p, float q);
  void PaintGaugeRail(TPaint& p);
  void PaintCarvedRail(TPaint& p);
  // A bar whose two ends bulge outwards by about q / 2, filled with the current fill.
  static void BulgedBar(const TPaint& p, const TRectF& b, float q);
  void PaintPauseMarks(const TPaint& p);
  void PaintRuler(const TPaint& p);
  void PaintHandle(const TPaint& p);
  void PaintClassicHandle(const TPaint& p, THandle& h);
  static void CapPath(const TPaint& p, const TRectF& o, bool upper, float inner, float c1, float c2, float u, float sc);
  void PaintClassicPointer(const TPaint& p, const THandle& h, const TClassicShape& shape);
  void PaintGrid(const TPaint& p, const THandle& h, const TClassicShape& shape);
  void PaintKnobHandle(const TPaint& p, THandle& h);
  void PaintKnobPointer(const TPaint& p, const THandle& h, float cx, float cy, float r);
  void PaintFaderHandle(const TPaint& p, THandle& h);
  void PaintFaderPointer(const TPaint& p, const THandle& h, const TFaderShape& shape);
  // The pointers' grooves across the handle at y, from left to right.
  static void CarvedLine(const TPaint& p, const THandle& h, float y, float left, float right, uint32_t lower);
  static void OverlaidLine(const TPaint& p, const THandle& h, float y, float left, float right, float from, float to);
  static void ColourGroove(const TPaint& p, const THandle& h, float y, float left, float right);
  // A linear gradient along the axis with the colour brightened from `from` to `to` as the fill.
  static void AngleGradient(const TPaint& p, double x1, double y1, double x2, double y2, TColor colour, float from,
                            float to, float shape);
  // A linear gradient along the axis between two colours as the fill.
  static void Gradient(const TPaint& p, double x1, double y1, double x2, double y2, uint32_t colour1, uint32_t colour2,
                       float shape);
  // A rectangle whose corners are quadratic curves cx wide and cy high, filled.
  static void QuadRoundRect(const TPaint& p, double l, double t, double r, double b, double cx, double cy);

  TVectorSliderLook FLook;
  float FHandleTop = 0, FHandleBottom = 0, FHandleHalfWidth = 0, FShadowExtent = 0;
  float FRailLeft = 0, FRailRight = 0, FRailTop = 0, FRailBottom = 0;
  float FRulerFrom = 0, FRulerTo = 0;
  float FTrackStart = 0, FTrackLength = 0;
  TRect FOutsideRect;
  // The value under the mouse while a repeat runs: the repeat does not carry the value past it.
  int32_t FRepeatStop = NoStartValue;
  bool FRepeating = false;
};

// The slider's entry in the registry of classes that form resources name (after the knob's, whose base it
// shares).
void RegisterVectorSliderClass();
