#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"

// The pointers other than the plain lines: the dot and the glowing dot, the hole, and the lines the
// renderer strokes with a gradient across them.

namespace {

constexpr float DisabledPointerOpacity = 0.33333334f;

}  // namespace

void TVectorWheelPainter::PaintPointerDot(double inner, double outer, bool onGear, bool glow) {
  const auto length = static_cast<float>(std::max(0.0, outer - inner));
  const float d = std::clamp(length * 0.0625f, FLU, 3 * FLU);
  // On the cap the dot's place is measured from the centre, on a gear from the ring's inner edge.
  const float r = (onGear ? static_cast<float>(inner) : 0.0f) + length * 0.975f - 1.5f * FLU - d;
  const float x = ShapeX(FPointerAngle, r), y = ShapeY(FPointerAngle, r);
  const uint32_t colour = DibColour(FFill);
  if (glow && !FFrame.ShowDisabled) {
    FDIB.SetPixelMode(TPixelMode::Add);
    FDIB.GlowRingF(x, y, 0, 4 * d + 0.5f, colour, 0.5f, 16);
    FDIB.SetPixelMode(TPixelMode::Normal);
  }
  FDIB.RingF(x, y, 0, d + 0.5f, colour, FFrame.ShowDisabled ? DisabledPointerOpacity : 1.0f);
  FGeometry.PointerInner = r - d;
  FGeometry.PointerOuter = r + d;
  FGeometry.PointerHalfWidth = d;
}

void TVectorWheelPainter::PaintPointerHole(double inner, double outer) {
  const double length = std::max(0.0, outer - inner);
  double s = length * 0.14;
  if (FFrame.FXLevel > 0) s *= std::exp2(FFrame.FXLevel * 0.5);
  const double r = inner + std::max(0.0, length - s) * 0.925;
  const double x = X(FPointerAngle, r), y = Y(FPointerAngle, r);
  FGeometry.PointerInner = static_cast<float>(r - s);
  FGeometry.PointerOuter = static_cast<float>(r + s);
  FGeometry.PointerHalfWidth = static_cast<float>(s);
  if (!FAgg) return;
  const auto& op = *FAgg;
  op.NoLine(FAgg.R);
  op.RadialGradient(FAgg.R, x, y + s / 3, 4 * s / 3, 1);
  FDIB.AggSetAngleGradient(DibColour(FCap), 16, -32, 0, gtHump, 1);
  op.Ellipse(FAgg.R, x, y, s, s);
}

void TVectorWheelPainter::PaintPointerStroked(double inner, double outer, bool artua) {
  const double a = FPointerAngle;
  const double length = std::max(0.0, outer - inner);
  FGeometry.PointerInner = static_cast<float>(inner);
  FGeometry.PointerOuter = static_cast<float>(outer);
  if (!FAgg || length <= 0) return;
  const auto& op = *FAgg;
  const uint32_t alpha = FFrame.ShowDisabled ? 0x55 : 0xFF;
  if (artua) {
    // A line in the fill colour with a thinner, lighter one along its middle.
    const double w = 2 * FLU;
    FGeometry.PointerHalfWidth = static_cast<float>(w / 2);
    op.SetLineCap(FAgg.R, 2);
    for (const auto& [width, colour] : {std::pair{w, FFill}, std::pair{w * 0.4, AddToChannels(FFill, 64)}}) {
      op.SetLineWidth(FAgg.R, width);
      op.SetLineColour(FAgg.R, DibColour(colour, static_cast<uint8_t>(alpha)));
      op.ResetPath(FAgg.R);
      op.MoveTo(FAgg.R, X(a, inner + w / 2), Y(a, inner + w / 2));
      op.LineTo(FAgg.R, X(a, outer - w / 2), Y(a, outer - w / 2));
      op.DrawPath(FAgg.R, 1);
    }
    op.SetLineCap(FAgg.R, 0);
    return;
  }
  // A bar across which a gradient runs from light to dark, as if bevelled.
  const double w = std::clamp(length * 0.2, 2.0 * FLU, 2.5 * FLU);
  FGeometry.PointerHalfWidth = static_cast<float>(w / 2);
  const double across = a + std::numbers::pi / 2;
  const double hx = w / 2 * std::cos(across), hy = -w / 2 * std::sin(across);
  const double x1 = X(a, inner), y1 = Y(a, inner), x2 = X(a, outer), y2 = Y(a, outer);
  op.NoLine(FAgg.R);
  op.ResetPath(FAgg.R);
  op.MoveTo(FAgg.R, x1 + hx, y1 + hy);
  op.LineTo(FAgg.R, x2 + hx, y2 + hy);
  op.LineTo(FAgg.R, x2 - hx, y2 - hy);
  op.LineTo(FAgg.R, x1 - hx, y1 - hy);
  op.ClosePolygon(FAgg.R);
  op.LinearGradient(FAgg.R, x1 + hx, y1 + hy, x1 - hx, y1 - hy, 1);
  FDIB.AggSetAngleGradient(DibColour(FFill, static_cast<uint8_t>(alpha)), 32, -64, 0, 0, 1);
  op.DrawPath(FAgg.R, 0);
}
