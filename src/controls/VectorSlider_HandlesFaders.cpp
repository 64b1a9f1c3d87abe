/*
 * Paints a cap as a raised face inside the handle's rectangle, with slanted faces filling the
 * space between the two. Pinch and middle fix the inner rectangle, the layers go on from shadow to
 * pointer, and later ones cover the overlaps of earlier ones. The arrow skips the slanted faces
 * and has a single outlined body. The reflection relies on what the rail's painter recorded in the
 * shared TPaint, so the rail has to be painted first. The pointer painter gets the inner rectangle
 * together with the pinch and the bulge.
 */
#include <algorithm>
#include <cmath>

#include "src/controls/QuickDispMetrics.h"
#include "src/controls/VectorSlider.h"
#include "src/support/ColorHelpers.h"

// The fader caps, seen in perspective: a mixer's cap with curved side faces, a flat one, and an arrow that
// points up the rail; the rail's fill mirrored on the end faces, the highlights, the pointers.

namespace {

constexpr uint32_t Black = 0xFF000000;

}  // namespace

void TVectorSlider::PaintFaderHandle(const TPaint& p, THandle& h) {
  const TAggCalls& agg = p.Agg;
  const TVectorSliderHandleStyle style = FLook.HandleStyle;
  const bool mixer = style == VSH_Mixer;
  const bool flat = style == VSH_Flat;
  const float fx = FXLevel();
  const float hl = h.HL;
  const float ws = static_cast<float>(p.Metrics.WholeScale());
  const TRectF& H = h.H;
  const float w = H.Right - H.Left;
  const float ht = H.Bottom - H.Top;
  float pinch = static_cast<float>(Round(w * FLook.HandlePinch));
  // Under the highlight the face narrows across the rail, which is in x for a vertical slider and
  // in y for a horizontal one. A width of 40 gives up to 2 pixels on both sides. H itself does not
  // change.
  if (!Horizontal()) pinch += fx * static_cast<float>(Round(w * 0.05f));
  float md = static_cast<float>(Round(ht * FLook.HandleMiddle * 0.5f));
  if (Horizontal()) md += fx * static_cast<float>(Round(ht * 0.05f));
  const float x0 = H.Left + pinch, x1 = H.Right - pinch;
  const float y0 = H.Top + md, y1 = H.Bottom - md;
  const float k = mixer ? pinch * FLook.HandleBorder : 0;

  {
    const float x = p.ShadowExtent;
    // The cap at half the width keeps the two ends of the shadow's lower edge from crossing. A
    // width of 40 and a pinch of 4 give q = 12 and d = 8.
    const float q = std::min(w * 0.5f, pinch + 0.2f * w);
    const float d = q - 0.1f * w;
    agg.NoLine();
    agg.SetFillColour(ShadowColour);
    agg.ResetPath();
    agg.MoveTo(H.Left, H.Bottom);
    agg.LineTo(H.Right, H.Bottom);
    agg.Curve4(H.Right - d, H.Bottom + x, H.Right - d, H.Bottom + x, H.Right - q, H.Bottom + x);
    agg.LineTo(H.Left + q, H.Bottom + x);
    agg.Curve4(H.Left + d, H.Bottom + x, H.Left + d, H.Bottom + x, H.Left, H.Bottom);
    agg.ClosePolygon();
    agg.DrawPath(0);
  }

  if (style != VSH_PointUp) {
    AngleGradient(p, H.Left, H.Top, H.Left, y0, h.HC, 8 * hl, (flat ? 104 : 96) * hl, flat ? 0 : -0.4f);
    // One pixel beyond y0, so that no gap shows where the face, painted next, begins.
    agg.Rectangle(H.Left, H.Top, H.Right, y0 + 1);
    AngleGradient(p, H.Left, y1, H.Left, H.Bottom, h.HC, -24 * hl, -80 * hl, 0.25f);
    agg.Rectangle(H.Left, y1 - 1, H.Right, H.Bottom);
  }
  if (flat) {
    agg.SetFillColour(DibColour(AddToChannels(h.HC, Round(48 * hl))));
    // One pixel wider than the face, but never outside H; the side faces are painted over the
    // excess later.
    agg.Rectangle(std::max(x0 - 1, H.Left), y0, std::min(x1 + 1, H.Right), y1);
  } else if (mixer) {
    // Covers the full width, because the mixer's curved side faces are cut out of it afterwards.
    AngleGradient(p, H.Left, y0, H.Left, y1, h.HC, -16 * hl, 48 * hl, 0.8f);
    agg.Rectangle(H.Left, y0, H.Right, y1);
  } else {
    // The arrow: up the left side to a shoulder, to the apex, down through the right shoulder.
    const float middle = (H.Left + H.Right) * 0.5f;
    const float left = H.Left + 2 * ws, right = H.Right - 2 * ws;
    const float bottom = H.Bottom - 2 * ws;
    const float shoulder = H.Top + 0.4f * ht;
    agg.SetFillColour(DibColour(h.HC));
    agg.SetLineColour(DibColour(AddToChannels(h.HC, -16)));
    agg.SetLineWidth(p.LU);
    agg.ResetPath();
    agg.MoveTo(left, bottom);
    agg.LineTo(left, shoulder);
    agg.LineTo(middle, H.Top + 1);
    agg.LineTo(right, shoulder);
    agg.LineTo(right, bottom);
    agg.ClosePolygon();
    // Replaces the plain fill set above. The outline keeps its own colour, since DrawPath(2) both
    // fills and strokes; the line has to be switched off again for the shapes that follow.
    AngleGradient(p, middle, H.Top, middle, H.Bottom, h.HC, -4, -52, 0);
    agg.DrawPath(2);
    agg.NoLine();
  }

  // FB is in the rail's working space, which matches the handle's control coordinates only when
  // the slider is vertical. FB and Q hold usable values only once the line rail has drawn a fill,
  // which LineFillDrawn tells.
  if (!Horizontal() && (VectorOptions() & vwReflection) && p.LineFillDrawn) {
    // The fill beyond each end of the cap shows faintly on that end's face.
    const TRectF& fb = p.FB;
    const auto reflect = [&](float end, float faceEdge, float depth, float bulge) {
      // The depth is the smaller of the face's height and the length of fill beyond that end. With
      // H.Top at 100, y0 at 109 and the fill's top at 95 it is 5, so the patch covers 100 to 105.
      // A fill ending under the cap gives a negative depth and no patch.
      if (!(depth > 0)) return;
      const float yd = end + (faceEdge > end ? depth : -depth);
      agg.LinearGradient(H.Left, end, H.Left, faceEdge, 1);
      p.DIB.AggSetGradient(DibColour(p.F, 0x40), DibColour(p.F, 0), -0.5f, 0, 1);
      agg.ResetPath();
      agg.MoveTo(fb.Left, end);
      agg.LineTo(fb.Right, end);
      agg.LineTo(fb.Right, yd);
      // The bulge has the opposite sign to the fill's own end, as in a mirror.
      agg.Curve3(p.C, yd + bulge, fb.Left, yd);
      agg.ClosePolygon();
      agg.DrawPath(0);
    };
    reflect(H.Top, y0, std::min(y0 - H.Top, H.Top - fb.Top), p.Q);
    reflect(H.Bottom, y1, std::min(H.Bottom - y1, fb.Bottom - H.Bottom), -p.Q);
  }

  if (style != VSH_PointUp) {
    // The side faces, then a faint light along the upper edges.
    const auto face = [&](float outer, float inner, float bulge) {
      agg.ResetPath();
      agg.MoveTo(outer, H.Top);
      agg.LineTo(inner, y0);
      if (mixer) {
        agg.Curve3(inner + bulge, (y0 + y1) * 0.5f, inner, y1);
      } else {
        agg.LineTo(inner, y1);
      }
      agg.LineTo(outer, H.Bottom);
      agg.ClosePolygon();
      AngleGradient(p, outer, H.Bottom, inner, H.Top, h.HC, (flat ? -32 : -24) * hl, (flat ? 8 : 24) * hl, 0);
      agg.DrawPath(0);
    };
    // A quadratic curve passes its middle at half the control point's offset, so 2 * k makes the
    // edge bulge by exactly k, the amount the pointer painter adds to the face. With k at 3 the
    // control point lies 6 out and the edge 3.
    face(H.Left, x0, -2 * k);
    face(H.Right, x1, 2 * k);
    agg.SetFillColour(0x1AFFFFFF);
    agg.ResetPath();
    agg.MoveTo(H.Left, H.Top);
    agg.LineTo(x0 + p.LU, y0 - p.LU);
    agg.LineTo(x1 - p.LU, y0 - p.LU);
    agg.LineTo(H.Right, H.Top);
    agg.LineTo(x1, y0);
    // The flat cap's light also runs down both sides, as wedges one pixel wide at y0 that taper to
    // nothing at y1.
    if (flat) {
      agg.LineTo(x1, y1);
      agg.LineTo(x1 - 1, y0);
      agg.LineTo(x0 + 1, y0);
      agg.LineTo(x0, y1);
      agg.LineTo(x0, y0);
    } else {
      agg.LineTo(x0, y0);
    }
    agg.ClosePolygon();
    agg.DrawPath(0);
    if (mixer) {
      agg.SetFillColour(0x10FFFFFF);
      agg.Rectangle(x0, y1 - 1, x1, y1);
    }
  }
  PaintFaderPointer(p, h, {x0, x1, y0, y1, pinch, k});
}

void TVectorSlider::PaintFaderPointer(const TPaint& p, const THandle& h, const TFaderShape& shape) {
  const TAggCalls& agg = p.Agg;
  const TVectorSliderHandleStyle style = FLook.HandleStyle;
  const float tu = p.TU;
  const float ws = static_cast<float>(p.Metrics.WholeScale());
  const TRectF& H = h.H;
  if (Horizontal()) {
    // The line runs upright here, centred in whole pixels on the resting handle. Combinations not
    // listed below draw no pointer.
    const float x = h.H0.Left + static_cast<float>(Round(h.H0.Right - h.H0.Left - tu) / 2);
    const float c = (shape.X0 + shape.X1) * 0.5f;
    if (FLook.PointerStyle == VSP_FullCarvedLine) {
      agg.SetFillColour(DibColour(AddToChannels(h.HC, -48)));
      agg.Rectangle(x - 0.1f * tu, shape.Y0 - 2 * tu, x + 1.1f * tu, shape.Y1 + 2 * tu);
    } else if (FLook.PointerStyle == VSP_ColorLine && style == VSH_PointUp) {
      agg.SetFillColour(Black);
      agg.Rectangle(c - tu, shape.Y0 - 2 * ws, c + tu, shape.Y1 + 2 * ws);
    } else if (FLook.PointerStyle == VSP_ColorLine && style == VSH_Mixer) {
      agg.SetFillColour(DibColour(p.F));
      agg.Rectangle(c - tu * 0.5f, shape.Y0 + ws, c + tu * 0.5f, shape.Y1 - ws);
    }
    return;
  }
  // The arrow's pointers span its body; the other caps' their face, reaching over a mixer's bulge.
  float xL = shape.X0 - shape.Bulge, xR = shape.X1 + shape.Bulge;
  if (style == VSH_PointUp) {
    // The same inset as the arrow's body in PaintFaderHandle; the two have to change together.
    xL = H.Left + 2 * ws;
    xR = H.Right - 2 * ws;
  }
  // How far grooves run onto the side faces: at most 2 TU, and never more than the pinch, so a
  // narrow side face is not overrun.
  const float m = std::min(shape.Pinch, 2 * tu);
  const float y0 = h.Y0;
  const float carved = y0 + static_cast<float>(Round(tu + 0.5f) / 2);
  switch (FLook.PointerStyle) {
    case VSP_CarvedLine:
      return CarvedLine(p, h, carved, xL - m, xR + m, 0x30000000);
    case VSP_FullCarvedLine: {
      const float reach = m * 0.5f;
      agg.SetFillColour(0x80000000);
      // A dark row above the line makes it look sunken. The line is half transparent over the side
      // faces and opaque over the face, so it seems to bend with the cap.
      agg.Rectangle(H.Left + reach, y0 - 1, H.Right - reach, y0);
      agg.SetFillColour(DibColour(p.F, 0x80));
      agg.Rectangle(H.Left + reach, y0, H.Right - reach, y0 + tu);
      agg.SetFillColour(DibColour(p.F));
      agg.Rectangle(xL, y0, xR, y0 + tu);
      return;
    }
    case VSP_CarvedLine2:
      return OverlaidLine(p, h, carved, xL - m, xR + m, -128 * h.HL, 48 * h.HL);
    case VSP_SideDots: {
      const float w = (xR - xL) * 0.1f;
      CarvedLine(p, h, carved, xL - m, xL + w, 0x30000000);
      // Drawn with the gradient CarvedLine has just set, hence the same vertical span.
      agg.Rectangle(xR - w, carved - tu, xR + m, carved + tu);
      return;
    }
    case VSP_ColorLine:
      agg.SetFillColour(DibColour(p.F));
      agg.Rectangle(xL, y0, xR, y0 + tu);
      return;
    default:
      return;
  }
}
