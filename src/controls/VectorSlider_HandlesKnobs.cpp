/*
 * Draws a knob around a fixed centre whose radius shrinks as the highlight rises, then passes the
 * radius inside the rim to the pointer painter. The equaliser's knob is a plain frame; the others
 * stack shadow, dark ring, shaded face and, for the chromes, an added shine. Work is split between
 * the vector renderer and direct pixel calls on the bitmap, whose centres are given half a pixel
 * lower.
 */
#include <algorithm>
#include <cmath>

#include "src/controls/QuickDispMetrics.h"
#include "src/controls/VectorSlider.h"
#include "src/support/ColorHelpers.h"

// The round knobs that slide along the rail: a soft bump, two chromes with an added shine, and the plain
// ring of an equaliser's knob; their pointers.

namespace {

constexpr uint32_t White = 0xFFFFFFFF;

}  // namespace

void TVectorSlider::PaintKnobHandle(const TPaint& p, THandle& h) {
  const TAggCalls& agg = p.Agg;
  const TVectorSliderHandleStyle style = FLook.HandleStyle;
  const TRectF& H = h.H;
  const float fx = FXLevel();
  float r = (H.Right - H.Left) * 0.5f;
  const float cx = H.Left + r;
  const float cy = H.Top + r;
  // The centre is fixed before this, so the knob shrinks in place: a width of 40 takes the radius
  // from 20 to 18 at a level of 1.
  r += fx * static_cast<float>(Round((H.Right - H.Left) * -0.05f));
  // K is 0.5 when the rounded TU is even and 0 when it is odd, so only an odd line width takes
  // half a pixel off the radius.
  if (Horizontal()) r = r - 0.5f + p.K;
  const float s = std::max(p.LU * 0.8f, 1.4f);
  float ri = r - s * 0.5f - p.LU;

  if (style != VSH_SimpleEqKnob) {
    // An egg-shaped shadow reaching the shadow's extent below the knob.
    const float r1 = r - p.LU;
    agg.SetFillColour(ShadowColour);
    agg.ResetPath();
    agg.MoveTo(cx - r1, cy);
    agg.ArcTo(r1, r + p.ShadowExtent, 0, false, false, cx + r1, cy);
    agg.ArcTo(r1, ri, 0, false, true, cx - r1, cy);
    agg.ClosePolygon();
    agg.DrawPath(0);
  }
  if (style == VSH_SimpleEqKnob) {
    // Uses H and the unmixed HandleColor, so neither the highlight nor the pressed colour alters
    // this ring; only the pointer's radius follows the level.
    const TRect ring{Round(H.Left), Round(H.Top), Round(H.Right), Round(H.Bottom)};
    p.DIB.FrameRoundRect(ring, p.Metrics.ScaleRound(2), p.Metrics.ScaleRound(2), DibColour(Opaque(FLook.HandleColor)),
                         256, TCorners::All);
  } else {
    const bool soft = style == VSH_SoftBumpKnob;
    p.DIB.RingF(cx - 0.5f, cy - 0.5f, ri, r + 0.5f, DibColour(DarkenBelow(h.HC, p.RD, 80, 60)), 1.0f);
    ri -= s * 0.5f;
    // Centred on the knob's top with a radius of 2 * r, so the shading reaches its last tone
    // exactly at the bottom. The second gradient covers the upper half only, and both must be set
    // before AggRing draws.
    agg.RadialGradient(cx, cy - r, 2 * r, 1);
    p.DIB.AggSetAngleGradient(DibColour(h.HC), soft ? 24 : 20, soft ? -28 : -32, soft ? 0.05f : 0, 0, 1);
    agg.LinearGradient(cx, cy - r, cx, cy, 0);
    p.DIB.AggSetAngleGradient(DibColour(h.HC), soft ? 60 : 56, soft ? -8 : -12, 0, 0, 0);
    p.DIB.AggRing(cx, cy, ri, s);
    if (!soft) {
      // A shine added over the face: two lobes, turning with the highlight on the second chrome.
      const bool second = style == VSH_ChromeKnob2;
      p.DIB.SetPixelMode(TPixelMode::Add);
      p.DIB.AngularRingF(cx - 0.5f, cy - 0.5f, 0, ri + 0.5f + s, White, 0.25f + fx * 0.05f, 2,
                         second ? arHump | arFadeToCentre : arSquared | arFadeToCentre, second ? fx * QuarterTurn : 0,
                         1.0f, 0.2f, second ? 0 : -0.2f * fx);
      // Set back before the pointer, whose dots are drawn by the same bitmap and would otherwise
      // be added to the face.
      p.DIB.SetPixelMode(TPixelMode::Normal);
    }
  }
  agg.NoLine();
  r -= s;
  PaintKnobPointer(p, h, cx, cy, r);
}

void TVectorSlider::PaintKnobPointer(const TPaint& p, const THandle& h, float cx, float cy, float r) {
  const TAggCalls& agg = p.Agg;
  const float tu = p.TU;
  // Negative, so subtracting it moves the ends inwards, clear of the round edge. With cx 20 and r
  // 10 the groove runs from 12 to 28.
  const float q = -0.2f * r;
  const float xL = cx - r, xR = cx + r;
  const float y0 = h.Y0;
  if (Horizontal()) {
    if (FLook.PointerStyle != VSP_ColorLine) return;
    const float x = h.H0.Left + static_cast<float>(Round(h.H0.Right - h.H0.Left - tu) / 2);
    agg.SetFillColour(DibColour(p.F));
    agg.Rectangle(x, cy - 0.6f * r, x + tu, cy + 0.6f * r);
    return;
  }
  const float carved = y0 + static_cast<float>(Round(tu + 0.5f) / 2);
  switch (FLook.PointerStyle) {
    case VSP_CarvedLine:
      return CarvedLine(p, h, carved, xL - q, xR + q, 0x40000000);
    case VSP_CarvedLine2:
      return OverlaidLine(p, h, carved, xL - q, xR + q, -96 * h.HL, 48 * h.HL);
    case VSP_FullCarvedLine:
      return CarvedLine(p, h, carved, xL, xR, 0x40000000);
    case VSP_Band:
    case VSP_FullBand: {
      const float w = (xR - xL) * 0.12f;
      Gradient(p, h.H0.Left, y0 - tu + 0.5f, h.H0.Left, y0 + 2 * tu - 0.5f, 0xA0000000, 0x30000000, 0);
      agg.Rectangle(xL + w, y0 - tu, xR - w, y0 + 2 * tu);
      return;
    }
    case VSP_SideDots: {
      const float w = (xR - xL) * 0.15f;
      CarvedLine(p, h, carved, xL, xL + w, 0x40000000);
      // The gradient from CarvedLine is still set and serves the right mark too.
      agg.Rectangle(xR - w, carved - tu, xR, carved + tu);
      return;
    }
    case VSP_ColorLine: {
      ColourGroove(p, h, y0, xL - q, xR + q);
      // Half a TU further in than the groove at both ends: with the numbers above and TU 1 the
      // line runs from 12.5 to 27.5.
      const float inner = q - tu * 0.5f;
      agg.SetFillColour(DibColour(p.F));
      agg.Rectangle(xL - inner, y0, xR + inner, y0 + tu);
      return;
    }
    case VSP_ColorDots: {
      const float w = (xR - xL) * 0.15f;
      for (const float x : {xL + w - 0.5f, xR - w - 0.5f}) {
        // An inner radius of 0 makes the ring a full disc. Half of TU is added to y to centre it
        // on the pointer line.
        p.DIB.RingF(x, y0 - 0.5f + tu * 0.5f, 0, tu * 1.5f + 0.5f, DibColour(p.F), 1.0f);
      }
      return;
    }
    default:
      return;
  }
}
