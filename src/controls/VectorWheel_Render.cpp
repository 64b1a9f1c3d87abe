/*
 * Paints a knob from the outside in: pause marks, rail, rim or gear, cap shadow, cap, pointer.
 * Paint resets the shared geometry, works out the pointer angle, the fill arc and the colours, and
 * then runs the layers in a fixed order. Each layer draws over the earlier ones and leaves radii
 * in the geometry for the later ones, so the order matters for the arithmetic as well as for the
 * picture. Shapes go either straight to the bitmap or through FAgg, which may be absent; where
 * this code finds it absent, it skips the vector shapes and still computes the geometry.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"

// The paint of a knob: the order of its layers, the pause marks, and the editor's paths (the gauge rail,
// the rim without a gear, the cap's shadow, the bevelled cap and the line pointers). The other styles are
// in the pieces beside this one.

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
// What the painters add before rounding a measured extent up: just under a half.
constexpr float JustUnderHalf = 0.4999999702f;
// The fill arc's half-width around the pointer on an endless full turn (3 pi / 40).
constexpr double FillHalfWidth = 0.23561946;
// Black at alpha 0x48. With all three channels at zero, the premultiplied form is the same.
constexpr uint32_t ShadowColour = 0x48000000;
// Both ends of a line pointer pulled in by its radius; only the outer one.
constexpr uint32_t BothEndsPulledIn = 0xFF00FF00;
constexpr uint32_t OuterEndPulledIn = 0xFF000000;
constexpr float DisabledPointerOpacity = 0.33333334f;
constexpr uint8_t DisabledFillAlpha = 0x60;

}  // namespace

double SweepOf(const TVectorWheelLook& look) {
  return TwoPi - static_cast<double>(look.EndAngle) + static_cast<double>(look.StartAngle);
}

double AngleAtPosition(const TVectorWheelLook& look, double position) {
  return static_cast<double>(look.StartAngle) - position * SweepOf(look);
}

// The modes are tested in order of precedence: Endless, then Centered, then Right. Endless counts
// only on a full turn; with a gap it falls through to the others. The results keep their
// direction: from is above to for a clockwise arc, but below it around an endless pointer, or when
// a centred fill lies before the middle. PaintGauge derives its arc flags from that sign, so the
// two must not be sorted.
void FillArcAngles(const TVectorWheelLook& look, TFillArcMode mode, double position, double halfWidth, double& from,
                   double& to) {
  const double a = AngleAtPosition(look, position);
  if (mode.Endless && look.StartAngle == look.EndAngle) {
    from = a - halfWidth;
    to = a + halfWidth;
  } else if (mode.Centered) {
    from = look.StartAngle - SweepOf(look) * 0.5;
    to = a;
  } else if (mode.Right) {
    from = a;
    to = look.EndAngle - TwoPi;
  } else {
    from = look.StartAngle;
    to = a;
  }
}

TVectorWheelPainter::TVectorWheelPainter(TDIB& dib, const TVectorWheelLook& look, const TVectorWheelFrame& frame)
    : FDIB(dib), FLook(look), FFrame(frame), FAgg{dib.Agg()} {}

uint32_t TVectorWheelPainter::DibColour(TColor color) { return DibColour(color, 0xFF); }

// Turns a TColor, with red in the low byte, into premultiplied ARGB, with red in bits 16 to 23.
// Pure red at alpha 0x60 becomes 0x60600000, and at alpha 0xFF the channels are unchanged. The top
// byte of the TColor is ignored.
uint32_t TVectorWheelPainter::DibColour(TColor color, uint8_t alpha) {
  const auto c = static_cast<uint32_t>(color);
  const auto premultiply = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
  return uint32_t{alpha} << 24 | premultiply(c & 0xFF) << 16 | premultiply((c >> 8) & 0xFF) << 8 |
         premultiply((c >> 16) & 0xFF);
}

double TVectorWheelPainter::X(double angle, double r) const { return FGeometry.CX + r * std::cos(angle); }
// Subtracts because bitmap rows grow downwards, so that an angle of pi / 2 points up.
double TVectorWheelPainter::Y(double angle, double r) const { return FGeometry.CY - r * std::sin(angle); }

bool TVectorWheelPainter::ValueOnPause() const {
  return std::find(FFrame.Pauses.begin(), FFrame.Pauses.end(), FFrame.Value) != FFrame.Pauses.end();
}

// Only ever widens the caller's rectangle, which must therefore hold a meaningful extent before
// Paint is called. Without a rectangle nothing is recorded.
void TVectorWheelPainter::Grow(const Platform::TRect& rect) {
  if (!FOutside) return;
  FOutside->Left = std::min(FOutside->Left, rect.Left);
  FOutside->Top = std::min(FOutside->Top, rect.Top);
  FOutside->Right = std::max(FOutside->Right, rect.Right);
  FOutside->Bottom = std::max(FOutside->Bottom, rect.Bottom);
}

void TVectorWheelPainter::GrowAround(float halfSide) {
  const TVectorWheelGeometry& g = FGeometry;
  Grow({Round(g.CX - halfSide), Round(g.CY - halfSide), Round(g.CX + halfSide), Round(g.CY + halfSide)});
}

void TVectorWheelPainter::Paint(Platform::TRect* outside) {
  FOutside = outside;
  TVectorWheelGeometry& g = FGeometry;
  // Clears the radii of the previous paint, because some are set only by certain styles;
  // ShadowDepth, for one, stays zero when no shadow is cast.
  g = {};
  g.R0 = static_cast<float>(std::min(FFrame.Width, FFrame.Height)) * 0.5f;
  g.CX = static_cast<float>(FFrame.Width) * 0.5f;
  // The knob is centred across the width but sits at the top: 40 by 60 gives a radius of 20 and a
  // centre of (20, 20), while 60 by 40 gives (30, 20).
  g.CY = g.R0;
  FLU = FFrame.LU;
  FTU = FFrame.TU;
  FLS = FFrame.LS;
  FStroke = FLS * 0.75f;

  FPointerAngle = AngleAtPosition(FLook, FFrame.ShownPosition);
  FillArcAngles(FLook, FFrame.FillArc, FFrame.ShownPosition, FillHalfWidth, FFillFrom, FFillTo);
  TColor fill = FLook.FillColor;
  // The highlight moves the fill towards its pressed colour, except while the value rests on a
  // pause, unless BypassPauses is set. The level becomes a weight out of 256, so 0.5 passes 128.
  if (FFrame.FXLevel > 0 && (!ValueOnPause() || FFrame.BypassPauses)) {
    fill = MixColors(FLook.FillPressedColor, FLook.FillColor, Round(FFrame.FXLevel * 256.0f));
  }
  FFill = Opaque(fill);
  // The hook runs before the first layer because the marks, the gauge wedge and the pointer all
  // read FFill later.
  if (FFrame.AdjustFill) FFrame.AdjustFill(FFill);
  FRail = Opaque(FFrame.RailColor);
  FRailDark = AddToChannels(FRail, Lum(FRail, -80));

  if (FAgg) {
    // Control coordinates, clipped as the bitmap is, composed normally.
    FDIB.ResetAggTransform();
    FDIB.SetClipRect(FDIB.ClipRect(), cfSetAggClipBox);
    (*FAgg).SetBlendMode(FAgg.R, 28);
  }
  // PaintRim needs Rgear from the rail, PaintCapShadow needs Rc from the rim and sets FCap for the
  // cap, and the pointer starts from the PointerInner and PointerOuter that the rim and cap steps
  // leave.
  PaintPauseMarks();
  PaintRail();
  PaintRim();
  PaintCapShadow();
  PaintCap();
  PaintPointer();
}

void TVectorWheelPainter::PaintPauseMarks() {
  // Mode 0 or below does nothing, any positive mode reserves the margin in the caller's rectangle,
  // and only mode 2 goes on to draw.
  if (FFrame.PauseMarkMode <= 0) return;
  const TVectorWheelGeometry& g = FGeometry;
  const float r1 = g.R0 + 2 * FLU;
  const float f = FStroke;
  float m = 0;
  switch (FLook.PauseStepStyle) {
    case VWPS_Arc:
      m = 2 * f;
      break;
    case VWPS_Arrow:
      m = g.R0 * 0.1f;
      break;
    case VWPS_Ruler:
      m = f + 0.5f + 2 * FLU;
      break;
    default:
      // On a small knob the stroke decides, on a large one the cap of 5 * FLU. With f = 1.5 and
      // FLU = 1, a radius of 20 gives 3 because 3 exceeds 2, and a radius of 100 gives min(5, 10)
      // = 5.
      m = 2 * f > g.R0 * 0.1f ? 2 * f : std::min(5 * FLU, g.R0 * 0.1f);
      break;
  }
  if (FOutside) {
    // The marks lie outside the control, so each side grows by their depth plus the 2 * FLU gap,
    // rounded up: 6.3 becomes 7, while an exact 6 stays 6.
    const int32_t by = Round(m + 2 * FLU + JustUnderHalf);
    Grow({-by, -by, FFrame.Width + by, FFrame.Height + by});
  }
  if (FFrame.PauseMarkMode != 2) return;
  const double sweep = SweepOf(FLook);
  const double valuePosition = (FFrame.Value - FFrame.Min) * FFrame.PositionScale;
  for (const int32_t pause : FFrame.Pauses) {
    const double position = (pause - FFrame.Min) * FFrame.PositionScale;
    const double angle = FLook.StartAngle - position * sweep;
    // Comparing doubles for equality works here because both positions come from the same formula,
    // so a pause equal to the value gives the identical result. If PositionScale is zero, all
    // marks coincide and count as current.
    const TColor colour = position == valuePosition && !FFrame.ShowDisabled ? FFill : FRailDark;
    switch (FLook.PauseStepStyle) {
      case VWPS_Arc: {
        if (!FAgg) break;
        const auto& op = *FAgg;
        const double r = r1 + m * 0.5;
        op.SetLineWidth(FAgg.R, m);
        op.SetLineColour(FAgg.R, DibColour(colour));
        op.ResetPath(FAgg.R);
        op.MoveTo(FAgg.R, X(angle - 0.05, r), Y(angle - 0.05, r));
        op.ArcTo(FAgg.R, r, r, 0, 0, 0, X(angle + 0.05, r), Y(angle + 0.05, r));
        op.DrawPath(FAgg.R, 1);
        break;
      }
      case VWPS_Arrow: {
        if (!FAgg) break;
        const auto& op = *FAgg;
        op.SetFillColour(FAgg.R, DibColour(colour));
        op.ResetPath(FAgg.R);
        // The tip points outwards, and the base follows the circle r1 over 0.2 radians.
        op.MoveTo(FAgg.R, X(angle, r1 + m), Y(angle, r1 + m));
        op.LineTo(FAgg.R, X(angle - 0.1, r1), Y(angle - 0.1, r1));
        op.ArcTo(FAgg.R, r1, r1, 0, 0, 0, X(angle + 0.1, r1), Y(angle + 0.1, r1));
        op.ClosePolygon(FAgg.R);
        op.DrawPath(FAgg.R, 0);
        break;
      }
      case VWPS_Ruler: {
        const float w = f + 0.5f;
        // Both ends are pulled in by w - 0.5 to leave room for the line's thickness within the
        // band. With f = 1 and FLU = 1, w is 1.5 and m is 3.5, so the line runs from r1 + 1 to r1
        // + 2.5.
        const float inner = r1 + w - 0.5f;
        const float outer = r1 + m - w + 0.5f;
        FDIB.LineF(ShapeX(angle, inner), ShapeY(angle, inner), ShapeX(angle, outer), ShapeY(angle, outer), w,
                   DibColour(colour), 0, 1.0f);
        break;
      }
      default: {
        const float r = r1 + m * 0.5f + 0.5f - 0.5f;
        FDIB.RingF(ShapeX(angle, r), ShapeY(angle, r), 0, m * 0.5f + 0.5f, DibColour(colour), 1.0f);
        break;
      }
    }
  }
}

void TVectorWheelPainter::PaintRail() {
  TVectorWheelGeometry& g = FGeometry;
  switch (FLook.RailStyle) {
    case VWR_Gauge:
    case VWR_FlatGauge:
      return PaintGauge();
    case VWR_Line:
      return PaintLineRail();
    case VWR_None:
      g.Rgear = static_cast<float>(Round(g.R0 * FLook.GearSize));
      return;
    default:
      return PaintRuler();
  }
}

// Appends a pie slice to the current path, so the caller resets the path first and has already
// checked FAgg. The flags must agree with the angles: largeArc for more than half a turn, sweep
// for clockwise.
void TVectorWheelPainter::WedgePath(double from, double to, double r, bool largeArc, bool sweep) {
  const auto& op = *FAgg;
  const TVectorWheelGeometry& g = FGeometry;
  op.MoveTo(FAgg.R, X(from, r), Y(from, r));
  op.ArcTo(FAgg.R, r, r, 0, largeArc, sweep, X(to, r), Y(to, r));
  op.LineTo(FAgg.R, g.CX, g.CY);
  op.LineTo(FAgg.R, X(from, r), Y(from, r));
  op.ClosePolygon(FAgg.R);
}

void TVectorWheelPainter::PaintGauge() {
  TVectorWheelGeometry& g = FGeometry;
  g.Rg = g.R0 - FTU;
  g.Rgear = static_cast<float>(Round(g.Rg * FLook.GearSize));
  const bool flat = FLook.RailStyle == VWR_FlatGauge;
  const bool fullTurn = FLook.EndAngle == FLook.StartAngle;
  const double gap = static_cast<double>(FLook.EndAngle) - FLook.StartAngle;
  const float rg = g.Rg;
  const bool background = !(fullTurn && flat);
  if (fullTurn && flat) {
    FDIB.RingF(ShapeCX(), ShapeCY(), rg - 0.20710678f, rg + FTU + 0.5f, DibColour(FRailDark), 1.0f);
    FDIB.RingF(ShapeCX(), ShapeCY(), 0, rg + 0.5f, DibColour(FRail), 1.0f);
  }
  if (background) {
    if (FAgg) {
      const auto& op = *FAgg;
      // This one path serves twice, first for the outline and then for the rail's fill, so it must
      // not be reset in between.
      op.ResetPath(FAgg.R);
      if (fullTurn) {
        op.AddEllipse(FAgg.R, g.CX, g.CY, rg, rg, 0);
      } else {
        // The rail covers what the gap leaves, so the large arc is needed when the gap is at most
        // half a turn: a gap of 1.5 leaves 4.78, which is more than pi.
        WedgePath(FLook.StartAngle, FLook.EndAngle, rg, gap <= Pi, true);
      }
    }
    // For a narrow gap, up to a fifth of pi, a whole dark disc goes underneath instead of a
    // stroked outline. The rail then covers all but the gap, which stays dark.
    if (gap <= 0.62831853) {
      FDIB.RingF(ShapeCX(), ShapeCY(), fullTurn ? rg - 0.20710678f : 0, rg + FTU + 0.5f, DibColour(FRailDark), 1.0f);
    } else if (FAgg) {
      (*FAgg).SetWidthPair(FAgg.R, FTU, FTU + 0.70710678);
      (*FAgg).SetLineColour(FAgg.R, DibColour(FRailDark));
      (*FAgg).DrawPath(FAgg.R, 1);
    }
    if (FAgg) {
      const auto& op = *FAgg;
      if (flat) {
        op.SetFillColour(FAgg.R, DibColour(FRail));
      } else {
        op.RadialGradientEx(FAgg.R, g.CX, g.CY + rg, 2 * rg, 0, 1.5, 1);
        FDIB.AggSetAngleGradient(DibColour(FRail), 0, -12, 0, gtHump, 1);
      }
      op.DrawPath(FAgg.R, 0);
    }
    if (FFrame.GhostCircle && FAgg) {
      const auto& op = *FAgg;
      TColor colour = FFill;
      float sa = FLook.StartAngle;
      auto ea = static_cast<float>(FPointerAngle);
      // The call starts from the arc between StartAngle and the pointer, and whatever it leaves in
      // these locals is drawn, faintly and beneath the value's own wedge. A flat rail over a full
      // turn does not reach this call.
      FFrame.GhostCircle(colour, sa, ea, static_cast<float>(FPointerAngle));
      op.ResetPath(FAgg.R);
      op.SetFillColour(FAgg.R, DibColour(colour, 0x20));
      if (static_cast<double>(ea) + TwoPi <= sa) {
        op.AddEllipse(FAgg.R, g.CX, g.CY, rg, rg, 0);
      } else {
        WedgePath(sa, ea, rg, sa - ea > Pi, sa > ea);
      }
      op.DrawPath(FAgg.R, 0);
    }
  }
  if (FAgg) {
    const auto& op = *FAgg;
    op.SetFillColour(FAgg.R, FFrame.ShowDisabled ? DibColour(FFill, DisabledFillAlpha) : DibColour(FFill));
    op.ResetPath(FAgg.R);
    // A whole turn would give an arc with coinciding ends, so it is drawn as an ellipse instead.
    if (FFillTo + TwoPi <= FFillFrom) {
      op.AddEllipse(FAgg.R, g.CX, g.CY, rg, rg, 0);
    } else {
      WedgePath(FFillFrom, FFillTo, rg, FFillFrom - FFillTo > Pi, FFillFrom > FFillTo);
    }
    op.DrawPath(FAgg.R, 0);
  }
  // Keeps at least 2 * FLU of the gauge visible around the gear, even with a GearSize of 1.
  g.Rgear = std::min(g.Rgear, rg - 2 * FLU);
}

void TVectorWheelPainter::PaintRim() {
  TVectorWheelGeometry& g = FGeometry;
  const bool gear = FLook.GearStyle != VWG_None;
  if (gear) PaintGear();
  // The cap shrinks by DentSize as the highlight comes up; the rim around it is where the pointer ends.
  const float rc0 = g.Rgear * FLook.CapSize;
  // The two parts are rounded separately, so the cap has a whole radius at rest and when fully
  // highlighted, and moves smoothly in between. With Rgear 40, CapSize 0.8 and DentSize 0.05, Rc
  // goes from 32 through 31 at half level to 30.
  g.Rc = static_cast<float>(Round(rc0)) - static_cast<float>(Round(rc0 * FLook.DentSize)) * FFrame.FXLevel;
  g.W7 = std::max(FLU * 0.9f, 1.4f);
  g.RimInner = g.Rc + 0.125f - FLU - 0.16666667f - g.W7 * 0.5f;
  g.RimOuter = g.Rc + 0.125f + 0.33333333f;
  g.PointerOuter = g.RimInner;
  // The radii above are set even when no rim is drawn, because the shadow, the cap and the pointer
  // use them. VWC_None still gets a rim; VWC_Nothing does not.
  if (!gear && FLook.CapStyle != VWC_Nothing) {
    FDIB.RingF(ShapeCX(), ShapeCY(), g.RimInner, g.RimOuter, DibColour(FFrame.GearOutColor), 1.0f);
  }
}

void TVectorWheelPainter::PaintCapShadow() {
  TVectorWheelGeometry& g = FGeometry;
  const TVectorWheelCapStyle style = FLook.CapStyle;
  // Set before any test of the shadow, because PaintCap needs FCap even when none is cast. A
  // CapPressedColor of clDefault means that the cap keeps its colour under the highlight.
  FCap = Opaque(FLook.CapColor);
  if (FLook.CapPressedColor != clDefault) {
    FCap = Opaque(MixColors(FLook.CapPressedColor, FLook.CapColor, Round(FFrame.FXLevel * 256.0f)));
  }
  const bool castsShadow = style != VWC_GearBumpIn && style != VWC_GearBumpOut && style != VWC_GearHole &&
                           style != VWC_GearGlow && style != VWC_GearGlass;
  if (FLook.CapShadowSize > 0 && castsShadow) {
    const float rs = g.Rc - FLU;
    // The shadow is the lower half of an ellipse, as wide as the cap less FLU but deeper. With rs
    // = 30 and a CapShadowSize of 0.2, e is 36, so 6 shows below that radius once the cap covers
    // the rest.
    const float e = rs * (FLook.CapShadowSize + 1);
    g.ShadowDepth = e;
    if (FAgg) {
      const auto& op = *FAgg;
      op.SetFillColour(FAgg.R, ShadowColour);
      op.ResetPath(FAgg.R);
      op.MoveTo(FAgg.R, g.CX - rs, g.CY);
      op.ArcTo(FAgg.R, rs, e, 0, 0, 0, g.CX + rs, g.CY);
      op.HLineTo(FAgg.R, g.CX - rs);
      op.ClosePolygon(FAgg.R);
      op.DrawPath(FAgg.R, 0);
    }
    if (FOutside) FOutside->Bottom = std::max(FOutside->Bottom, Round(g.CY + e + JustUnderHalf));
  }
  GrowAround(g.RimOuter + JustUnderHalf);
}

void TVectorWheelPainter::PaintCap() {
  const TVectorWheelCapStyle style = FLook.CapStyle;
  if (FLook.GearStyle != VWG_None && style != VWC_None && style != VWC_Nothing && style != VWC_GearOutline &&
      style != VWC_GearGlow) {
    // Where the cap meets the gear.
    const TVectorWheelGeometry& g = FGeometry;
    FDIB.RingF(ShapeCX(), ShapeCY(), g.Rc - FLU, g.Rc + FLU + 0.5f, 0xFF000000, 0.6f);
  }
  // A style not listed here, a newly added one included, goes to PaintLayeredCap.
  switch (style) {
    case VWC_Bevelled:
      return PaintBevelled(8, -16, 44, -32, false);
    case VWC_BevelledArtua:
      return PaintBevelled(12, -56, 20, -43, true);
    case VWC_SoftBump:
    case VWC_SoftBump2:
    case VWC_SofterBump:
    case VWC_GearBumpIn:
    case VWC_GearBumpOut:
    case VWC_GearHole:
    case VWC_Chrome:
    case VWC_Chrome4:
    case VWC_Chrome6:
      return PaintGradientCap();
    default:
      return PaintLayeredCap();
  }
}

void TVectorWheelPainter::PaintBevelled(float ring1, float ring2, float face1, float face2, bool artua) {
  TVectorWheelGeometry& g = FGeometry;
  // Half the ring's width inside RimInner, so that the ring's outer edge meets the rim.
  g.Rb = g.RimInner - g.W7 * 0.5f;
  const auto c = static_cast<uint32_t>(FCap);
  // 0.299, 0.587 and 0.114 over 256, in single precision, and the contrast's scale 100 / 27.
  FContrast = (static_cast<float>(c & 0xFF) * 0.0011679687f + static_cast<float>((c >> 8) & 0xFF) * 0.0022929688f +
               static_cast<float>((c >> 16) & 0xFF) * 0.00044531250f) *
              3.7037037f;
  // Scales every shade by the cap's brightness: black gives 0 and so no bevel, a grey of 69 gives
  // about 1, and white about 3.7.
  const float k = FContrast;
  // Must be set before the return below, as the line pointers are drawn without FAgg and still
  // start from it.
  g.PointerInner = (g.Rc - FLU) * 0.31f;
  if (!FAgg) return;
  const auto& op = *FAgg;
  // Each gradient's geometry and colours are paired by the last argument, and both pairs must be
  // in place before AggRing draws.
  op.LinearGradient(FAgg.R, g.CX, g.CY - g.Rc, g.CX, g.CY + g.Rc, 1);
  FDIB.AggSetAngleGradient(DibColour(FCap), ring1 * k, ring2 * k, -0.5f, 0, 1);
  op.LinearGradient(FAgg.R, g.CX, g.CY - g.Rc, g.CX, g.CY + g.Rc, 0);
  FDIB.AggSetAngleGradient(DibColour(FCap), face1 * k, face2 * k, -0.5f, 0, 0);
  FDIB.AggRing(g.CX, g.CY, g.Rb, g.W7);
  PaintTurningShade(g.Rc - FLU, k, artua);
  if (artua) PaintTurningShade((g.Rc - FLU) * 0.6, k, true);
}

// Lights the part of the cap on the pointer's side, brightest when the pointer is up. With k = 1,
// x is the cap colour plus 76 when up, plus 32 when sideways and minus 12 when down. The caller
// must have checked FAgg, as PaintBevelled does.
void TVectorWheelPainter::PaintTurningShade(double radius, float k, bool radial) {
  const TVectorWheelGeometry& g = FGeometry;
  const auto& op = *FAgg;
  const double a = FPointerAngle;
  const double t = a * 2 / Pi - 1;
  double u = std::fabs(t) - 1;
  // Eases the lower half and makes it symmetrical about straight down: u = 1 gives 1, and both 0.5
  // and 1.5 give 0.75. An angle of -pi thus shades like pi.
  if (u > 0) u = 1 - (1 - u) * (1 - u);
  const int32_t h = Round(u * k * 44);
  const TColor x = AddToChannels(FCap, 32 - h);
  const TColor dark = AddToChannels(x, Round(k * -96.0f));
  const double theta = t * Pi;
  // Equals 3 pi / 2 - 2a, so the gradient turns twice as fast as the pointer and the opposite way.
  const double axis = Pi / 2 - theta;
  if (radial) {
    op.RadialGradientEx(FAgg.R, X(a, radius * 0.5), Y(a, radius * 0.5), radius * 1.5, -a, 0.6, 1);
  } else {
    op.LinearGradient(FAgg.R, X(axis, -g.Rc), Y(axis, -g.Rc), X(axis, g.Rc), Y(axis, g.Rc), 1);
  }
  FDIB.AggSetGradient(DibColour(x, 0x60), DibColour(dark, 0x60), 0, gtHump, 1);
  op.ResetPath(FAgg.R);
  // The arc spans 2.5 radians, under half a turn, hence the small-arc flag. Closing it draws a
  // chord at cos 1.25 = 0.315 of the radius, about where a pointer on the bevelled cap begins.
  op.MoveTo(FAgg.R, X(a - 1.25, radius), Y(a - 1.25, radius));
  op.ArcTo(FAgg.R, radius, radius, 0, 0, 0, X(a + 1.25, radius), Y(a + 1.25, radius));
  op.ClosePolygon(FAgg.R);
  op.DrawPath(FAgg.R, 0);
}

void TVectorWheelPainter::PaintPointer() {
  TVectorWheelGeometry& g = FGeometry;
  double inner = g.PointerInner;
  double outer = g.PointerOuter;
  const bool onGear = FLook.GearStyle != VWG_None && !(FFrame.VectorOptions & vwPointerOnCap);
  if (onGear) {
    // On the gear's ring, between the cap's edge and the dents.
    inner = g.RimOuter + FLU;
    // The clamp keeps a large DentSize from taking more than half the gear's radius. On a narrow
    // ring outer can still fall below inner, which PaintPointerLine treats as zero length.
    outer = g.Rgear * (1 - std::clamp(FLook.DentSize, 0.0f, 0.5f)) - FLU;
  }
  switch (FLook.PointerStyle) {
    case VWP_ShortLine:
    case VWP_LongLine:
    case VWP_LongestLine:
      return PaintPointerLine(inner, outer);
    case VWP_Dot:
      return PaintPointerDot(inner, outer, onGear, false);
    case VWP_GlowDot:
      return PaintPointerDot(inner, outer, onGear, true);
    case VWP_Hole:
      return PaintPointerHole(inner, outer);
    case VWP_BevelledLine:
      return PaintPointerStroked(inner, outer, false);
    case VWP_LongLineArtua:
      return PaintPointerStroked(inner, outer, true);
    default:
      return;
  }
}

void TVectorWheelPainter::PaintPointerLine(double inner, double outer) {
  TVectorWheelGeometry& g = FGeometry;
  const auto pi0 = static_cast<float>(inner);
  const auto p0 = static_cast<float>(outer);
  const float length = std::max(0.0f, p0 - pi0);
  const float w = std::clamp(length * 0.1f, FLU * 0.83333333f, FLU * 1.16666667f) + 0.5f;
  float r1 = pi0;
  float r2 = std::max(p0, pi0);
  if (FLook.PointerStyle == VWP_ShortLine) {
    // Drops the inner third and a little of the outer end: with inner 6 and outer 30, the line
    // runs from 14 to 29.
    r1 += length / 3;
    r2 -= length / 24;
  }
  // Stores the extents really drawn in place of the limits. Nothing later in this paint reads the
  // old ones, and the next Paint clears them.
  g.PointerInner = r1;
  g.PointerOuter = r2;
  g.PointerHalfWidth = w;
  const TColor colour = FFrame.VectorOptions & vwPointerWithGearColor ? Opaque(FLook.GearColor) : FFill;
  const uint32_t caps = FLook.PointerStyle == VWP_LongestLine ? OuterEndPulledIn : BothEndsPulledIn;
  const double a = FPointerAngle;
  FDIB.LineF(ShapeX(a, r1), ShapeY(a, r1), ShapeX(a, r2), ShapeY(a, r2), w, DibColour(colour), caps,
             FFrame.ShowDisabled ? DisabledPointerOpacity : 1.0f);
}
