/*
 * Draws the gear from back to front: shadow, body, outline and highlight. PaintGear has GearPath
 * build the outline and FillGearBody fill it, then strokes the same path, so nothing may reset the
 * path in between. The shadow is the same outline, larger and lower. Rgear has to be set
 * beforehand, as the rail methods PaintRuler and PaintLineRail do. The painted area is grown to
 * take in the shadow even when there is no renderer to draw with.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"

// The gear ring outside the cap: its outline of dents (a smooth wave, cog teeth or round notches), its
// shadow, its body in one of the textures and its rim; then the cap's radii on it.

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr float JustUnderHalf = 0.4999999702f;
// Black at alpha 0x48, 72 of 255 or about 28 percent.
constexpr uint32_t GearShadowColour = 0x48000000;

}  // namespace

// Builds the outline as the renderer's current path and draws nothing. It starts at the right and
// goes counterclockwise, one period for each dent; the sines are subtracted because y grows
// downwards.
void TVectorWheelPainter::GearPath(double cx, double cy, double r) {
  const auto& op = *FAgg;
  // At least one dent, so that step does not divide by zero.
  const int32_t n = std::clamp<int32_t>(FLook.DentCount, 1, 28);
  // The cap of 0.5 keeps r - 2 * depth, which every gear style uses, from going below zero.
  const double depth = r * std::clamp(FLook.DentSize, 0.0f, 0.5f);
  const double step = TwoPi / n;
  // The share of a period the tooth or the notch leaves to the rest.
  const double gap = std::clamp(static_cast<double>(FLook.DentGap), 0.0, 0.9);
  op.ResetPath(FAgg.R);
  op.MoveTo(FAgg.R, cx + r, cy);
  for (int32_t i = 0; i < n; ++i) {
    const double a = i * step;
    switch (FLook.GearStyle) {
      case VWG_Smooth: {
        // A wave: each period dips to r - depth and rises again.
        const double mid = a + step * 0.5;
        // A quadratic curve goes only halfway towards its control point, so the point is put 2 *
        // depth in to get a dip of about depth. With an r of 100, a depth of 10 and 12 dents the
        // lowest point is at about 88.
        op.Curve3(FAgg.R, cx + (r - 2 * depth) * std::cos(mid), cy - (r - 2 * depth) * std::sin(mid),
                  cx + r * std::cos(a + step), cy - r * std::sin(a + step));
        break;
      }
      case VWG_Cog: {
        // Teeth with flat tops and straight flanks, twice as deep as the other dents.
        const double tooth = step * (0.25 - gap * 0.15);
        // Tooth is half a tooth's top, as each period starts and ends in the middle of one. With
        // 12 dents and no gap, 30 degrees divide into 7.5 of top, 2.4 of flank, 10.2 of valley,
        // 2.4 and 7.5; a gap of 0.9 cuts each half top to 3.45 and widens the valley to 18.3.
        const double flank = step * 0.08;
        const double inner = r - 2 * depth;
        const auto to = [&](double angle, double radius) {
          op.LineTo(FAgg.R, cx + radius * std::cos(angle), cy - radius * std::sin(angle));
        };
        const auto along = [&](double angle, double radius) {
          op.ArcTo(FAgg.R, radius, radius, 0, 0, 0, cx + radius * std::cos(angle), cy - radius * std::sin(angle));
        };
        along(a + tooth, r);
        to(a + tooth + flank, inner);
        along(a + step - tooth - flank, inner);
        to(a + step - tooth, r);
        along(a + step, r);
        break;
      }
      default: {
        // Round notches cut into a circle.
        const double notch = step * (0.35 - gap * 0.3);
        const double start = a + step * 0.5 - notch;
        const double end = a + step * 0.5 + notch;
        // The large-arc argument can stay 0 here: even with a single dent and a gap of 0.9, each
        // arc covers 0.42 of a turn, less than half.
        op.ArcTo(FAgg.R, r, r, 0, 0, 0, cx + r * std::cos(start), cy - r * std::sin(start));
        op.Curve3(FAgg.R, cx + (r - 2 * depth) * std::cos(a + step * 0.5),
                  cy - (r - 2 * depth) * std::sin(a + step * 0.5), cx + r * std::cos(end), cy - r * std::sin(end));
        op.ArcTo(FAgg.R, r, r, 0, 0, 0, cx + r * std::cos(a + step), cy - r * std::sin(a + step));
        break;
      }
    }
  }
  op.ClosePolygon(FAgg.R);
}

// Needs GearPath's outline as the current path. Each texture just sets the fill, and the DrawPath
// after the switch paints it.
void TVectorWheelPainter::FillGearBody() {
  const TVectorWheelGeometry& g = FGeometry;
  const auto& op = *FAgg;
  const TColor gear = Opaque(FLook.GearColor);
  const double r = g.Rgear;
  const auto vertical = [&](float from, float to, float shape, uint32_t flags) {
    op.LinearGradient(FAgg.R, g.CX, g.CY - r, g.CX, g.CY + r, 1);
    FDIB.AggSetAngleGradient(DibColour(gear), from, to, shape, flags, 1);
  };
  const auto radial = [&](double x, double y, double radius, uint32_t inner, uint32_t outer) {
    op.RadialGradient(FAgg.R, x, y, radius, 1);
    FDIB.AggSetGradient(inner, outer, 0, 0, 1);
  };
  switch (FLook.GearTexture) {
    case VWGT_Glossy:
      vertical(48, -24, 0.5f, 0);
      break;
    case VWGT_AltGlossy:
      vertical(-24, 48, 0.5f, 0);
      break;
    case VWGT_BrightGlossy:
      vertical(80, -8, 0.3f, 0);
      break;
    case VWGT_HardGlossy:
      op.LinearGradient(FAgg.R, g.CX, g.CY - r, g.CX, g.CY + r, 1);
      FDIB.AggSetGradient3(DibColour(AddToChannels(gear, 56)), DibColour(AddToChannels(gear, 12)),
                           DibColour(AddToChannels(gear, -28)), 128, 0.4f, -0.4f, 0, 1);
      break;
    case VWGT_SmoothGlossy:
      radial(g.CX - r * 0.3, g.CY - r * 0.4, r * 1.5, DibColour(AddToChannels(gear, 40)),
             DibColour(AddToChannels(gear, -32)));
      break;
    case VWGT_MidGlossy:
      vertical(24, -24, 0, 0);
      break;
    case VWGT_LinearGlossy:
      // The run goes between the corners of the square around the gear, so the gear itself shows
      // only the middle 71 percent of it.
      op.LinearGradient(FAgg.R, g.CX - r, g.CY - r, g.CX + r, g.CY + r, 1);
      FDIB.AggSetAngleGradient(DibColour(gear), 40, -40, 0, 0, 1);
      break;
    case VWGT_UnderColor:
      // The fill colour shows through the gear.
      op.SetFillColour(FAgg.R, DibColour(FFill));
      // The path is filled twice: here with the solid fill colour, then after the switch with the
      // gear's shades at alpha 0xB0, about 69 percent, which lets some 31 percent of the fill
      // colour through.
      op.DrawPath(FAgg.R, 0);
      op.LinearGradient(FAgg.R, g.CX, g.CY - r, g.CX, g.CY + r, 1);
      FDIB.AggSetGradient(DibColour(AddToChannels(gear, 32), 0xB0), DibColour(AddToChannels(gear, -32), 0xB0), 0, 0, 1);
      break;
    case VWGT_Glass:
      radial(g.CX, g.CY, r, DibColour(gear, 0x40), DibColour(AddToChannels(gear, 48), 0xD0));
      break;
    case VWGT_Glow:
      radial(g.CX, g.CY, r, DibColour(MixColors(FFill, gear, 160)), DibColour(gear));
      break;
    case VWGT_Plain:
      op.SetFillColour(FAgg.R, DibColour(gear));
      break;
    default:
      vertical(56, -40, 0, gtHump);
      break;
  }
  op.DrawPath(FAgg.R, 0);
}

void TVectorWheelPainter::PaintGear() {
  TVectorWheelGeometry& g = FGeometry;
  // A GearShadowSize of 0.2 on an Rgear of 100 gives 0.1: the shadow drops by 10 at a radius of
  // 105 and so reaches 115 below the centre, which is what GrowAround gets, plus a little under a
  // half. Pressed, it is 0.08 and reaches 112.
  const double shadow = FLook.GearShadowSize * 0.5 * (FFrame.Pressed ? 0.8 : 1.0);
  const double drop = g.Rgear * shadow;
  if (FAgg) {
    const auto& op = *FAgg;
    if (shadow > 0) {
      GearPath(g.CX, g.CY + drop, g.Rgear * (1 + shadow * 0.5));
      op.SetFillColour(FAgg.R, GearShadowColour);
      op.DrawPath(FAgg.R, 0);
    }
    GearPath(g.CX, g.CY, g.Rgear);
    FillGearBody();
    op.SetLineWidth(FAgg.R, FLU);
    op.SetLineColour(FAgg.R, DibColour(FFrame.GearOutColor));
    op.DrawPath(FAgg.R, 1);
    // A highlight along the top of the rim.
    const double rh = g.Rgear * (1 - std::clamp(FLook.DentSize, 0.0f, 0.5f)) - FLU;
    op.NoFill(FAgg.R);
    op.SetLineWidth(FAgg.R, FLU * 0.75);
    op.SetLineColour(FAgg.R, DibColour(FFrame.GearOutHighlight, 0xA0));
    // With y downwards -90 degrees is the top, so a start at -150 and a sweep of 120 centre the
    // arc on it.
    op.Arc(FAgg.R, g.CX, g.CY, rh, rh, -std::numbers::pi * 5 / 6, std::numbers::pi * 2 / 3);
    op.SetFillColour(FAgg.R, 0);
  }
  GrowAround(static_cast<float>(g.Rgear * (1 + shadow * 0.5) + drop) + JustUnderHalf);
}
