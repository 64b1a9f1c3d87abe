#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"

// The rails other than the gauge: the ruler styles (ticks inside or outside a rail circle, with a filled
// band, or on an artwork disc), the solid rulers (a band cut into lit and unlit segments) and the line.

namespace {

constexpr double Pi = std::numbers::pi;
constexpr float JustUnderHalf = 0.4999999702f;

bool RulerInside(TVectorWheelRailStyle style) {
  return style == VWR_RulerIn || style == VWR_InterFillIn || style == VWR_SolidRulerIn || style == VWR_RulerInArtua;
}

}  // namespace

bool TVectorWheelPainter::Lit(double angle) const {
  // A little slack, so that a tick exactly at an end of the lit range counts as lit.
  constexpr double Slack = 1e-6;
  if (FFrame.VectorOptions & vwFillRuler) {
    return angle >= std::min(FFillFrom, FFillTo) - Slack && angle <= std::max(FFillFrom, FFillTo) + Slack;
  }
  if (FLook.PauseStepStyle == VWPS_InRuler && ValueOnPause() && !FFrame.BypassPauses) {
    return std::fabs(angle - FPointerAngle) <= Slack;
  }
  return false;
}

void TVectorWheelPainter::PaintRuler() {
  TVectorWheelGeometry& g = FGeometry;
  const TVectorWheelRailStyle style = FLook.RailStyle;
  const float m = std::max(g.R0 - 2 * FLU, std::min(static_cast<float>(Round(g.R0 * 0.93333333f)), g.R0 - 1));
  g.Rg = m;
  g.Rgear = static_cast<float>(Round(m * FLook.GearSize));
  // Inside, the ticks fill the room between the gear and the rail; outside they stand beyond the rail.
  const float inside = std::max(2 * FLU, m - g.Rgear - FLU);
  const float outside = std::max(2 * FLU, g.R0 * 0.12f);
  const bool in = RulerInside(style);
  const float inner = in ? m - inside : m;
  const float outer = in ? m : m + outside;

  if (style == VWR_RulerInArtua && FAgg) {
    const auto& op = *FAgg;
    op.ResetPath(FAgg.R);
    op.AddEllipse(FAgg.R, g.CX, g.CY, m + FLU, m + FLU, 1);
    op.RadialGradient(FAgg.R, g.CX, g.CY - m * 0.5, m * 1.6, 1);
    FDIB.AggSetAngleGradient(DibColour(FRail), 20, -24, 0, 0, 1);
    op.DrawPath(FAgg.R, 0);
    op.SetLineWidth(FAgg.R, FLU);
    op.SetLineColour(FAgg.R, DibColour(FRailDark));
    op.DrawPath(FAgg.R, 1);
  }
  if ((style == VWR_InterFillIn || style == VWR_InterFill) && FAgg) {
    // The band between the ticks' ends, and its lit part over it.
    const auto band = [&](double from, double to, uint32_t colour) {
      const auto& op = *FAgg;
      const bool large = std::fabs(from - to) > Pi;
      const bool clockwise = from > to;
      op.SetFillColour(FAgg.R, colour);
      op.ResetPath(FAgg.R);
      op.MoveTo(FAgg.R, X(from, outer), Y(from, outer));
      op.ArcTo(FAgg.R, outer, outer, 0, large, clockwise, X(to, outer), Y(to, outer));
      op.LineTo(FAgg.R, X(to, inner), Y(to, inner));
      op.ArcTo(FAgg.R, inner, inner, 0, large, !clockwise, X(from, inner), Y(from, inner));
      op.ClosePolygon(FAgg.R);
      op.DrawPath(FAgg.R, 0);
    };
    band(FLook.StartAngle, FLook.EndAngle - 2 * Pi, DibColour(FRailDark, 0x80));
    band(FFillFrom, FFillTo, DibColour(FFill, FFrame.ShowDisabled ? 0x30 : 0x90));
  }
  PaintTicks(inner, outer, style == VWR_SolidRulerIn || style == VWR_SolidRulerOut);
  GrowAround(outer + FStroke + 0.5f + JustUnderHalf);
}

void TVectorWheelPainter::PaintTicks(float inner, float outer, bool solid) {
  const std::span<const TRulerMark> marks = FFrame.RulerMarks;
  const double sweep = SweepOf(FLook);
  const float w = FStroke + 0.5f;
  // Solid segments share the sweep between the marks, with a gap between neighbours.
  const double halfSegment = marks.size() > 1 ? sweep / static_cast<double>(marks.size() - 1) * 0.32 : 0.05;
  for (const TRulerMark& mark : marks) {
    const double angle = FLook.StartAngle - mark.Position * sweep;
    const float length = (outer - inner) * std::min(std::fabs(mark.Size), 1.0f);
    const bool lit = Lit(angle);
    const TColor colour = lit && !FFrame.ShowDisabled ? FFill : FRailDark;
    // Inside, the ticks hang from the rail inwards; outside they rise from it.
    const bool in = RulerInside(FLook.RailStyle);
    const float from = in ? outer - length : inner;
    const float to = in ? outer : inner + length;
    if (!solid) {
      FDIB.LineF(ShapeX(angle, from), ShapeY(angle, from), ShapeX(angle, to), ShapeY(angle, to), w, DibColour(colour),
                 0, 1.0f);
      continue;
    }
    if (!FAgg) continue;
    const auto& op = *FAgg;
    const double a1 = angle + halfSegment, a2 = angle - halfSegment;
    op.SetFillColour(FAgg.R, DibColour(colour));
    op.ResetPath(FAgg.R);
    op.MoveTo(FAgg.R, X(a1, to), Y(a1, to));
    op.ArcTo(FAgg.R, to, to, 0, 0, 1, X(a2, to), Y(a2, to));
    op.LineTo(FAgg.R, X(a2, from), Y(a2, from));
    op.ArcTo(FAgg.R, from, from, 0, 0, 0, X(a1, from), Y(a1, from));
    op.ClosePolygon(FAgg.R);
    op.DrawPath(FAgg.R, 0);
  }
}

void TVectorWheelPainter::PaintLineRail() {
  TVectorWheelGeometry& g = FGeometry;
  const auto t = static_cast<float>(Round(std::clamp(g.R0 * 0.05f, 1.0f, 2 * FLU)));
  const float rl = g.R0 - t;
  g.Rg = rl;
  g.Rgear = std::min(static_cast<float>(Round(rl * FLook.GearSize)), rl - 2 * FLU);
  if (FLook.EndAngle == FLook.StartAngle) {
    FDIB.RingF(ShapeCX(), ShapeCY(), rl + 0.5f, g.R0 + 0.5f, DibColour(FRailDark), 1.0f);
    return;
  }
  if (!FAgg) return;
  const auto& op = *FAgg;
  const double r = rl + t / 2;
  op.SetLineWidth(FAgg.R, t);
  op.SetFillColour(FAgg.R, DibColour(FRailDark));
  op.SetLineColour(FAgg.R, DibColour(FRailDark));
  op.ResetPath(FAgg.R);
  op.MoveTo(FAgg.R, X(FLook.StartAngle, r), Y(FLook.StartAngle, r));
  op.ArcTo(FAgg.R, r, r, 0, static_cast<double>(FLook.EndAngle) - FLook.StartAngle <= Pi, 1, X(FLook.EndAngle, r),
           Y(FLook.EndAngle, r));
  op.DrawPath(FAgg.R, 1);
}
