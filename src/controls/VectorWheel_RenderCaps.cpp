/*
 * Paints the wheel's cap in one of two ways. PaintGradientCap looks the cap style up in a table of
 * recipes and builds a rim, a face and sometimes a raised spot from gradients, while
 * PaintLayeredCap switches on the style and stacks discs, rings and lobes, later layers going over
 * earlier ones. Both store the cap's radius in the shared geometry's Rb before they draw, whether
 * or not the renderer in FAgg is there. A style that a method does not know is left unpainted by
 * it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"

// The caps other than the bevelled ones: those built from the renderer's gradients over a rim and a face
// (the bumps, the hole, the gradient chromes), and those layered from the bitmap's rings, glows and lobed
// highlights (flat, the gear glow and glass, the ring chromes, the colour and LED rings).

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Black = 0xFF000000;
constexpr int32_t NormalBlend = 28;
constexpr int32_t ScreenBlend = 15;

// One row of the table in PaintGradientCap. The kinds are TCapGradient values held as bytes and
// cast back on use. A row without a bump still fills in the bump fields, which are then not read.
struct TGradientCapRecipe {
  TVectorWheelCapStyle Style;
  // The rim's and the face's gradient: kind, then how far the cap colour is brightened at the start and
  // at the end.
  uint8_t RimKind;
  float Rim1, Rim2;
  uint8_t FaceKind;
  float Face1, Face2;
  // A raised spot on the face, when it has one.
  bool Bump;
  uint8_t BumpKind;
  float Bump1, Bump2;
  // Lobes of the added highlight (0: none).
  int32_t Lobes;
};

}  // namespace

// Lays a gradient over the cap circle of radius Rc and then gives it its colours, both under the
// same flag; flag 1 is the one a DrawPath with 0 fills with. The span is tied to Rc whatever shape
// is filled, so a smaller shape shows just part of the run. With cgLinear, 52 and -12 make the top
// light and the bottom dark, and cgLinearUp turns that over.
void TVectorWheelPainter::SetCapGradient(TCapGradient kind, float from, float to, int32_t flag) {
  const TVectorWheelGeometry& g = FGeometry;
  const auto& op = *FAgg;
  const double rc = g.Rc;
  switch (kind) {
    case cgLinear:
      op.LinearGradient(FAgg.R, g.CX, g.CY - rc, g.CX, g.CY + rc, flag);
      break;
    case cgLinearUp:
      op.LinearGradient(FAgg.R, g.CX, g.CY + rc, g.CX, g.CY - rc, flag);
      break;
    case cgRadial:
      // The centre lies 0.3 left and 0.4 up, half a radius off, so the farthest point of the
      // circle is 1.5 * rc away, a little beyond the gradient's end at 1.4 * rc.
      op.RadialGradient(FAgg.R, g.CX - rc * 0.3, g.CY - rc * 0.4, rc * 1.4, flag);
      break;
    case cgRadialEx:
      op.RadialGradientEx(FAgg.R, g.CX, g.CY - rc * 0.2, rc * 1.1, 0, 1.25, flag);
      break;
  }
  FDIB.AggSetAngleGradient(DibColour(FCap), from, to, -0.5f, 0, flag);
}

// Sets no colour itself: the caller sets the fill first, and checks FAgg, which is used here
// unchecked. Stroked adds a second ellipse FLU smaller with the opposite last argument, for a band
// between the two. The band is still drawn with mode 0, so it takes the fill's gradient and not
// the line's.
void TVectorWheelPainter::CapDisc(double r, bool stroked) {
  const TVectorWheelGeometry& g = FGeometry;
  const auto& op = *FAgg;
  op.ResetPath(FAgg.R);
  op.AddEllipse(FAgg.R, g.CX, g.CY, r, r, 1);
  if (stroked) op.AddEllipse(FAgg.R, g.CX, g.CY, r - FLU, r - FLU, 0);
  op.DrawPath(FAgg.R, 0);
}

void TVectorWheelPainter::PaintGradientCap() {
  static constexpr TGradientCapRecipe Recipes[] = {
      {VWC_SoftBump, cgLinear, 52, -12, cgLinear, 60, -8, true, cgRadial, 24, -28, 0},
      {VWC_SoftBump2, cgLinear, 52, -12, cgLinear, 60, -8, true, cgRadialEx, -28, 24, 0},
      {VWC_SofterBump, cgRadialEx, 12, -20, cgLinear, 48, -32, false, cgLinear, 0, 0, 0},
      {VWC_GearBumpIn, cgLinearUp, 64, -18, cgLinear, -12, -16, true, cgRadialEx, 24, -28, 0},
      {VWC_GearBumpOut, cgLinear, 64, -18, cgRadialEx, 24, -28, false, cgLinear, 0, 0, 0},
      {VWC_GearHole, cgRadialEx, -32, -8, cgLinear, -44, 8, false, cgLinear, 0, 0, 0},
      {VWC_Chrome, cgLinear, 64, -32, cgRadial, 40, -24, false, cgLinear, 0, 0, 2},
      {VWC_Chrome4, cgLinear, 56, -12, cgRadial, 20, -32, false, cgLinear, 0, 0, 4},
      {VWC_Chrome6, cgLinearUp, 48, -40, cgRadial, 56, -16, false, cgLinear, 0, 0, 6},
  };
  TVectorWheelGeometry& g = FGeometry;
  // Half of W7 comes off: a RimInner of 40 and a W7 of 6 give 37. It is set ahead of the returns
  // below, so Rb holds even when nothing is drawn.
  g.Rb = g.RimInner - g.W7 * 0.5f;
  if (!FAgg) return;
  const auto* recipe = std::find_if(std::begin(Recipes), std::end(Recipes),
                                    [this](const TGradientCapRecipe& r) { return r.Style == FLook.CapStyle; });
  if (recipe == std::end(Recipes)) return;
  const auto& op = *FAgg;
  SetCapGradient(static_cast<TCapGradient>(recipe->RimKind), recipe->Rim1, recipe->Rim2, 1);
  SetCapGradient(static_cast<TCapGradient>(recipe->FaceKind), recipe->Face1, recipe->Face2, 0);
  FDIB.AggRing(g.CX, g.CY, g.Rb, g.W7);
  if (recipe->Bump) {
    op.ResetPath(FAgg.R);
    // The spot sits a little high: with an Rb of 50 its radius is 34 and its centre 4 up, so it
    // reaches 38 above the cap's centre and 30 below.
    op.AddEllipse(FAgg.R, g.CX, g.CY - g.Rb * 0.08, g.Rb * 0.68, g.Rb * 0.68, 1);
    // This replaces the rim's gradient, which also went in under flag 1, so it has to come after
    // AggRing.
    SetCapGradient(static_cast<TCapGradient>(recipe->BumpKind), recipe->Bump1, recipe->Bump2, 1);
    op.DrawPath(FAgg.R, 0);
  }
  if (recipe->Lobes > 0) {
    // The mode stays on the bitmap until it is changed, so without the return to Normal the next
    // painting would be added as well.
    FDIB.SetPixelMode(TPixelMode::Add);
    FDIB.AngularRingF(ShapeCX(), ShapeCY(), 0, g.Rb, White, 0.3f, recipe->Lobes, 0, 0, 0, 0, 0);
    FDIB.SetPixelMode(TPixelMode::Normal);
  }
}

void TVectorWheelPainter::PaintLayeredCap() {
  TVectorWheelGeometry& g = FGeometry;
  const float cx = ShapeCX(), cy = ShapeCY();
  const float r = g.RimInner;
  g.Rb = r;
  const auto shifted = [this](int32_t by) { return DibColour(AddToChannels(FCap, by)); };
  const auto added = [this](auto draw) {
    FDIB.SetPixelMode(TPixelMode::Add);
    draw();
    FDIB.SetPixelMode(TPixelMode::Normal);
  };
  switch (FLook.CapStyle) {
    case VWC_None:
      FDIB.RingF(cx, cy, g.Rc + 0.5f - 1.5f * FLU, g.Rc + 0.5f, Black, 0.5f);
      break;
    case VWC_Flat:
      if (!FAgg) break;
      (*FAgg).SetFillColour(FAgg.R, DibColour(FCap));
      CapDisc(r + 0.5, false);
      break;
    case VWC_GearChrome:
      if (FAgg) {
        SetCapGradient(cgRadial, 20, -32, 1);
        CapDisc(r + 0.5, false);
      }
      added([&] {
        FDIB.AngularRingF(cx, cy, 0, r, White, 0.35f, 4, 0, 0.3f, 0, 0, 0);
        FDIB.RingF(cx, cy, r - FLU, r + 0.5f, White, 0.25f);
      });
      break;
    case VWC_GearGlow:
      added([&] { FDIB.VignetteF(cx, cy, 0, r + 0.5f, DibColour(AddToChannels(FFill, -64)), 0.8f, false); });
      FDIB.RingF(cx, cy, r - FLU, r + 0.5f, Black, 0.5f);
      break;
    case VWC_GearGlass:
      if (FAgg) {
        const auto& op = *FAgg;
        op.RadialGradient(FAgg.R, g.CX, g.CY + g.Rc * 0.35, g.Rc * 1.2, 1);
        FDIB.AggSetGradient(DibColour(MixColors(0xFFFFFF, FCap, 72)), DibColour(FCap), 0, 0, 1);
        CapDisc(r + 0.5, false);
      }
      added([&] { FDIB.AngularRingF(cx, cy, 0, r, White, 0.25f, 2, 0, 0, 0, 0, 0); });
      // The gloss has to lie over the lobes added just before, so the renderer's work is split in
      // two and FAgg is checked again.
      if (FAgg) {
        const auto& op = *FAgg;
        op.SetBlendMode(FAgg.R, ScreenBlend);
        op.NoLine(FAgg.R);
        op.LinearGradient(FAgg.R, g.CX, g.CY - r, g.CX, g.CY, 1);
        FDIB.AggSetGradient(DibColour(0xFFFFFF, 0x30), 0, 0, 0, 1);
        // With an r of 50 the gloss spans from 43.5 to 1.5 above the centre, within the upper
        // half, where its gradient fades from faint white to nothing.
        op.Ellipse(FAgg.R, g.CX, g.CY - r * 0.45, r * 0.72, r * 0.42);
        op.SetBlendMode(FAgg.R, NormalBlend);
      }
      break;
    case VWC_Chrome2:
      FDIB.RingF(cx, cy, 0, r + 0.5f, shifted(16), 1.0f);
      FDIB.RingF(cx, cy, r - 2 * FLU, r + 0.5f, shifted(-24), 1.0f);
      added([&] {
        // The lobes end at the inner side of the darker edge ring, so the edge keeps an even
        // shade.
        FDIB.AngularRingF(cx, cy, 0, r - 2 * FLU, White, 0.3f, 2, 0, 0, 0, 0, 0);
        FDIB.AngularRingF(cx, cy, 0, r - 2 * FLU, White, 0.15f, 4, 0, 0.4f, 0, 0, 0);
      });
      break;
    case VWC_Chrome3:
      FDIB.RingF(cx, cy, 0, r + 0.5f, shifted(12), 1.0f);
      FDIB.RingF(cx, cy, r - 2 * FLU, r + 0.5f, shifted(-20), 1.0f);
      FDIB.AngularRingF(cx, cy, 0, r - 2 * FLU, shifted(64), 0.5f, 3, 0, 0, 0, 0, 0);
      if (FAgg) {
        SetCapGradient(cgLinear, 16, -28, 1);
        CapDisc(r - 2 * FLU, true);
      }
      break;
    case VWC_Chrome5:
      FDIB.RingF(cx, cy, 0, r + 0.5f, DibColour(FCap), 1.0f);
      FDIB.RingF(cx, cy, r - FLU, r + 0.5f, shifted(-16), 1.0f);
      FDIB.AngularRingF(cx, cy, 0, r - FLU, shifted(48), 0.6f, 2, 0, 0, 0, 0, 0);
      // Two lobes repeat every pi, so a turn of pi / 2 puts the dark lobes midway between the
      // light ones.
      FDIB.AngularRingF(cx, cy, 0, r - FLU, shifted(-32), 0.4f, 2, 0, static_cast<float>(std::numbers::pi / 2), 0, 0,
                        0);
      break;
    case VWC_ColorRing:
      FDIB.RingF(cx, cy, 0, r + 0.5f, DibColour(FCap), 1.0f);
      FDIB.RingF(cx, cy, r - 2.5f * FLU, r + 0.5f, DibColour(MixColors(FFill, FCap, 160)), 1.0f);
      FDIB.RingF(cx, cy, r - 3.5f * FLU, r - 2.5f * FLU + 0.5f, shifted(-24), 1.0f);
      added([&] { FDIB.AngularRingF(cx, cy, r - 2.5f * FLU, r + 0.5f, White, 0.3f, 2, 0, 0, 0, 0, 0); });
      break;
    // Pointer angles run counterclockwise from the right and the ring's clockwise from the top,
    // hence pi / 2 less the angle: a pointer straight up, at pi / 2, gives 0, and one to the
    // right, at 0, gives pi / 2.
    case VWC_LEDRing: {
      FDIB.RingF(cx, cy, 0, r + 0.5f, DibColour(FCap), 1.0f);
      FDIB.RingF(cx, cy, r - 3 * FLU, r + 0.5f, shifted(-32), 1.0f);
      // The ring glows in the fill colour, brightest at the pointer.
      const auto angle = static_cast<float>(std::numbers::pi / 2 - FPointerAngle);
      const uint32_t led = DibColour(FFill, FFrame.ShowDisabled ? 0x40 : 0xFF);
      added([&] {
        FDIB.AngularRingF(cx, cy, r - 3 * FLU, r + 0.5f, led, 0.35f, 1, arLinearWave, angle, 0, 0, 0);
        FDIB.AngularRingF(cx, cy, r - 3 * FLU, r + 0.5f, led, 0.8f, 1, arSquared, angle, 0, 0, -0.5f);
      });
      break;
    }
    default:
      break;
  }
}
