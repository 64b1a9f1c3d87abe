/*
 * Draws anti-aliased rectangles, thick lines, discs and rings from float coordinates. FillRectF
 * takes coverage from edge fractions, while LineF and RingF turn a pixel's distance from the shape
 * into coverage scaled by opacity, computing whole rows of values with DspRows. LineF and
 * RingSpans gather spans of many rows in a batch that their flush evaluates and draws, so one more
 * flush must follow the last row.
 */
#include <algorithm>
#include <cmath>

#include "src/graphics/DIBmp.h"
#include "src/graphics/DspRows.h"
#include "src/graphics/ShapeMath.h"

using Platform::TRect;

using namespace ShapeMath;

namespace {

using TCurves = std::array<std::array<int32_t, 257>, 4>;

// Powers of 1 and below lift middling coverage and leave 0 and 256 where they are: with power 0.5,
// entry 64 becomes 256 * sqrt(0.25) = 128. The 257 entries let 256 itself be an index.
TCurves MakeCoverageCurves() {
  constexpr double powers[4] = {1.0, 5.0 / 6.0, 2.0 / 3.0, 0.5};
  TCurves curves;
  for (size_t k = 0; k < 4; ++k)
    for (size_t j = 0; j <= 256; ++j)
      curves[k][j] = static_cast<int32_t>(std::nearbyint(256.0 * std::pow(static_cast<double>(j) / 256.0, powers[k])));
  return curves;
}

// An edge's pixel and its fraction (of 256).
struct TEdge {
  int32_t Pixel;
  int32_t Fraction;
};

// The four edges (left, top, right, bottom) at once: n = Round(e * 256 - 0.49999997), the pixel n >> 8
// and the fraction n & 255.
std::array<TEdge, 4> SplitEdges(const TRectF& rect) {
  // Edge 3.25 scales to 832 and ends as pixel 3, fraction 64. The shift and mask also split
  // negative edges: -0.25 gives -64, which is pixel -1 with fraction 192.
  float scaled[4] = {rect.Left, rect.Top, rect.Right, rect.Bottom};
  DspRows::MultiplyConstant(scaled, 256.0f, 4);
  DspRows::SubtractConstant(scaled, 0.49999997f, 4);
  int32_t n[4];
  DspRows::ToInt32(scaled, n, 4, FloatRows::TRounding::NearestEven);
  std::array<TEdge, 4> edges;
  for (size_t i = 0; i < 4; ++i) edges[i] = {n[i] >> 8, n[i] & 255};
  return edges;
}

// The rows of a batch of a segment's pixels: their coordinates, what their rows contribute, and work.
struct TSegmentRows {
  float* X;            // the column, then the squared distance from the projection
  float* Y;            // the row, then its part of that distance
  float* RowAlong;     // (y - Y1)(Y2 - Y1)
  float* RowToFirst;   // (y - Y1)^2
  float* RowToSecond;  // (y - Y2)^2
  float* FromFirst;    // x - X1
  float* Along;        // the projection t
  float* Fraction;
  float* Work;
  float* Distance;  // the squared distances
  static constexpr size_t Count = 10;
};

// A segment from P1 to P2 and the squared distances of pixels from it: to the nearest point of the segment
// where the pixel's projection t = (p - P1) . (P2 - P1) falls within 0 < t <= |P2 - P1|^2, else to the
// nearer end point.
class TSegment {
 public:
  TSegment(float x1, float y1, float x2, float y2)
      : X1(x1), Y1(y1), X2(x2), Y2(y2), AX(x2 - x1), AY(y2 - y1), LengthSquared(AX * AX + AY * AY) {}

  // Puts `count` pixels of row y from column `first` into the rows from number k on.
  void Gather(const TSegmentRows& rows, int32_t k, int32_t first, int32_t count, float y) const {
    const float along = (y - Y1) * AY, toFirst = (y - Y1) * (y - Y1), toSecond = (y - Y2) * (y - Y2);
    for (int32_t i = 0; i < count; ++i) {
      rows.X[k + i] = static_cast<float>(first + i);
      rows.Y[k + i] = y;
      rows.RowAlong[k + i] = along;
      rows.RowToFirst[k + i] = toFirst;
      rows.RowToSecond[k + i] = toSecond;
    }
  }

  // The squared distances of the first n pixels, into rows.Distance. Both formulas are computed for every
  // pixel; the test picks one.
  void SquaredDistances(const TSegmentRows& rows, int32_t n) const {
    using namespace DspRows;
    // X and Y are input first and are overwritten further down, so the rows must be gathered
    // afresh before another call, and the end-point distances have to be taken before the
    // projection part.
    SubtractConstant(rows.X, X1, rows.FromFirst, n);
    MultiplyConstant(rows.FromFirst, AX, rows.Along, n);
    Add(rows.RowAlong, rows.Along, n);
    // To the nearer end: min(|p - P1|^2, |p - P2|^2).
    Square(rows.FromFirst, rows.Distance, n);
    Add(rows.RowToFirst, rows.Distance, n);
    SubtractConstant(rows.X, X2, rows.Work, n);
    Square(rows.Work, n);
    Add(rows.RowToSecond, rows.Work, n);
    MinimumInto(rows.Work, rows.Distance, n);
    // To the projection: |p - (P1 + (t / |P2 - P1|^2)(P2 - P1))|^2.
    DivideConstant(rows.Along, LengthSquared, rows.Fraction, n);
    MultiplyConstant(rows.Fraction, AX, rows.Work, n);
    AddConstant(rows.Work, X1, n);
    Subtract(rows.Work, rows.X, n);
    Square(rows.X, n);
    MultiplyConstant(rows.Fraction, AY, rows.Work, n);
    AddConstant(rows.Work, Y1, n);
    Subtract(rows.Work, rows.Y, n);
    Square(rows.Y, n);
    Add(rows.Y, rows.X, n);
    // For a segment from (0, 0) to (10, 0), pixel (4, 3) has t 40 of 100 and takes the
    // projection's 9; pixel (12, 3) has t 120, beyond the end, and takes the smaller of 153 and
    // 13.
    for (int32_t k = 0; k < n; ++k)
      if (Projected(rows.Along[k])) rows.Distance[k] = rows.X[k];
  }

 private:
  // A segment of zero length has t 0 and fails the test, so the 0 / 0 fractions computed for it
  // are not used and it is drawn as a dot.
  bool Projected(float t) const { return t > 0.0f && t <= LengthSquared; }

  float X1, Y1, X2, Y2;
  // Members are initialised in the order declared, so AX and AY must stay ahead of LengthSquared,
  // which is computed from them.
  float AX, AY, LengthSquared;
};

}  // namespace

const std::array<int32_t, 257>& CoverageCurve(int32_t curve) {
  static const TCurves curves = MakeCoverageCurves();
  return curves[static_cast<size_t>(std::clamp(curve, 0, 3))];
}

TRect TDIB::ShapeBox(float left, float top, float right, float bottom) const {
  // Right and bottom are exclusive, and the intersection with FClipRect keeps the loops over the
  // box from reaching pixels outside it.
  return Platform::IntersectRect({RoundToIntPlusOne(left - 0.5f), RoundToIntPlusOne(top - 0.5f),
                                  RoundToInt(right + 0.5f), RoundToInt(bottom + 0.5f)},
                                 FClipRect);
}

// ---- FillRectF ----

void TDIB::FillRectF(const TRectF& rect, uint32_t colour, int32_t alpha, int32_t curve) {
  const auto [left, top, right, bottom] = SplitEdges(rect);
  const int32_t l = left.Pixel, t = top.Pixel, r = right.Pixel, b = bottom.Pixel;
  // Coverage of the boundary columns and rows, up to 255. Left 2.25 and right 5.5 give cL 191 in
  // column 2 and cR 128 in column 5, with columns 3 and 4 filled at full alpha.
  int32_t cL = 255 - left.Fraction, cT = 255 - top.Fraction, cR = right.Fraction, cB = bottom.Fraction;
  // Both edges in one column (or row): the pixel is covered by what lies between them.
  if (r < l + 1) {
    // The two parts overlap by a whole pixel, which the mask takes off: 2.25 to 2.75 gives 191 +
    // 192 = 383, and 127 remains, about half.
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
  // A corner pixel is covered by the product of its column's and row's shares; 191 and 128 give
  // 95. A share set to 0 above turns its corners off.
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
    // The turn by three quarters makes the cosine dx / length and the sine -dy / length, which is
    // why y moves with the opposite sign to x.
    float theta = std::atan2(dx, dy) + 3.0f * Pi / 2.0f;
    if (theta > TwoPi) theta -= TwoPi;
    const float cosine = std::cos(theta), sine = std::sin(theta);
    // Byte 255 pulls an end in by the full radius; the limit of half the length keeps the two ends
    // from passing each other.
    const auto pull = [&](uint32_t byte) {
      return std::min(length / 2.0f, radius * static_cast<float>(byte) / 255.0f);
    };
    // The two amounts where LineCaps puts them.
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
  // A nearly level line would make the slope huge, so its rows are given the whole width of the
  // line instead.
  if (std::fabs(y2 - y1) <= 1.0f / 65536.0f) {
    start = std::min(x1, x2) - radius;
    slope = 0.0f;
    span = (std::max(x1, x2) - std::min(x1, x2)) + 2.0f * radius;
  } else {
    slope = (x2 - x1) / (y2 - y1);
    // The sine's size is |dy| / length, so halfWidth is the line's reach along a row. From (0, 0)
    // to (30, 40) with radius 2 it is 2.5 and the slope 0.75, and row 0 starts at -2 with span 4.
    const float halfWidth = radius / std::fabs(std::sin(std::atan2(x2 - x1, y2 - y1) + 3.0f * Pi / 2.0f));
    start = x1 - halfWidth - y1 * slope + 0.5f;
    span = 2.0f * halfWidth - 1.0f;
  }

  const TSegment segment(x1, y1, x2, y2);
  const float scale = opacity * 256.0f;
  const int32_t capacity = BatchCapacity(box);
  TScratch scratch((TSegmentRows::Count + 1) * static_cast<size_t>(capacity) + 3 * static_cast<size_t>(box.Height()));
  const auto row = [&] { return scratch.Floats(capacity); };
  const TSegmentRows rows{row(), row(), row(), row(), row(), row(), row(), row(), row(), row()};
  int32_t* coverage = scratch.Ints(capacity);
  TSpanBatch batch(scratch, capacity, box.Height());
  const auto flush = [&] {
    const int32_t n = batch.Size();
    segment.SquaredDistances(rows, n);
    DspRows::Sqrt(rows.Distance, rows.Work, n);
    // Coverage is radius minus distance, scaled and cut off at the full opacity: radius 4,
    // distance 3.4 and opacity 0.5 give 0.6 * 128 = 76.8, rounded to 77.
    DspRows::SubtractFromConstant(radius, rows.Work, n);
    DspRows::MultiplyConstant(rows.Work, scale, n);
    DspRows::ThresholdAbove(rows.Work, scale, n);
    DspRows::ToInt32(rows.Work, coverage, n, FloatRows::TRounding::NearestEven);
    batch.ForEachPixel([&](int32_t x, int32_t y, int32_t k) {
      if (coverage[k] >= 256)
        SetPixel(x, y, colour);
      else if (coverage[k] > 0)
        BlendPixel(x, y, colour, coverage[k]);
    });
    batch.Clear();
  };
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float rowStart = start + static_cast<float>(y) * slope;
    const int32_t from = std::max(box.Left, RoundToInt(rowStart));
    const int32_t to = std::min(box.Right - 1, RoundToInt(rowStart + span));
    if (to < from) continue;
    const int32_t count = to - from + 1;
    // A batch without room is drawn before Add, because Gather writes at the index that Add
    // returns.
    if (!batch.Fits(count)) flush();
    segment.Gather(rows, batch.Add(y, from, count), from, count, static_cast<float>(y));
  }
  flush();
}

// ---- RingF ----

void TDIB::RingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  if (Platform::IsRectEmpty(box)) return;
  // Negative zero does not count as a disc. A ring goes by spans when its inner radius is over
  // four fifths of the outer: 9 of 11 does, while 8 of 11 goes pixel by pixel.
  const bool disc = innerR == 0.0f && !std::signbit(innerR);
  if (disc || innerR * 1.25f > outerR)
    RingSpans(box, cx, cy, innerR, outerR, colour, opacity);
  else
    RingPerPixel(box, cx, cy, innerR, outerR, colour, opacity);
}

// Whole rows of coverage, truncated, then one pixel at a time through BlendPixel.
void TDIB::RingPerPixel(const TRect& box, float cx, float cy, float innerR, float outerR, uint32_t colour,
                        float opacity) {
  using namespace DspRows;
  const int32_t n = box.Width();
  TScratch scratch(4 * static_cast<size_t>(n));
  float* dxSquared = scratch.Floats(n);
  float* outer = scratch.Floats(n);
  float* inner = scratch.Floats(n);
  int32_t* coverage = scratch.Ints(n);
  Offsets(dxSquared, box.Left, n, cx);
  Square(dxSquared, n);
  // With an inner radius of 1 or less, negative ones included, there is no hole and the inner edge
  // is left out.
  const bool ring = innerR > 1.0f;
  const float r = std::max(innerR - 1.0f, SmallestRadius);
  // (R^2 - d^2) / 2R is close to R - d near the edge and needs no square root: R 11 and d 10 give
  // 21 / 22, about 0.95. The inner edge does the same with d^2 - r^2, rising from 0 at r to about
  // 1 one pixel further out.
  const float outerFactor = 0.5f / outerR, innerFactor = 0.5f / r;
  const float outerSquared = outerR * outerR, innerSquared = r * r;
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float dySquared = dy * dy;
    SubtractFromConstant(outerSquared - dySquared, dxSquared, outer, n);
    MultiplyConstant(outer, outerFactor, n);
    ThresholdAbove(outer, 1.0f, n);
    if (ring) {
      AddConstant(dxSquared, dySquared, inner, n);
      SubtractConstant(inner, innerSquared, n);
      MultiplyConstant(inner, innerFactor, n);
      ThresholdAbove(inner, 1.0f, n);
      Multiply(inner, outer, n);
    }
    ThresholdBelow(outer, 0.0f, n);
    MultiplyConstant(outer, opacity, n);
    MultiplyConstant(outer, 256.0f, n);
    ToInt32(outer, coverage, n, FloatRows::TRounding::TowardZero);
    for (int32_t i = 0; i < n; ++i) BlendPixel(box.Left + i, y, colour, coverage[i]);
  }
}

// Only the two anti-aliased edge bands of each row are evaluated, gathered over many rows; a disc's inside
// between them is a fill. The bands' half-widths come from one square root over the box's rows.
void TDIB::RingSpans(const TRect& box, float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity) {
  using namespace DspRows;
  const bool disc = innerR == 0.0f && !std::signbit(innerR);
  // For a disc, q bounds the inside that is covered almost fully and can be filled; for a ring, it
  // is where the inner edge begins, and nothing is drawn well within it.
  const float q = disc ? outerR - 1.0f : std::max(SmallestRadius, innerR - 1.0f);
  const float outerSquared = outerR * outerR, qSquared = q * q;
  const float outerFactor = 0.5f / outerR, innerFactor = 0.5f / q;
  const float scale = opacity * 256.0f;
  const int32_t fillAlpha = RoundToInt(scale);
  // The left band ends at this column at the latest and the right one starts there at the
  // earliest, so the two do not share a pixel in rows where they meet.
  const int32_t middle = std::min(box.Right, std::max(box.Left, RoundToInt(cx)));
  const int32_t width = box.Width(), height = box.Height(), capacity = BatchCapacity(box);
  TScratch scratch(4 * static_cast<size_t>(height) + static_cast<size_t>(width) + 4 * static_cast<size_t>(capacity) +
                   6 * static_cast<size_t>(height));
  float* dySquared = scratch.Floats(height);
  float* under = scratch.Floats(height);
  float* outerHalf = scratch.Floats(height);
  float* innerHalf = scratch.Floats(height);
  float* dxSquared = scratch.Floats(width);
  // Per gathered pixel: OuterR^2 - dy^2 (then the coverage), dx^2 and dy^2 (then the inner edge's term).
  float* outer = scratch.Floats(capacity);
  float* columns = scratch.Floats(capacity);
  float* inner = scratch.Floats(capacity);
  int32_t* coverage = scratch.Ints(capacity);
  TSpanBatch batch(scratch, capacity, 2 * height);
  Offsets(dySquared, box.Top, height, cy);
  Square(dySquared, height);
  Offsets(dxSquared, box.Left, width, cx);
  Square(dxSquared, width);
  const auto halfWidths = [&](float squared, float* half) {
    // Rows beyond the radius go negative here and are set to 0 before the root, which would
    // otherwise not be a number.
    SubtractFromConstant(squared, dySquared, under, height);
    ThresholdBelow(under, 0.0f, height);
    if (outerR >= 256.0f)
      SqrtAccurate(under, half, height);
    else
      Sqrt(under, half, height);
  };
  halfWidths(outerSquared, outerHalf);
  // Half a pixel is added outside and taken off inside so that the bands hold the soft edge. In
  // the row through its centre a disc of radius 11 gets half-widths 11.5 and 9.5.
  AddConstant(outerHalf, 0.5f, height);
  halfWidths(qSquared, innerHalf);
  SubtractConstant(innerHalf, 0.5f, height);

  const auto flush = [&] {
    const int32_t n = batch.Size();
    // Completes R^2 - dy^2 - dx^2. For a ring, both edge terms are capped at 1 before they are
    // multiplied, since a larger value on one edge would hide the falloff of the other.
    Subtract(columns, outer, n);
    MultiplyConstant(outer, outerFactor, n);
    if (disc) {
      MultiplyConstant(outer, scale, n);
      ThresholdAbove(outer, scale, n);
    } else {
      ThresholdAbove(outer, 1.0f, n);
      Add(columns, inner, n);
      SubtractConstant(inner, qSquared, n);
      MultiplyConstant(inner, innerFactor, n);
      ThresholdAbove(inner, 1.0f, n);
      Multiply(inner, outer, n);
      MultiplyConstant(outer, scale, n);
    }
    ThresholdBelow(outer, 0.0f, n);
    ToInt32(outer, coverage, n, FloatRows::TRounding::NearestEven);
    batch.ForEachPixel([&](int32_t x, int32_t y, int32_t k) { BlendPixel(x, y, colour, coverage[k]); });
    batch.Clear();
  };
  const auto addBand = [&](int32_t row, int32_t from, int32_t to) {
    if (to <= from) return;
    const int32_t count = to - from;
    if (!batch.Fits(count)) flush();
    const int32_t first = batch.Add(box.Top + row, from, count);
    const float* squares = dxSquared + (from - box.Left);
    for (int32_t i = 0; i < count; ++i) {
      outer[first + i] = outerSquared - dySquared[row];
      columns[first + i] = squares[i];
      inner[first + i] = dySquared[row];
    }
  };
  for (int32_t row = 0; row < height; ++row) {
    const int32_t y = box.Top + row;
    const float o = outerHalf[row], i = innerHalf[row];
    const int32_t leftEnd = std::min(middle, RoundToIntPlusOne(cx - i));
    const int32_t rightStart = std::max(middle, RoundToInt(cx + i));
    addBand(row, std::max(box.Left, RoundToInt(cx - o)), leftEnd);
    // This fill goes out at once while the bands wait for a flush; the three parts of a row share
    // no pixels, so the order does not show.
    if (disc && leftEnd < rightStart) FillRect({leftEnd, y, rightStart, y + 1}, colour, fillAlpha);
    addBand(row, rightStart, std::min(box.Right, RoundToIntPlusOne(cx + o)));
  }
  flush();
}
