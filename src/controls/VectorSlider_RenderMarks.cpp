/*
 * Paints what flanks a slider's rail: one mark per pause in a chosen shape, and ruler ticks whose
 * lengths follow their sizes. PaintPauseMarks and PaintRuler both take one paint's measures from
 * TPaint and turn a position into a place along the track as FTrackStart plus position times
 * FTrackLength. The sums are done as across and along; a vertical slider uses them as x and y, a
 * horizontal one swaps them and mirrors along against the width. Side 0 lies at BandFrom and side
 * 1 at BandTo.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "src/controls/QuickDispMetrics.h"
#include "src/controls/VectorSlider.h"

// The pause marks beside the rail and the ruler's ticks, drawn with the bitmap's shapes (the horseshoes and
// the fill between ticks with the renderer) in control coordinates worked out from the working ones.

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t FullOpacity = 256;

// How long a ruler style draws its ticks (the big ones always at full length) and how opaque the small ones.
struct TRulerRecipe {
  float SmallFactor;
  int32_t SmallOpacity;
  bool Inward;
  bool FillBetween;
};

// VSRU_Transparent tells small ticks apart by opacity, 96 of 256, while the other styles shorten
// them to a half or two thirds.
TRulerRecipe RecipeOf(TVectorSliderRulerStyle style) {
  switch (style) {
    case VSRU_Transparent:
      return {1.0f, 96, false, false};
    case VSRU_RulerIn:
      return {0.5f, FullOpacity, true, false};
    case VSRU_InterFillIn:
      return {0.5f, FullOpacity, true, true};
    case VSRU_InterFill:
      return {0.6666666865348816f, FullOpacity, false, true};
    default:
      return {0.6666666865348816f, FullOpacity, false, false};
  }
}

}  // namespace

void TVectorSlider::PaintPauseMarks(const TPaint& p) {
  if (p.MarkMode <= 1) return;
  const TDispMetrics& metrics = p.Metrics;
  const bool horizontal = Horizontal();
  const auto width = static_cast<float>(Width());
  // A positive RulerPan leaves only side 0, a negative one only side 1, and 0 draws both.
  const bool sides[2] = {FLook.RulerPan >= 0, FLook.RulerPan <= 0};
  // The cast comes before the subtraction, so a wide integer range cannot overflow.
  const double valuePosition = (static_cast<double>(Value()) - Min()) * RangeScale();
  const bool snap = (VectorOptions() & vwSnapRuler) != 0;
  const auto scaled = [&metrics](float x) { return static_cast<float>(metrics.ScaleRound(x)); };

  for (const int32_t pause : Pauses()) {
    const double position = (static_cast<double>(pause) - Min()) * RangeScale();
    double place = FTrackStart + position * FTrackLength;
    if (snap) place = std::nearbyint(place);
    const auto y = static_cast<float>(place);
    // Comparing doubles exactly works here because both positions come from the same expression,
    // so equal integers give equal results.
    const TColor colour = position == valuePosition && !(Options() & wwShowDisabled) ? p.F : p.RD;
    switch (FLook.PauseStepStyle) {
      case VSPS_Dot: {
        const float d = scaled(3), g = scaled(1);
        // With d = 3 and g = 1, r is 2 and l is -2, which puts the centres at BandFrom - 3 and
        // BandTo + 2, outside the band.
        const float r = d * 0.5f + 0.5f;
        const float l = r - (d + g);
        const float across[2] = {p.BandFrom + l - 1, p.BandTo - l};
        for (int side = 0; side < 2; ++side) {
          if (!sides[side]) continue;
          const float s = across[side];
          if (horizontal) {
            p.DIB.RingF(width + p.K - 1 - y, s, 0, r, DibColour(colour), 1.0f);
          } else {
            p.DIB.RingF(s, y - p.K, 0, r, DibColour(colour), 1.0f);
          }
        }
        break;
      }
      case VSPS_Bar:
      case VSPS_Ruler: {
        const bool bar = FLook.PauseStepStyle == VSPS_Bar;
        const float t = scaled(bar ? 1.0f : 2.0f);
        // The half length along the track. A bar lies along the rail, 1 across and 5 along at
        // scale 1; a VSPS_Ruler mark is 2 across and only TU along.
        const float a = bar ? 2.5f * metrics.Scale() : p.TU * 0.5f;
        const float g = scaled(1);
        const float across[2] = {p.BandFrom - (t + g), p.BandTo + g};
        const float z = horizontal ? width + p.K - 0.5f : p.K - 0.5f;
        for (int side = 0; side < 2; ++side) {
          if (!sides[side]) continue;
          const float s = across[side];
          const TRectF box =
              horizontal ? TRectF{z - y - a, s, z - y + a, s + t} : TRectF{s, y - a - z, s + t, y + a - z};
          p.DIB.FillRectF(box, DibColour(colour), FullOpacity, 0);
        }
        break;
      }
      case VSPS_HorseShoe: {
        // This leaves the switch, not the loop.
        if (!p.Agg) break;
        const float d = scaled(5), j = scaled(3);
        // Half the line width comes off the radius so that the stroke's outer edge stays at d / 2:
        // with d = 5 and LU = 1, a is 2.
        const float a = d * 0.5f - p.LU * 0.5f;
        const float l = d * 0.5f - j;
        const float across[2] = {p.BandFrom + l, p.BandTo - l};
        const float z = horizontal ? width + p.K - 0.5f : p.K - 0.5f;
        p.Agg.NoFill();
        p.Agg.SetLineWidth(p.LU);
        p.Agg.SetLineColour(DibColour(colour));
        for (int side = 0; side < 2; ++side) {
          if (!sides[side]) continue;
          // Each half ellipse opens towards the rail.
          const float s = across[side];
          // The longer radius, 1.5 a, runs along the track in both orientations.
          if (horizontal) {
            p.Agg.Arc(z - y, s, 1.5 * a, a, side == 0 ? Pi : 2 * Pi, Pi);
          } else {
            p.Agg.Arc(s, y - z, a, 1.5 * a, side == 0 ? Pi / 2 : 3 * Pi / 2, Pi);
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

// Ticks beside the rail, from the rail outwards or from the band's edges inwards, lit where the value's fill
// (or its pause) is; two styles fill the room between the ticks' ends faintly.
void TVectorSlider::PaintRuler(const TPaint& p) {
  if (FLook.RulerStyle == VSRU_None || RulerMarks().empty()) return;
  const TRulerRecipe recipe = RecipeOf(FLook.RulerStyle);
  const bool horizontal = Horizontal();
  const auto width = static_cast<float>(Width());
  const float gap = p.LU * FLook.RulerGap;
  float start[2] = {p.RB.Left - gap, p.RB.Right + gap};
  float room[2] = {start[0] - p.BandFrom, p.BandTo - start[1]};
  const bool drawn[2] = {room[0] >= 0, room[1] > 0};
  // Inward ticks start at the band's edge, and the negated room turns them towards the rail: from
  // BandFrom 2 with a room of 8, a full tick ends at 2 + (-8)(-1) = 10. The drawn flags test the
  // sign of the room, so they have to be taken before this.
  if (recipe.Inward) {
    start[0] = p.BandFrom;
    start[1] = p.BandTo;
    room[0] = -room[0];
    room[1] = -room[1];
  }
  const float direction[2] = {-1, 1};

  // The lit range: the value's own fill, or its pause when the ruler marks pauses.
  double litFrom = 1, litTo = 0;
  const double valuePosition = (static_cast<double>(Value()) - Min()) * RangeScale();
  // Until a branch sets them, litFrom 1 and litTo 0 form an empty range and no tick is lit.
  if (VectorOptions() & vwFillRuler) {
    float from = 0, to = 0;
    FillRange(valuePosition, from, to);
    litFrom = std::min(from, to);
    litTo = std::max(from, to);
  } else if (FLook.PauseStepStyle == VSPS_InRuler && !BypassPauses() && ValueOnPause()) {
    litFrom = litTo = FTrackStart + valuePosition * FTrackLength;
  }

  const bool snap = (VectorOptions() & vwSnapRuler) != 0;
  // Centres a tick on its pixel: with K = 0, TU = 1 covers y to y + 1 and TU = 3 covers y - 1 to y
  // + 2.
  const float g = (p.TU - 1) * -0.5f - p.K;
  if (recipe.FillBetween) p.Agg.SetFillColour(DibColour(p.RD, 0x38));
  // The previous drawn tick of each side: its outer end and where the room before it ends.
  bool havePrevious[2] = {false, false};
  float previousEnd[2] = {0, 0};
  float previousEdge[2] = {0, 0};
  for (const TRulerMark& mark : RulerMarks()) {
    double place = FTrackStart + static_cast<double>(mark.Position) * FTrackLength;
    // The colour is chosen before the snap: with litTo 9.8 a tick at 9.6 is lit, but rounded to 10
    // it would not be.
    const TColor colour = litFrom <= place && place <= litTo ? p.F : p.RD;
    if (snap) place = std::nearbyint(place);
    const auto y = static_cast<float>(place);
    const bool big = mark.Size < 0;
    const float size = std::fabs(mark.Size);
    const float factor = big ? 1.0f : recipe.SmallFactor;
    const int32_t opacity = big ? FullOpacity : recipe.SmallOpacity;
    for (int side = 0; side < 2; ++side) {
      if (!drawn[side]) continue;
      const float length = size * factor * room[side];
      // A skipped tick also leaves the previous one recorded, so the next fill spans across it.
      if (length == 0) continue;
      float from = start[side];
      float to = start[side] + length * direction[side];
      if (to < from) std::swap(from, to);
      const TRectF tick = horizontal ? TRectF{width - (y + g + p.TU), from, width - (y + g), to}
                                     : TRectF{from, y + g, to, y + g + p.TU};
      p.DIB.FillRectF(tick, DibColour(colour), opacity, 0);
      if (!recipe.FillBetween) continue;
      // Big ticks use the small factor here too, so the fill's outline does not jump at them.
      const float end = start[side] + size * recipe.SmallFactor * room[side] * direction[side];
      if (havePrevious[side]) {
        const float c = y + g + p.TU + p.LU;
        const float e = previousEdge[side];
        // Moves the corners onto the line joining the two ticks' ends. With LU = TU = 1, g = 0 and
        // ticks at 20 and then 10, e is 19, c is 12 and the divisor is 10, the distance between
        // the ticks. Ends of 8 and 4 give an adjust of 0.6, so the edge runs from 4.6 at c to 7.4
        // at e.
        const float adjust = (previousEnd[side] - end) / (e - c + 3 * p.LU) * p.LU * 1.5f;
        const auto point = [&](float across, float along) {
          return horizontal ? std::pair<double, double>{width - along, across}
                            : std::pair<double, double>{across, along};
        };
        const auto [x0, y0] = point(end + adjust, c);
        const auto [x1, y1] = point(start[side], c);
        const auto [x2, y2] = point(start[side], e);
        const auto [x3, y3] = point(previousEnd[side] - adjust, e);
        p.Agg.ResetPath();
        p.Agg.MoveTo(x0, y0);
        p.Agg.LineTo(x1, y1);
        p.Agg.LineTo(x2, y2);
        p.Agg.LineTo(x3, y3);
        p.Agg.ClosePolygon();
        p.Agg.DrawPath(0);
      }
      havePrevious[side] = true;
      previousEnd[side] = end;
      previousEdge[side] = y + g - p.LU;
    }
  }
}
