/*
 * Works out the handle's colour, shading strength and pointer position once, then passes them in a
 * THandle to the painter of the style's family. The classic painter goes from back to front:
 * shadow, body, middle band, two caps, and last the pointer, which receives the finished geometry.
 * H is resized on the way, while H0 keeps the resting rectangle. A gradient helper draws nothing
 * itself; it sets the fill for the shapes that follow, so it has to come before them. Blend and
 * pixel modes also persist, so code that changes one sets it back to normal.
 */
#include <algorithm>
#include <cmath>

#include "src/controls/QuickDispMetrics.h"
#include "src/controls/VectorSlider.h"
#include "src/support/ColorHelpers.h"

// The handle, the last layer of the paint, in control coordinates with fills only: what its three families
// share, and the classic handles (a rounded cap built from a body, a middle band and an upper and a lower
// cap in two passes each) with their pointers.

namespace {

// A grey of `value` in every colour channel and none in alpha: what the pixel modes add or take away.
uint32_t Grey(int32_t value) {
  // Without the clamp a value above 255 would spill into the next channel, and a negative one
  // would set high bits. 29 gives 0x1D1D1D, and -5 gives 0.
  const auto v = static_cast<uint32_t>(std::clamp(value, 0, 255));
  return v << 16 | v << 8 | v;
}

}  // namespace

// ---- shared by the families ----

void TVectorSlider::AngleGradient(const TPaint& p, double x1, double y1, double x2, double y2, TColor colour,
                                  float from, float to, float shape) {
  // The axis and the colours are set by two calls that must agree in their last argument, here 1.
  // The knob's second gradient uses 0 in both.
  p.Agg.LinearGradient(x1, y1, x2, y2, 1);
  p.DIB.AggSetAngleGradient(DibColour(colour), from, to, shape, 0, 1);
}

void TVectorSlider::Gradient(const TPaint& p, double x1, double y1, double x2, double y2, uint32_t colour1,
                             uint32_t colour2, float shape) {
  p.Agg.LinearGradient(x1, y1, x2, y2, 1);
  p.DIB.AggSetGradient(colour1, colour2, shape, 0, 1);
}

// Runs clockwise from the left side. The control point of each curve is the corner itself, so the
// curve meets both sides smoothly. Nothing here limits cx and cy: beyond half a side the straight
// runs would double back.
void TVectorSlider::QuadRoundRect(const TPaint& p, double l, double t, double r, double b, double cx, double cy) {
  const TAggCalls& agg = p.Agg;
  agg.ResetPath();
  agg.MoveTo(l, t + cy);
  agg.Curve3(l, t, l + cx, t);
  agg.LineTo(r - cx, t);
  agg.Curve3(r, t, r, t + cy);
  agg.LineTo(r, b - cy);
  agg.Curve3(r, b, r - cx, b);
  agg.LineTo(l + cx, b);
  agg.Curve3(l, b, l, b - cy);
  agg.ClosePolygon();
  agg.DrawPath(0);
}

// A dark groove across the handle at y, shaded from its top to its bottom edge.
void TVectorSlider::CarvedLine(const TPaint& p, const THandle& h, float y, float left, float right, uint32_t lower) {
  // The gradient ends half a pixel inside the rectangle, on the centres of the outer pixel rows:
  // with TU 1 and y 10 it runs from 9.5 to 10.5 while the rectangle covers 9 to 11. The fill stays
  // set afterwards, and the side dots draw their second mark with it.
  Gradient(p, h.H0.Left, y - p.TU + 0.5f, h.H0.Left, y + p.TU - 0.5f, 0xB0000000, lower, 0);
  p.Agg.Rectangle(left, y - p.TU, right, y + p.TU);
}

// The same groove laid over the handle in overlay, a grey brightened from `from` to `to`.
void TVectorSlider::OverlaidLine(const TPaint& p, const THandle& h, float y, float left, float right, float from,
                                 float to) {
  // Mid grey leaves the backdrop nearly unchanged in overlay, so a negative offset darkens the
  // handle and a positive one lightens it, whatever its colour.
  p.Agg.LinearGradient(h.H0.Left, y - p.TU + 0.5f, h.H0.Left, y + p.TU - 0.5f, 1);
  p.Agg.SetBlendMode(OverlayBlend);
  p.DIB.AggSetAngleGradient(0xFF808080, from, to, 0, 0, 1);
  p.Agg.Rectangle(left, y - p.TU, right, y + p.TU);
  p.Agg.SetBlendMode(NormalBlend);
}

// A deeper groove in hard light, for a line in the fill colour to sit in.
void TVectorSlider::ColourGroove(const TPaint& p, const THandle& h, float y, float left, float right) {
  // In hard light, greys below 0x80 darken, the lower ones more. The groove reaches TU above y but
  // 1.5 TU below it, because the coloured line fills y to y + TU and so keeps half a TU of groove
  // beneath.
  p.Agg.SetBlendMode(HardLightBlend);
  Gradient(p, h.H0.Left, y - p.TU + 0.5f, h.H0.Left, y + 1.5f * p.TU - 0.5f, 0xFF303030, 0xFF606060, 0);
  p.Agg.Rectangle(left, y - p.TU, right, y + 1.5f * p.TU);
  p.Agg.SetBlendMode(NormalBlend);
}

void TVectorSlider::PaintHandle(const TPaint& p) {
  if (FLook.HandleStyle == VSH_None) return;
  THandle h;
  h.H = p.H;
  // Pointer positions and groove gradients are taken from this copy, so they stay put while the
  // highlight resizes H.
  h.H0 = p.H;
  h.HC = FLook.HandleColor;
  if (FLook.HandlePressedColor != clNone) {
    // The weight is in 256ths: a level of 0.5 gives 128. With clNone as the pressed colour the
    // handle keeps its own colour at every level.
    h.HC = MixColors(FLook.HandlePressedColor, FLook.HandleColor, Round(FXLevel() * 256.0f));
  }
  h.HC = Opaque(h.HC);
  // 0.299, 0.587 and 0.114 over 256, in single precision.
  const auto c = static_cast<uint32_t>(h.HC);
  // Shading offsets are multiplied by this brightness, so dark handles get weaker relief: white
  // gives about 1.79, a grey of 128 gives 0.9, and black gives 0, which cancels them.
  h.HL = (static_cast<float>(c & 0xFF) * 0.001167968730442226f +
          static_cast<float>((c >> 8) & 0xFF) * 0.002292968798428774f +
          static_cast<float>((c >> 16) & 0xFF) * 0.00044531250023283064f) *
         1.8f;
  // The halving is done on integers, so the line stays a whole number of pixels from the top. A
  // height of 21 with TU 1 gives 20 / 2 = 10, leaving 10 pixels on both sides of the line; a
  // height of 20 gives 19 / 2 = 9.
  h.Y0 = h.H0.Top + static_cast<float>(Round(h.H0.Bottom - h.H0.Top - p.TU) / 2);
  p.Agg.NoLine();
  // A style without a case here is painted as a fader cap.
  switch (FLook.HandleStyle) {
    case VSH_Classic:
    case VSH_ClassicAlt:
    case VSH_ClassicChromed:
      return PaintClassicHandle(p, h);
    case VSH_SoftBumpKnob:
    case VSH_ChromeKnob:
    case VSH_ChromeKnob2:
    case VSH_SimpleEqKnob:
      return PaintKnobHandle(p, h);
    default:
      return PaintFaderHandle(p, h);
  }
}

// ---- the classic handles ----

// One pass of a cap: the handle's end `edge` (its top for the upper cap, its bottom for the lower), the
// corners c1 wide and c2 high, and the side towards the middle band at `inner`, pinched by u and drawn in
// by its side control sc.
void TVectorSlider::CapPath(const TPaint& p, const TRectF& o, bool upper, float inner, float c1, float c2, float u,
                            float sc) {
  const TAggCalls& agg = p.Agg;
  const float edge = upper ? o.Top : o.Bottom;
  // The corners lie inwards from the edge, below it for the upper cap and above it for the lower,
  // so one path serves both.
  const float corner = upper ? edge + c2 : edge - c2;
  agg.ResetPath();
  agg.MoveTo(o.Left, corner);
  agg.Curve3(o.Left, edge, o.Left + c1, edge);
  agg.HLineTo(o.Right - c1);
  agg.Curve3(o.Right, edge, o.Right, corner);
  // With sc at 0 the control point lies straight in line with the side, so the curve leaves the
  // side without a kink. With u at 0 as well it becomes a straight continuation of the side.
  agg.Curve3(o.Right - sc, inner, o.Right - u, inner);
  agg.HLineTo(o.Left + u);
  agg.Curve3(o.Left + sc, inner, o.Left, corner);
  agg.ClosePolygon();
  agg.DrawPath(0);
}

void TVectorSlider::PaintClassicHandle(const TPaint& p, THandle& h) {
  const TAggCalls& agg = p.Agg;
  const TVectorSliderHandleStyle style = FLook.HandleStyle;
  const bool chromed = style == VSH_ClassicChromed;
  const bool opening = FLook.PointerStyle == VSP_Opening || FLook.PointerStyle == VSP_Opening2;
  const float fx = FXLevel();
  const float scale = p.Metrics.Scale();
  const float hl = h.HL;
  TRectF& H = h.H;

  const float w = H.Right - H.Left;
  const float ht = H.Bottom - H.Top;
  // Whole pixels less a half: a width of 40 and a pinch of 0.1 give 3.5. The floor keeps a zero
  // pinch from turning negative.
  const float z = std::max(static_cast<float>(Round(w * FLook.HandlePinch)) - 0.5f, 0.0f);
  float i = static_cast<float>(Round(w * FLook.HandleBorder)) - 0.1f;
  const float cs = std::min(ht, w) * FLook.HandleCornerSize;
  const float ca = cs * FLook.HandleCornerAspect;
  // Distance from either end of the handle to the middle band. For a height of 30 and a
  // HandleMiddle of 0.6 it is 9, which leaves a band of 12, so a larger value means a smaller
  // band.
  float md = static_cast<float>(Round(ht * FLook.HandleMiddle * 0.5f));
  if (!chromed) {
    md += fx;
    i += fx * static_cast<float>(Round(w * 0.05f));
  }
  if (opening) md -= 2 * fx * p.LU;
  const float lw = std::max(p.TU, 1.2f);
  const float e = lw * 0.5f;
  // Taken before H is resized, so the ends move with the highlight while the band depends on md
  // alone.
  float y0 = H.Top + md;
  float y1 = H.Bottom - md;
  // The handle gets shorter as the highlight rises.
  const auto s = static_cast<float>(Round(ht * -0.05f));
  // s is negative, so both ends move inwards: a height of 40 gives -2, and at a level of 1 the
  // handle loses 4 pixels.
  H.Top -= fx * s;
  H.Bottom += fx * s;
  if (opening) {
    H.Top -= fx * p.LU;
    H.Bottom += fx * p.LU;
  }
  agg.NoLine();
  // Grown by e for the outer pass, this rectangle ends up i inside the sides of H and level with
  // its top and bottom, once H itself has been shrunk by LU below.
  const TRectF n{H.Left + e + i + p.LU, H.Top + e + p.LU, H.Right - e - i - p.LU, H.Bottom - e - p.LU};
  // Limited to half the width, so that the two corners of a cap cannot cross.
  const float cw = std::min(ca, (n.Right - n.Left) * 0.5f);

  agg.SetFillColour(ShadowColour);
  const float j = i + 2 * scale;
  QuadRoundRect(p, H.Left + scale * 0.33333334f, H.Top, H.Right - scale * 0.33333334f, H.Bottom + p.ShadowExtent - 0.3f,
                cw * 1.25f + j, j + cs * 1.25f);

  H = Grown(H, -p.LU);
  const float half = scale * 0.5f;
  const float k = std::min(i, 0.5f);
  const TRectF b{H.Left + k, H.Top - half, H.Right - k, H.Bottom + half};
  AngleGradient(p, b.Left, b.Top, b.Left, b.Bottom, h.HC, 0, -48 * hl, -0.5f);
  QuadRoundRect(p, b.Left, b.Top, b.Right, b.Bottom, cw * 1.2f + i + half, i + half + cs * 1.2f);

  agg.SetLineWidth(lw);
  const float xL = n.Left + z - e;
  const float xR = n.Right - z + e;
  agg.NoLine();
  AngleGradient(p, xL, y0, xL, y1, h.HC, (chromed ? 60 : 56) * hl, (chromed ? 24 : -8) * hl, 0);
  // Reaches one pixel past both ends; the caps are painted over the excess, which leaves no gap at
  // the seams.
  agg.Rectangle(xL, y0 - 1, xR, y1 + 1);
  // The caps add e back, so their inner sides start at the band's original ends. The pointer
  // receives the widened span.
  y0 -= e;
  y1 += e;
  agg.SetLineJoin(1);

  // The upper cap, outer pass then inner.
  {
    TRectF o = Grown(n, e);
    float inner = y0 + e, c1 = cw + e, c2 = cs + e, u = z + e, sc = e;
    // The second pass is lw smaller and covers the first except for a rim, whose different shading
    // reads as a bevel.
    for (int pass = 0; pass < 2; ++pass) {
      const bool outer = pass == 0;
      switch (style) {
        case VSH_Classic:
          AngleGradient(p, o.Left, o.Top, o.Left, y0 - u / 3, h.HC, (outer ? 48 : 5) * hl, (outer ? 92 : 80) * hl, 0);
          break;
        case VSH_ClassicChromed:
          if (outer) {
            AngleGradient(p, o.Left, o.Top, o.Left, y0, h.HC, 60 * hl, 80 * hl, 0);
          } else {
            agg.LinearGradient(o.Left, o.Top, o.Left, y0, 1);
            p.DIB.AggSetGradient3(DibColour(AddToChannels(h.HC, Round(-16 * hl))),
                                  DibColour(AddToChannels(h.HC, Round(88 * hl))),
                                  DibColour(AddToChannels(h.HC, Round(8 * hl))), 128, -0.1f, 0.1f, gtHump, 1);
          }
          break;
        default: {
          const float v = u * 0.8f;
          if (outer) {
            AngleGradient(p, o.Left, o.Top, o.Left, y0 - v, h.HC, 60 * hl, 84 * hl, 1.0f);
          } else {
            const float r = o.Top - (inner - v);
            agg.RadialGradientEx((o.Left + o.Right) * 0.5f, o.Top, r, 0, (o.Right - o.Left) / r, 1);
            p.DIB.AggSetAngleGradient(DibColour(h.HC), 16, 80 * hl, 0.5f, 0, 1);
          }
          break;
        }
      }
      CapPath(p, o, true, inner, c1, c2, u, sc);
      o = Grown(o, -lw);
      // Shrinking the pinch along with the rectangle keeps the inner side's ends in place. With z
      // 3.5 and lw 1.2 they lie at -0.6 + 4.1 and then at 0.6 + 2.9 from n.Left, 3.5 both times.
      u = std::max(u - lw, 0.0f);
      c1 = std::max(c1 - lw, 0.0f);
      c2 = std::max(c2 - lw, 0.0f);
      inner -= lw;
      sc = 0;
    }
  }
  // The lower cap, the mirror image; its corners keep their outer sizes.
  {
    TRectF o = Grown(n, e);
    float inner = y1 - e, u = z + e, sc = lw;
    const float c1 = cw + e, c2 = cs + e;
    for (int pass = 0; pass < 2; ++pass) {
      const bool outer = pass == 0;
      // These gradients run upwards from the bottom edge, so the first offset applies at the edge
      // and the second near the band.
      const float from = o.Bottom - 0.5f;
      switch (style) {
        case VSH_Classic:
          AngleGradient(p, o.Left, from, o.Left, inner + u / 3 + 0.5f, h.HC, (outer ? 22 : -5) * hl,
                        (outer ? -64 : -89) * hl, 0);
          break;
        case VSH_ClassicChromed:
          if (outer) {
            AngleGradient(p, o.Left, from, o.Left, inner + 0.5f, h.HC, 96 * hl, -20 * hl, -1.0f);
          } else {
            agg.LinearGradient(o.Left, from, o.Left, inner + 0.5f, 1);
            p.DIB.AggSetGradient3(DibColour(AddToChannels(h.HC, Round(64 * hl))),
                                  DibColour(AddToChannels(h.HC, Round(-16 * hl))),
                                  DibColour(AddToChannels(h.HC, Round(-96 * hl))), 128, 0.2f, -0.4f, gtHump, 1);
          }
          break;
        default: {
          const float v = u * 0.8f;
          if (outer) {
            AngleGradient(p, o.Left, from, o.Left, inner + v + 0.5f, h.HC, 24 * hl, -64 * hl, 0);
          } else {
            const float r = o.Bottom - (inner + v);
            agg.RadialGradientEx((o.Left + o.Right) * 0.5f, o.Bottom, r, 0, (o.Right - o.Left) / r, 1);
            p.DIB.AggSetAngleGradient(DibColour(h.HC), 24 * hl, -96 * hl, 0.5f, 0, 1);
          }
          break;
        }
      }
      CapPath(p, o, false, inner, c1, c2, u, sc);
      o = Grown(o, -lw);
      u = std::max(u - lw, 0.0f);
      inner += lw;
      sc = 0;
    }
  }
  agg.SetLineJoin(2);
  agg.NoLine();
  // The values are matched by position, so their order must follow the fields of TClassicShape. ht
  // is the height before the highlight shortened the handle.
  PaintClassicPointer(p, h, {z, y0, y1, xL, xR, b, ht, md});
}

void TVectorSlider::PaintClassicPointer(const TPaint& p, const THandle& h, const TClassicShape& shape) {
  const TAggCalls& agg = p.Agg;
  const float tu = p.TU;
  const float hl = h.HL;
  const float fx = FXLevel();
  const float half = shape.Z * 0.5f;
  const float xL = shape.XL, xR = shape.XR;
  const TRectF& b = shape.Body;
  // The carved lines sit a half thin line below the main line.
  const float carved = h.Y0 + static_cast<float>(Round(tu + 0.5f) / 2);
  switch (FLook.PointerStyle) {
    case VSP_CarvedLine:
      return CarvedLine(p, h, carved, xL - half, xR + half, 0x40000000);
    case VSP_FullCarvedLine:
      return CarvedLine(p, h, carved, b.Left, b.Right, 0x40000000);
    case VSP_CarvedLine2:
      return OverlaidLine(p, h, carved, xL - half, xR + half, -96 * hl, 48 * hl);
    case VSP_Band:
    case VSP_FullBand: {
      const bool full = FLook.PointerStyle == VSP_FullBand;
      // A tenth of the band's height, at most WholeScale: for a height of 30 and a middle of 9 it
      // is Round(1.2) = 1. The mark is then 2 * reach + TU high.
      const auto reach =
          static_cast<float>(std::min(Round((shape.Height - 2 * shape.Middle) * 0.1f), p.Metrics.WholeScale()));
      const float q = (xR - xL) * 0.12f;
      const float y = h.Y0;
      Gradient(p, h.H0.Left, y - reach + 0.5f, h.H0.Left, y + reach + tu - 0.5f, 0xE0000000, 0x78000000, -0.5f);
      agg.Rectangle(full ? b.Left : xL + q, y - reach, full ? b.Right : xR - q, y + reach + tu);
      return;
    }
    case VSP_Opening:
    case VSP_Opening2: {
      // How far each half of the slot opens. A span of 30 with TU 1 gives 2, so the half height
      // goes from 0.75 at rest to 2.75 at a level of 1.
      const float g = std::max((shape.Y1 - shape.Y0) * 0.1f - tu, tu);
      const float hh = tu * 0.75f + fx * g;
      const float y = h.Y0 + tu * 0.5f;
      Gradient(p, h.H0.Left, y - hh + 0.5f, h.H0.Left, y + hh - 0.5f, 0xA0000000, 0x80000000, 0);
      agg.Rectangle(b.Left, y - hh, b.Right, y + hh);
      if (!(fx > 0)) return;
      // A glow in the fill colour opens up as the highlight rises.
      const uint32_t c0 = DibColour(p.F, static_cast<uint8_t>(Round(fx * 255.0f)));
      // The same colour at zero alpha, so the glow fades out without changing its hue.
      const uint32_t c1 = DibColour(p.F, 0);
      const float hw = (b.Right - b.Left) * 0.5f;
      const float r = hh * 0.7f;
      if (FLook.PointerStyle == VSP_Opening2) {
        agg.SetBlendMode(HardLightBlend);
        // The ratio times the radius gives hw, which stretches the glow to the body's full width
        // whatever its height.
        agg.RadialGradientEx(b.Left + hw, y + tu * 0.5f, 6 * r, 0, hw / (6 * r), 1);
        p.DIB.AggSetGradient(c0, c1, -0.4f, gtHump, 1);
        agg.Rectangle(b.Left, y - 6 * r, b.Right, y + 6 * r);
      }
      agg.SetBlendMode(ScreenBlend);
      agg.RadialGradientEx(b.Left + hw, y, r, 0, hw / r, 1);
      p.DIB.AggSetGradient(c0, c1, 0, gtHump, 1);
      agg.Rectangle(b.Left, y - r, b.Right, y + r);
      agg.SetBlendMode(NormalBlend);
      return;
    }
    case VSP_SideDots: {
      const float reach = shape.Z * 0.25f;
      const float q = (xR - xL) * 0.1f;
      CarvedLine(p, h, carved, xL - reach, xL + q, 0x40000000);
      // Uses the gradient left by CarvedLine; it varies only with y, so it fits here as long as
      // the vertical span is the same.
      agg.Rectangle(xR - q, carved - tu, xR + reach, carved + tu);
      return;
    }
    case VSP_Grid:
      return PaintGrid(p, h, shape);
    case VSP_Holes: {
      const float c = (xL + xR) * 0.5f;
      const float q = (xR - xL) * 0.28f;
      const float r = q * 0.35f;
      const float y = h.Y0 + tu * 0.5f;
      for (int hole = -1; hole <= 1; ++hole) {
        const float x = c + static_cast<float>(hole) * q;
        agg.RadialGradient(x, y - r * 0.5f, r * 1.5f, 1);
        // The colours are set once and stay; only the gradient's centre moves from hole to hole.
        // It sits half a radius above the hole's own centre, which makes the shading lopsided.
        if (hole == -1) p.DIB.AggSetAngleGradient(DibColour(h.HC), -48 * hl, 80 * hl, 0.4f, 0, 1);
        agg.Ellipse(x, y, r, r);
      }
      return;
    }
    case VSP_ColorLine: {
      const float y = h.Y0;
      ColourGroove(p, h, y, xL - half, xR + half);
      agg.SetFillColour(DibColour(p.F));
      agg.Rectangle(xL, y, xR, y + tu);
      return;
    }
    default:
      return;
  }
}

// Grooves across the middle band, each darkened and the pixel row below it brightened.
void TVectorSlider::PaintGrid(const TPaint& p, const THandle& h, const TClassicShape& shape) {
  const float tu = p.TU;
  // Grooves repeat every 2 TU, so dividing by 4 TU fills about half the span. A span of 16 with TU
  // 1 gives 4 at rest and 5 at a level of 1; a result of 0 draws nothing.
  const int32_t n = Round((shape.Y1 - shape.Y0 + 2 * FXLevel() + 0.25f) / (4 * tu));
  const float inset = (shape.XR - shape.XL) * 0.1f;
  const float left = shape.XL + inset, right = shape.XR - inset;
  const uint32_t dark = Grey(Round(48 * h.HL));
  const uint32_t light = Grey(Round(16 * h.HL));
  // Centres the set on the main line: 4 grooves with TU 1 start at Y0 - 3 and the last ends at Y0
  // + 4, both 3.5 from the line's middle.
  float y = h.Y0 + tu - static_cast<float>(Round(static_cast<float>(n) * tu));
  for (int32_t groove = 0; groove < n; ++groove, y += 2 * tu) {
    p.DIB.SetPixelMode(TPixelMode::Subtract);
    p.DIB.FillRectF({left, y, right, y + tu}, dark, 256, 2);
    p.DIB.SetPixelMode(TPixelMode::Add);
    p.DIB.FillRectF({left, y + tu, right, y + tu + 1}, light, 256, 2);
  }
  p.DIB.SetPixelMode(TPixelMode::Normal);
}
