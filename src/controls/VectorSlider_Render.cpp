#include <algorithm>
#include <cmath>

#include "src/controls/QuickDispMetrics.h"
#include "src/controls/VectorSlider.h"
#include "src/support/ColorHelpers.h"

// The paint of a slider: the values every layer shares, the order of the layers (rail with the value fill,
// pause marks, ruler, handle), and the rails. Rails are drawn with the renderer in working space; a
// horizontal slider turns the renderer by a quarter so that they land in control space.

void TVectorSlider::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  if (!dib) return;
  const TDispMetrics& metrics = Metrics();
  TPaint p{*dib, TAggCalls(dib->Agg()), metrics, metrics.LU(), metrics.TU()};
  p.K = (Round(p.TU) & 1) == 0 ? 0.5f : 0;
  p.H = ToControl(HandleRectF(ShownPosition(), (VectorOptions() & vwSnapHandle) != 0));
  p.MarkMode = PauseMarkMode();
  p.RB = {FRailLeft, FRailTop - p.K, FRailRight, FRailBottom - p.K};
  p.BandFrom = FRulerFrom;
  p.BandTo = FRulerTo;

  TColor fill = FLook.FillColor;
  if (Options() & wwShowDisabled) fill = AddToChannels(fill, -96);
  const float fx = FXLevel();
  if (fx > 0 && (!ValueOnPause() || BypassPauses())) {
    fill = MixColors(FLook.FillPressedColor, fill, Round(fx * 256.0f));
  }
  if (fx > 0) {
    const float widening = fx * static_cast<float>(FLook.RailPressedSize - FLook.RailSize) * 0.5f;
    p.RB.Left -= widening;
    p.RB.Right += widening;
  }
  p.F = Opaque(fill);
  FillRange(ShownPosition(), p.From, p.To);
  p.ShadowExtent = FShadowExtent;
  if (OnAdjustParams) {
    TParams_VectorSlider params{p.F, p.From, p.To, p.ShadowExtent};
    OnAdjustParams(this, params);
    p.F = params.FillColor;
    p.From = params.FillStart;
    p.To = params.FillEnd;
    p.ShadowExtent = params.ShadowExtent;
  }
  p.From -= p.K;
  p.To -= p.K;
  p.C = (p.RB.Left + p.RB.Right) * 0.5f;
  p.RC = Opaque(RailColor());
  p.RD = AddToChannels(p.RC, Lum(p.RC, -80));

  if (p.Agg) {
    // Clipped as the bitmap is, composed normally, and for a horizontal slider turned so that working
    // coordinates land in control space.
    dib->ResetAggTransform();
    dib->SetClipRect(dib->ClipRect(), cfSetAggClipBox);
    p.Agg.SetBlendMode(NormalBlend);
    if (Horizontal()) dib->AggRotateAround(0, Width(), QuarterTurn, 0, -Width());
  }
  p.Agg.NoLine();
  PaintRail(p);
  if (Horizontal() && p.Agg) dib->ResetAggTransform();
  PaintPauseMarks(p);
  PaintRuler(p);
  if (Min() < Max()) PaintHandle(p);
}

void TVectorSlider::BulgedBar(const TPaint& p, const TRectF& b, float q) {
  const TAggCalls& agg = p.Agg;
  agg.ResetPath();
  agg.MoveTo(b.Left, b.Top);
  agg.Curve3(p.C, b.Top - q, b.Right, b.Top);
  agg.LineTo(b.Right, b.Bottom);
  agg.Curve3(p.C, b.Bottom + q, b.Left, b.Bottom);
  agg.ClosePolygon();
  agg.DrawPath(0);
}

void TVectorSlider::PaintRail(TPaint& p) {
  switch (FLook.RailStyle) {
    case VSR_None:
      return;
    case VSR_Line:
      return PaintLineRail(p, std::min(static_cast<float>(Round((p.RB.Right - p.RB.Left) * 0.5f)), 4 * p.LU));
    case VSR_Carved:
      return PaintCarvedRail(p);
    default:
      return PaintGaugeRail(p);
  }
}

// A bar in the dark rail colour, the fill over it; a handler may move the fill's ends or take it away.
void TVectorSlider::PaintLineRail(TPaint& p, float q) {
  p.Agg.SetFillColour(DibColour(p.RD));
  BulgedBar(p, p.RB, q);
  if (!(VectorOptions() & vwFillRail)) return;
  TColor fill = p.F;
  TRectF fb{p.RB.Left, p.From, p.RB.Right, p.To};
  if (OnAdjustFilling) {
    TColor pressed = FLook.FillPressedColor;
    TRect r{static_cast<int32_t>(std::trunc(p.RB.Left)), static_cast<int32_t>(std::trunc(p.From)),
            static_cast<int32_t>(std::trunc(p.RB.Right)), static_cast<int32_t>(std::trunc(p.To))};
    OnAdjustFilling(this, fill, pressed, r);
    fb.Top = static_cast<float>(r.Top);
    fb.Bottom = static_cast<float>(r.Bottom);
  }
  if (fb.Top == fb.Bottom) return;
  p.Agg.SetFillColour(DibColour(fill));
  BulgedBar(p, fb, q);
  p.LineFillDrawn = true;
  p.FB = fb;
  p.Q = q;
}

// An outline, a body inside it and the fill over the body; the dark-centre styles darken the body.
void TVectorSlider::PaintGaugeRail(TPaint& p) {
  const TVectorSliderRailStyle style = FLook.RailStyle;
  const float o = p.LU * FLook.RailOutline;
  const float h = (p.RB.Right - p.RB.Left) * 0.5f;
  const TRectF outline = Grown(p.RB, o);
  const TColor outlineColour = style == VSR_GaugeDarkCenterAlt ? AddToChannels(p.RD, Lum(p.RD, -160)) : p.RD;
  p.Agg.SetFillColour(DibColour(outlineColour));
  if (style == VSR_Gauge) {
    // The ends reach beyond the track by a share of the handle's extent across the rail.
    const float e = std::max(static_cast<float>(Round((p.H.Bottom - p.H.Top) * 0.15f)), h);
    p.Agg.RoundedRect(outline.Left, outline.Top - e, outline.Right, outline.Bottom + e, h + o);
  } else {
    BulgedBar(p, outline, p.LU);
  }
  const TRectF& inner = p.RB;
  if (!(inner.Right > inner.Left)) return;
  int32_t darkening = -32;
  if (style == VSR_GaugeDarkCenter) darkening = -255;
  if (style == VSR_GaugeDarkCenterAlt) darkening = -170;
  p.Agg.SetFillColour(DibColour(AddToChannels(p.RC, Lum(p.RC, darkening))));
  BulgedBar(p, inner, p.LU);
  if (!(VectorOptions() & vwFillRail)) return;
  p.Agg.SetFillColour(DibColour(p.F));
  BulgedBar(p, {inner.Left, p.From, inner.Right, p.To}, p.LU);
}

// A groove across the whole width, a lighter bar in it and the fill; the ruler keeps off the groove's edge.
void TVectorSlider::PaintCarvedRail(TPaint& p) {
  const float q = 2 * p.LU;
  const auto across = static_cast<float>(CrossSize());
  const auto g = static_cast<float>(Round(across * 0.15f));
  p.Agg.SetFillColour(DibColour(p.RD));
  p.Agg.RoundedRect(0, p.RB.Top + FHandleTop - g + p.K, across, p.RB.Bottom + FHandleBottom + g + p.K - 1, g);
  p.RD = AddToChannels(p.RD, Lum(p.RD, 120));
  p.Agg.SetFillColour(DibColour(p.RD));
  BulgedBar(p, p.RB, q);
  if (VectorOptions() & vwFillRail) {
    p.Agg.SetFillColour(DibColour(p.F));
    BulgedBar(p, {p.RB.Left, p.From, p.RB.Right, p.To}, q);
  }
  p.BandFrom += 3 * p.LU;
  p.BandTo -= 3 * p.LU;
}
