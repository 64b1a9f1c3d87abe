#include <algorithm>
#include <cmath>
#include <vector>

#include "src/graphics/DIBmp.h"
#include "src/graphics/ShapeMath.h"
#include "src/support/FloatRows.h"

using namespace ShapeMath;

namespace {

using TCurves = std::array<std::array<int32_t, 257>, 4>;

TCurves MakeCoverageCurves() {
  constexpr double powers[4] = {1.0, 5.0 / 6.0, 2.0 / 3.0, 0.5};
  TCurves curves;
  for (size_t k = 0; k < 4; ++k)
    for (size_t j = 0; j <= 256; ++j)
      curves[k][j] = static_cast<int32_t>(std::nearbyint(256.0 * std::pow(static_cast<double>(j) / 256.0, powers[k])));
  return curves;
}

// An edge at e: n = Round(e * 256 - 0.49999997), its pixel n shr 8 and its fraction n and 255.
struct TEdge {
  int32_t Pixel;
  int32_t Fraction;
};

TEdge SplitEdge(float edge) {
  const int32_t n = RoundToInt(edge * 256.0f - 0.49999997f);
  return {n >> 8, n & 255};
}

}  // namespace

const std::array<int32_t, 257>& CoverageCurve(int32_t curve) {
  static const TCurves curves = MakeCoverageCurves();
  return curves[static_cast<size_t>(std::clamp(curve, 0, 3))];
}

TRect TDIB::ShapeBox(float left, float top, float right, float bottom) const {
  return Platform::IntersectRect({RoundToIntPlusOne(left - 0.5f), RoundToIntPlusOne(top - 0.5f),
                                  RoundToInt(right + 0.5f), RoundToInt(bottom + 0.5f)},
                                 FClipRect);
}

// ---- FillRectF ----

void TDIB::FillRectF(const TRectF& rect, uint32_t colour, int32_t alpha, int32_t curve) {
  const TEdge left = SplitEdge(rect.Left), top = SplitEdge(rect.Top);
  const TEdge right = SplitEdge(rect.Right), bottom = SplitEdge(rect.Bottom);
  const int32_t l = left.Pixel, t = top.Pixel, r = right.Pixel, b = bottom.Pixel;
  int32_t cL = 255 - left.Fraction, cT = 255 - top.Fraction, cR = right.Fraction, cB = bottom.Fraction;
  // Both edges in one column (or row): the pixel is covered by what lies between them.
  if (r < l + 1) {
    cL = (cL + cR) & 255;
    cR = 0;
  }
  if (b < t + 1) {
    cT = (cT + cB) & 255;
    cB = 0;
  }
  FillRect({l + 1, t + 1, r, b}, colour, alpha);
  const auto& table = CoverageCurve(curve);
  const auto opacity = [&](int32_t coverage) { return (table[static_cast<size_t>(coverage)] * alpha) >> 8; };
  const auto columnVisible = [&](int32_t x) { return x >= FClipRect.Left && x < FClipRect.Right; };
  const auto rowVisible = [&](int32_t y) { return y >= FClipRect.Top && y < FClipRect.Bottom; };
  if (columnVisible(l)) FillRect({l, t + 1, l + 1, b}, colour, opacity(cL));
  if (columnVisible(r)) FillRect({r, t + 1, r + 1, b}, colour, opacity(cR));
  if (rowVisible(t)) FillRect({l + 1, t, r, t + 1}, colour, opacity(cT));
  if (rowVisible(b)) FillRect({l + 1, b, r, b + 1}, colour, opacity(cB));
  const auto corner = [&](int32_t x, int32_t y, int32_t columnCoverage, int32_t rowCoverage) {
    if (columnVisible(x) && rowVisible(y)) BlendPixel(x, y, colour, opacity((columnCoverage * rowCoverage) >> 8));
  };
  corner(l, t, cL, cT);
  corner(r, t, cR, cT);
  corner(l, b, cL, cB);
  corner(r, b, cR, cB);
}

// ---- LineF ----

void TDIB::LineF(float x1, float y1, float x2, float y2, float radius, uint32_t colour, uint32_t caps, float opacity) {
  if (caps != 0) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    float theta = std::atan2(dx, dy) + 3.0f * Pi / 2.0f;
    if (theta > TwoPi) theta -= TwoPi;
    const float cosine = std::cos(theta), sine = std::sin(theta);
    const auto pull = [&](uint32_t byte) {
      return std::min(length / 2.0f, radius * static_cast<float>(byte) / 255.0f);
    };
    const float first = pull((caps >> 8) & 0xFF), second = pull((caps >> 24) & 0xFF);
    x1 += first * cosine;
    y1 -= first * sine;
    x2 -= second * cosine;
    y2 += second * sine;
  }
  const TRect box = ShapeBox(std::min(x1, x2) - radius, std::min(y1, y2) - radius, std::max(x1, x2) + radius,
                             std::max(y1, y2) + radius);
  if (Platform::IsRectEmpty(box)) return;

  // The band of columns each row can reach.
  float start, slope, span;
  if (std::fabs(y2 - y1) <= 1.0f / 65536.0f) {
    start = std::min(x1, x2) - radius;
    slope = 0.0f;
    span = (std::max(x1, x2) - std::min(x1, x2)) + 2.0f * radius;
  } else {
    slope = (x2 - x1) / (y2 - y1);
    const float halfWidth = radius / std::fabs(std::sin(std::atan2(x2 - x1, y2 - y1) + 3.0f * Pi / 2.0f));
    start = x1 - halfWidth - y1 * slope + 0.5f;
    span = 2.0f * halfWidth - 1.0f;
  }

  const float ax = x2 - x1, ay = y2 - y1;
  const float lengthSquared = ax * ax + ay * ay;
  const float scale = opacity * 256.0f;
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float rowStart = start + static_cast<float>(y) * slope;
    const int32_t from = std::max(box.Left, RoundToInt(rowStart));
    const int32_t to = std::min(box.Right - 1, RoundToInt(rowStart + span));
    const float py = static_cast<float>(y);
    for (int32_t x = from; x <= to; ++x) {
      const float px = static_cast<float>(x);
      const float t = (px - x1) * ax + (py - y1) * ay;
      float distanceSquared;
      if (t > 0.0f && t <= lengthSquared) {
        const float f = t / lengthSquared;
        const float qx = px - (x1 + f * ax), qy = py - (y1 + f * ay);
        distanceSquared = qx * qx + qy * qy;
      } else {
        const float d1 = (px - x1) * (px - x1) + (py - y1) * (py - y1);
        const float d2 = (px - x2) * (px - x2) + (py - y2) * (py - y2);
        distanceSquared = std::min(d1, d2);
      }
      const int32_t coverage = RoundToInt(std::min(scale, (radius - std::sqrt(distanceSquared)) * scale));
      if (coverage >= 256)
        SetPixel(x, y, colour);
      else if (coverage > 0)
        BlendPixel(x, y, colour, coverage);
    }
  }
}

// ---- RingF ----

void TDIB::RingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  if (Platform::IsRectEmpty(box)) return;
  const bool disc = innerR == 0.0f && !std::signbit(innerR);
  if (disc || innerR * 1.25f > outerR)
    RingSpans(box, cx, cy, innerR, outerR, colour, opacity);
  else
    RingPerPixel(box, cx, cy, innerR, outerR, colour, opacity);
}

// Whole rows of coverage through the float row primitives, then one pixel at a time through BlendPixel.
void TDIB::RingPerPixel(const TRect& box, float cx, float cy, float innerR, float outerR, uint32_t colour,
                        float opacity) {
  using namespace FloatRows;
  const int n = box.Width();
  const std::vector<float> dxSquared = ColumnSquares(box, cx);
  std::vector<float> scratch(2 * static_cast<size_t>(n));
  float* outer = scratch.data();
  float* inner = outer + n;
  std::vector<int32_t> coverage(static_cast<size_t>(n));
  const bool ring = innerR > 1.0f;
  const float r = std::max(innerR - 1.0f, SmallestRadius);
  const float outerFactor = 0.5f / outerR, innerFactor = 0.5f / r;
  const float outerSquared = outerR * outerR, innerSquared = r * r;
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float dySquared = dy * dy;
    SubtractFromConstant(outerSquared - dySquared, dxSquared.data(), outer, n);
    MultiplyConstant(outer, outerFactor, outer, n);
    ThresholdAbove(outer, 1.0f, outer, n);
    if (ring) {
      AddConstant(dxSquared.data(), dySquared, inner, n);
      SubtractConstant(inner, innerSquared, inner, n);
      MultiplyConstant(inner, innerFactor, inner, n);
      ThresholdAbove(inner, 1.0f, inner, n);
      Multiply(outer, inner, outer, n);
    }
    ThresholdBelow(outer, 0.0f, outer, n);
    MultiplyConstant(outer, opacity, outer, n);
    MultiplyConstant(outer, 256.0f, outer, n);
    ToInt32(outer, coverage.data(), n, TRounding::TowardZero, 0);
    for (int32_t x = box.Left; x < box.Right; ++x)
      BlendPixel(x, y, colour, coverage[static_cast<size_t>(x - box.Left)]);
  }
}

// Only the two anti-aliased edge bands of each row are evaluated; a disc's inside between them is a fill.
void TDIB::RingSpans(const TRect& box, float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity) {
  const bool disc = innerR == 0.0f && !std::signbit(innerR);
  const float q = disc ? outerR - 1.0f : std::max(SmallestRadius, innerR - 1.0f);
  const float outerSquared = outerR * outerR, qSquared = q * q;
  const float outerFactor = 0.5f / outerR, innerFactor = 0.5f / q;
  const float scale = opacity * 256.0f;
  const int32_t fillAlpha = RoundToInt(scale);
  const int32_t middle = std::min(box.Right, std::max(box.Left, RoundToInt(cx)));
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float dySquared = dy * dy;
    const float o = std::sqrt(std::max(0.0f, outerSquared - dySquared)) + 0.5f;
    const float i = std::sqrt(std::max(0.0f, qSquared - dySquared)) - 0.5f;
    const auto band = [&](int32_t from, int32_t to) {
      for (int32_t x = from; x < to; ++x) {
        const float dx = static_cast<float>(x) - cx;
        const float dxSquared = dx * dx;
        float c;
        if (disc) {
          c = std::min(scale, (outerSquared - dySquared - dxSquared) * outerFactor * scale);
        } else {
          c = std::min(1.0f, (outerSquared - dySquared - dxSquared) * outerFactor) *
              std::min(1.0f, (dxSquared + dySquared - qSquared) * innerFactor) * scale;
        }
        BlendPixel(x, y, colour, RoundToInt(std::max(0.0f, c)));
      }
    };
    const int32_t leftEnd = std::min(middle, RoundToIntPlusOne(cx - i));
    const int32_t rightStart = std::max(middle, RoundToInt(cx + i));
    band(std::max(box.Left, RoundToInt(cx - o)), leftEnd);
    if (disc && leftEnd < rightStart) FillRect({leftEnd, y, rightStart, y + 1}, colour, fillAlpha);
    band(rightStart, std::min(box.Right, RoundToIntPlusOne(cx + o)));
  }
}
