/*
 * Implements the rotary knob between its stored look and the painter: setters change FLook and
 * repaint, input is turned into angles and values, and Frame gathers the rest of the state that
 * TVectorWheelPainter draws from. The rim's colour is derived rather than set with the look, from
 * the rail's colour or, with vwAutoGearOutColor, from the gear or cap against what surrounds it.
 * UpdateOutsideRect runs the same Paint with FMeasuring set, and FOutsideRect then holds the area
 * the knob covers.
 */
#include "src/controls/VectorWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
// Half the gap at the bottom of the sweep, over pi.
constexpr double InitialSweep = 1.0 / 7;
constexpr uint8_t MostDents = 28;

TColor Opaque(TColor color) { return static_cast<TColor>(static_cast<uint32_t>(color) | 0xFF000000u); }

}  // namespace

TVectorWheel::TVectorWheel(TComponent* owner) : TBaseVectorWheel(owner) {
  SetQuickFlags(QuickFlags() | qfNoFlicker | qfDIBOnly);
  SetQuickFlags(QuickFlags() | qfTransparent);
  // Resolves to this class's override even in the constructor, and so also gives the rim and its
  // highlight their first colours unless vwAutoGearOutColor is set.
  SetRailColor(0x4D483F);
  SetRailRingColor(clDefault);
  SetSweep(InitialSweep);
  FOutsideRect = {0, 0, Width(), Height()};
}

// ---- the look ----

void TVectorWheel::SetStartAngle(float angle) { SetLookValue(&TVectorWheelLook::StartAngle, angle); }
void TVectorWheel::SetEndAngle(float angle) { SetLookValue(&TVectorWheelLook::EndAngle, angle); }
void TVectorWheel::SetPauseStepStyle(TVectorWheelPauseStepStyle style) {
  SetLookValue(&TVectorWheelLook::PauseStepStyle, style);
}
void TVectorWheel::SetRailStyle(TVectorWheelRailStyle style) { SetLookValue(&TVectorWheelLook::RailStyle, style); }
void TVectorWheel::SetCapStyle(TVectorWheelCapStyle style) { SetLookValue(&TVectorWheelLook::CapStyle, style); }
void TVectorWheel::SetGearStyle(TVectorWheelGearStyle style) { SetLookValue(&TVectorWheelLook::GearStyle, style); }
void TVectorWheel::SetGearTexture(TVectorWheelGearTexture texture) {
  SetLookValue(&TVectorWheelLook::GearTexture, texture);
}
void TVectorWheel::SetPointerStyle(TVectorWheelPointerStyle style) {
  SetLookValue(&TVectorWheelLook::PointerStyle, style);
}
void TVectorWheel::SetFillColor(TColor color) { SetLookValue(&TVectorWheelLook::FillColor, color); }
void TVectorWheel::SetFillPressedColor(TColor color) { SetLookValue(&TVectorWheelLook::FillPressedColor, color); }
void TVectorWheel::SetCapColor(TColor color) { SetLookValue(&TVectorWheelLook::CapColor, color); }
void TVectorWheel::SetCapPressedColor(TColor color) { SetLookValue(&TVectorWheelLook::CapPressedColor, color); }
void TVectorWheel::SetGearSize(float size) { SetLookValue(&TVectorWheelLook::GearSize, size); }
void TVectorWheel::SetCapSize(float size) { SetLookValue(&TVectorWheelLook::CapSize, size); }
void TVectorWheel::SetGearShadowSize(float size) { SetLookValue(&TVectorWheelLook::GearShadowSize, size); }
void TVectorWheel::SetCapShadowSize(float size) { SetLookValue(&TVectorWheelLook::CapShadowSize, size); }
void TVectorWheel::SetDentSize(float size) { SetLookValue(&TVectorWheelLook::DentSize, size); }
void TVectorWheel::SetPointerDentSize(float size) { SetLookValue(&TVectorWheelLook::PointerDentSize, size); }
void TVectorWheel::SetDentGap(float gap) { SetLookValue(&TVectorWheelLook::DentGap, gap); }
void TVectorWheel::SetDentCount(uint8_t count) {
  SetLookValue(&TVectorWheelLook::DentCount, std::clamp<uint8_t>(count, 1, MostDents));
}

void TVectorWheel::SetGearColor(TColor color) {
  FLook.GearColor = Opaque(color);
  // Only the highlight follows.
  SetGearOutColor(FGearOutColor);
  Invalidate();
}

// The rail goes first because it may set the rim's colour, from which SetGearColor then works out
// the highlight. The cap keeps the colour as given, while the gear stores it opaque.
void TVectorWheel::SetColor(TColor color) {
  SetRailColor(color);
  SetGearColor(color);
  FLook.CapColor = color;
  Invalidate();
}

void TVectorWheel::SetGearOutColor(TColor color) {
  FGearOutColor = Opaque(color);
  THSV hsv = RGBToHSV(AddToChannels(FGearOutColor, Lum(FGearOutColor, 112)));
  // The value is capped at 1: 0.5 becomes 0.75, but 0.8 would reach 1.2.
  hsv.V = std::min(hsv.V * 1.5f, 1.0f);
  FGearOutHighlight = Opaque(HSVToRGB(hsv));
}

void TVectorWheel::SetRailColor(TColor value) {
  TBaseVectorWheel::SetRailColor(value);
  // With vwAutoGearOutColor the rim is left to CMParentColorChanged, whose choice this would
  // overwrite.
  if (!(VectorOptions() & vwAutoGearOutColor)) SetGearOutColor(AddToChannels(value, Lum(value, -80)));
}

void TVectorWheel::CMParentColorChanged(TMessage& message) {
  TBaseVectorWheel::CMParentColorChanged(message);
  if (!(VectorOptions() & vwAutoGearOutColor)) return;
  // System colours are resolved to real channels before they are compared and darkened.
  const TColor back = ColorToRGB(ParentBackColor(this));
  // A gear decides the rim's colour if there is one, otherwise the cap does; with a gauge, the
  // rail's colour takes the place of the parent's as the background.
  if (FLook.GearStyle != VWG_None) {
    SetGearOutColor(DarkenBelow(FLook.GearColor, back, 100, 60));
  } else if (FLook.RailStyle == VWR_Gauge || FLook.RailStyle == VWR_FlatGauge) {
    SetGearOutColor(DarkenBelow(FLook.CapColor, RailColor(), 60, 90));
  } else {
    SetGearOutColor(DarkenBelow(FLook.CapColor, back, 60, 60));
  }
}

// Both angles lie evenly about 1.5 pi, straight down. With x = 1/7 they are about 4.26 and 5.16,
// which leaves a turn of 12/7 pi, some 309 degrees; x = 0 would be a full turn.
void TVectorWheel::SetSweep(double x) {
  FLook.StartAngle = static_cast<float>((1.5 - x) * Pi);
  FLook.EndAngle = static_cast<float>((1.5 + x) * Pi);
  Invalidate();
}

// The leading :: is needed because the member hides the free function of the same name. The three
// options have to stay in step with FillArc in Frame, or callers and the paint would disagree
// about the arc.
void TVectorWheel::FillArcAngles(double position, double halfWidth, double& from, double& to) const {
  ::FillArcAngles(FLook, {(Options() & wwEndless) != 0, (Options() & wwCentered) != 0, (Options() & wwRight) != 0},
                  position, halfWidth, from, to);
}

// ---- input ----

void TVectorWheel::KnobCircle(double& cx, double& cy, double& r) const {
  // Works in pixel indices, hence the - 1: a control 61 wide and 41 high gets the centre (30, 20)
  // and the radius 20.
  cx = (Width() - 1) * 0.5;
  r = std::min(cx, (Height() - 1) * 0.5);
  cy = r;
}

double TVectorWheel::AngleAt(double dx, double dy) {
  // Passing dx first measures from straight down, and 3 pi / 2 turns that into the knob's angles:
  // down gives 3 pi / 2, left pi and up pi / 2 after the wrap. Right gives 2 pi, not 0.
  const double angle = std::atan2(dx, dy) + 3 * Pi / 2;
  return angle > TwoPi ? angle - TwoPi : angle;
}

int32_t TVectorWheel::ValueAtPoint(int32_t x, int32_t y, int32_t& newValue) {
  if (Options() & wwNoRightClick) return 0;
  double cx, cy, r;
  KnobCircle(cx, cy, r);
  // Angles fall as the knob turns clockwise, so the way travelled is the start less the angle.
  // With the default look a click at the top gives 0.857 pi of 1.714 pi, the middle of the range.
  // In the gap at the bottom d exceeds the sweep, and the clamp yields Max.
  double d = StartAngle() - AngleAt(x - cx, y - cy);
  if (d < 0) d += TwoPi;
  const double f = std::clamp(d / Sweep(), 0.0, 1.0);
  newValue = static_cast<int32_t>(Min() + std::nearbyint(f * (static_cast<double>(Max()) - Min())));
  return 1;
}

void TVectorWheel::CMHitTest(TMessage& message) {
  if (!PreciseHitTest()) return TBaseVectorWheel::CMHitTest(message);
  const Platform::TPoint p = Platform::UnpackPoint(message.LParam);
  double cx, cy, r;
  KnobCircle(cx, cy, r);
  // Taking the hot sides off the offset stretches the circle by them: with r = 20 and HotSideX 5,
  // a point 24 to the right of the centre counts as 19 and hits.
  const double dx = std::max(0.0, std::fabs(p.X - cx) - HotSideX());
  const double dy = std::max(0.0, std::fabs(p.Y - cy) - HotSideY());
  message.Result = r + 1.0 >= std::sqrt(dx * dx + dy * dy) ? 1 : 0;
}

// Positive near the top, negative near the bottom and 0 between, growing towards the edge. For a
// size of 60 without HotSideY, a is 20 and b is 7: pos 2 gives 5 and pos 57 gives -5. At pos 10
// the result is 0, or 1 while dragging, so a drag keeps stepping throughout the outer third.
int32_t TVectorWheel::HotSideAt(int32_t pos) {
  if (!(Options() & wwIncMode)) return 0;
  const int32_t size = std::min(Width(), Height());
  const int32_t top = -HotSideY();
  const int32_t bottom = size + HotSideY();
  const int32_t height = bottom - top;
  const int32_t a = std::max(height / 3, 4);
  const int32_t b = std::max(height / 8, 4);
  const bool dragging = DragState() != 0;
  if (top + a - pos > 0) return std::max(top + b - pos, dragging ? 1 : 0);
  if (bottom - a - pos - 1 < 0) return std::min(bottom - b - pos - 1, dragging ? -1 : 0);
  return 0;
}

int32_t TVectorWheel::PauseMarkMode() {
  if (Pauses().empty() || FLook.PauseStepStyle == VWPS_InRuler || FLook.PauseStepStyle == VWPS_None) return 0;
  return BypassPauses() ? 1 : 2;
}

void TVectorWheel::SetPressed(bool pressed) {
  // Compared before the base call, while Pressed() still tells the old state.
  if (pressed != Pressed()) Invalidate();
  TBaseVectorWheel::SetPressed(pressed);
}

// ---- life ----

void TVectorWheel::Loaded() {
  TBaseVectorWheel::Loaded();
  SetRulerSteps(0, RulerBigSteps());
  // Measured only now, when the properties read from the form are in place.
  UpdateOutsideRect();
}

// An odd width keeps the centre on a pixel's middle, an even one between two pixels: scaling keeps which.
void TVectorWheel::ChangeScale(int32_t m, int32_t d) {
  const int32_t parity = Width() & 1;
  TBaseVectorWheel::ChangeScale(m, d);
  if ((Width() & 1) == parity) return;
  // Adds a pixel where the parity differs: a width of 41 that scales to 62 becomes 63. The height
  // is matched to the width's old parity, not to its own.
  const auto matched = [parity](int32_t side) { return (side & 1) == parity ? side : side + 1; };
  SetBounds(Left(), Top(), matched(Width()), matched(Height()));
}

void TVectorWheel::Resize() {
  if (VectorOptions() & vwRaiseCap) {
    // At least 1, as c is the divisor below. With a width of 60 and a CapSize of 0.8, c is 48 and
    // DentSize -0.25, and 48 less that dent is the full 60. This replaces any DentSize set
    // earlier.
    const int32_t c = std::max(1, static_cast<int32_t>(std::nearbyint(static_cast<float>(Width()) * FLook.CapSize)));
    FLook.DentSize = static_cast<float>(c - Width()) / static_cast<float>(c);
  }
  TBaseVectorWheel::Resize();
}

void TVectorWheel::Randomize() {
  // One sequence for the process, from a fixed start: a run's looks can be had again.
  static std::mt19937 random(0x5EED);
  // Gives 0 to count - 1, so the calls below pass the last enumerator plus one; a style appended
  // to an enum needs its call here changed.
  const auto pick = [](uint32_t count) { return static_cast<int32_t>(random() % count); };
  const auto between = [](float low, float high) {
    // 1001 steps make both ends reachable.
    return low + (high - low) * static_cast<float>(random() % 1001) / 1000.0f;
  };
  FLook.RailStyle = static_cast<TVectorWheelRailStyle>(pick(VWR_RulerInArtua + 1));
  FLook.CapStyle = static_cast<TVectorWheelCapStyle>(pick(VWC_Flat + 1));
  FLook.GearStyle = static_cast<TVectorWheelGearStyle>(pick(VWG_Dented + 1));
  FLook.GearTexture = static_cast<TVectorWheelGearTexture>(pick(VWGT_BevelledGlossy + 1));
  FLook.PointerStyle = static_cast<TVectorWheelPointerStyle>(pick(VWP_LongLineArtua + 1));
  FLook.GearSize = between(0.7f, 0.95f);
  FLook.CapSize = between(0.6f, 1.0f);
  FLook.DentSize = between(0.05f, 0.2f);
  FLook.DentCount = static_cast<uint8_t>(5 + pick(20));
  FLook.FillColor = HSVToRGB({between(0, 1), between(0.4f, 1), between(0.7f, 1)});
  FLook.FillPressedColor = FLook.FillColor;
  UpdateOutsideRect();
  // Still needed after the measuring, which returns without a repaint when the area has not
  // changed.
  Invalidate();
}

// ---- painting ----

TVectorWheelFrame TVectorWheel::Frame() {
  const TDispMetrics& metrics = Metrics();
  TVectorWheelFrame frame;
  frame.Width = Width();
  frame.Height = Height();
  frame.LU = metrics.LU();
  frame.TU = metrics.TU();
  frame.LS = metrics.StrokeScale();
  frame.ShownPosition = ShownPosition();
  frame.FXLevel = FXLevel();
  frame.Pressed = Pressed();
  frame.BypassPauses = BypassPauses();
  frame.ShowDisabled = (Options() & wwShowDisabled) != 0;
  frame.FillArc = {(Options() & wwEndless) != 0, (Options() & wwCentered) != 0, (Options() & wwRight) != 0};
  frame.Value = Value();
  frame.Min = Min();
  frame.Max = Max();
  frame.PositionScale = PositionScale();
  frame.Pauses = Pauses();
  frame.PauseMarkMode = PauseMarkMode();
  frame.RulerMarks = RulerMarks();
  frame.VectorOptions = VectorOptions();
  frame.RailColor = RailColor();
  frame.RailRingColor = RailRingColor();
  frame.GearOutColor = FGearOutColor;
  frame.GearOutHighlight = FGearOutHighlight;
  // Set only when a handler is assigned, so an empty function means there is nothing to ask.
  if (OnAdjustParams) {
    frame.AdjustFill = [this](TColor& fill) {
      TParams_VectorWheel params{fill};
      OnAdjustParams(this, params);
      fill = params.FillColor;
    };
  }
  if (OnGhostVectorCircle) {
    frame.GhostCircle = [this](TColor& color, float& sa, float& ea, float a) {
      // The pointer's angle arrives as a copy, so a handler can change the colour, sa and ea, but
      // a change to a goes no further.
      OnGhostVectorCircle(this, color, sa, ea, a);
    };
  }
  return frame;
}

void TVectorWheel::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  if (!dib) return;
  const TVectorWheelFrame frame = Frame();
  // The rectangle is handed over only while measuring, so an ordinary paint leaves it alone. The
  // painter holds references to FLook and frame, which must outlive it.
  TVectorWheelPainter(*dib, FLook, frame).Paint(FMeasuring ? &FOutsideRect : nullptr);
}

void TVectorWheel::UpdateOutsideRect() {
  const TRect old = FOutsideRect;
  // Measuring only grows the rectangle, so it has to start from the bare bounds or it could never
  // shrink.
  FOutsideRect = {0, 0, Width(), Height()};
  TQuickControlCanvasEx& canvas = *QuickCanvas();
  TDIB* painting = canvas.DIB();
  // Nothing is drawn: the pass only measures.
  TDIB* empty = GetScratchDIB(0, 0, false);
  empty->SetClipRect({}, cfSetAggClipBox);
  FMeasuring = true;
  canvas.SetDIB(empty);
  Paint();
  // The canvas gets its own bitmap back before the scratch one is released, so it never points at
  // a released one.
  canvas.SetDIB(painting);
  FMeasuring = false;
  ReleaseScratchDIB(empty);
  if (FOutsideRect == old) return;
  // Both areas are painted again: what the old one covered and what the new one does.
  const TRect now = FOutsideRect;
  // The old area is put back just for the first Invalidate; the new one has to be in place again
  // before the second.
  FOutsideRect = old;
  Invalidate();
  FOutsideRect = now;
  if (Parent()) InvalidatePaintList(Parent());
  Invalidate();
}
