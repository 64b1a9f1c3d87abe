/*
 * Draws soft-edged round shapes into a bitmap: lobed discs and rings, glows, vignettes and
 * ellipses. Each method bounds its shape with a box, takes float rows from one scratch block, and
 * turns distances from the centre into coverage, where 256 is full, by a chain of whole-row
 * operations. AngularRingF gathers spans of many rows into a batch and computes them together; the
 * other shapes go row by row. Work rows are overwritten along the chain, so the order of the steps
 * matters.
 */
#include <algorithm>
#include <cmath>

#include "src/graphics/DIBmp.h"
#include "src/graphics/DspRows.h"
#include "src/graphics/ShapeMath.h"

using Platform::TRect;

using namespace ShapeMath;

namespace {

using namespace DspRows;

// True when all four bytes agree, the top one included: 0x80808080 passes, 0xFF808080 does not.
// One amount can then be added to every byte of a pixel.
bool AllBytesEqual(uint32_t colour) { return colour == (colour & 0xFF) * 0x01010101u; }

// The distances from a centre of a box's pixels, row by row: sqrt(dx^2 + dy^2) with dx^2 computed once.
class TDistances {
 public:
  TDistances(TScratch& scratch, const TRect& box, float cx)
      : FWidth(box.Width()),
        FSquares(scratch.Floats(FWidth)),
        FSums(scratch.Floats(FWidth)),
        FDistances(scratch.Floats(FWidth)) {
    Offsets(FSquares, box.Left, FWidth, cx);
    Square(FSquares, FWidth);
  }
  // The rows each of these takes from the scratch block.
  static constexpr size_t Rows = 3;

  // Of the box's columns, for a row whose dy^2 is `rowSquare`.
  const float* Row(float rowSquare) {
    // FSquares stays untouched so that it serves the next row too. The result is overwritten by
    // the next call, so a caller must finish with one row before asking for another.
    AddConstant(FSquares, rowSquare, FSums, FWidth);
    Sqrt(FSums, FDistances, FWidth);
    return FDistances;
  }

 private:
  // Has to stay the first member: members are initialised in this order, and the three rows are
  // sized from it.
  int32_t FWidth;
  float* FSquares;
  float* FSums;
  float* FDistances;
};

// The triangle wave |2 (u - trunc(u)) - 1| of the row, into dst.
void TriangleWave(const float* u, float* dst, int32_t count) {
  // For u >= 0 the result stays within 0 to 1: u = 0 gives 1, 0.25 gives 0.5 and 0.5 gives 0.
  Frac(u, dst, count);
  MultiplyConstant(dst, 2.0f, count);
  SubtractConstant(dst, 1.0f, count);
  Abs(dst, count);
}

// What AngularRingF needs besides its distances, and how its coverage row is made from them.
struct TAngularRing {
  // S is full coverage, the opacity times 256. Angle and Lobes have no effect under arHorizontal.
  float InnerR, OuterR, S, Angle, RippleFreq, RippleDepth, Bias;
  int32_t Lobes;
  uint32_t Flags;
  bool Ring;
  // Per gathered pixel: dx, dx^2 (then dx^2 + dy^2), dy^2, the slope factor k and the quadrant's angle;
  // then work rows.
  float *Dx, *Sum, *DySquared, *K, *Quadrant, *Distance, *Angular, *Work, *Radial, *Ripple;

  // Must match the number of row pointers above, since AngularRingF sizes its scratch block by it.
  static constexpr size_t Rows = 10;

  // Puts `count` pixels of the row at dy from the centre into the rows from number k on; dx and dxSquared
  // are those of the span's first column.
  void Gather(int32_t k, int32_t count, const float* dx, const float* dxSquared, float dy) const {
    // Multiplying dx by the slope gives dx / dy. Very near the centre's row 65536 stands in, which
    // avoids a division by zero and still brings the arctangent close to a right angle.
    const float rowSquare = dy * dy, slope = std::fabs(dy) < 1.0f / 65536.0f ? 65536.0f : 1.0f / dy;
    // The arctangent covers only half a turn; this offset joins both halves into one turn. For dx
    // = 1, dy = 1 gives Pi / 4 + Pi / 2 = 3 Pi / 4, and dy = -1 gives -Pi / 4 + 3 Pi / 2 = 5 Pi /
    // 4.
    const float quadrant = dy >= 0.0f ? Pi / 2.0f : 3.0f * Pi / 2.0f;
    for (int32_t i = 0; i < count; ++i) {
      Dx[k + i] = dx[i];
      Sum[k + i] = dxSquared[i];
      DySquared[k + i] = rowSquare;
      K[k + i] = slope;
      Quadrant[k + i] = quadrant;
    }
  }

  // Coverage of the first n pixels, into `coverage`.
  void Coverage(int32_t n, int32_t* coverage) const {
    // Sum changes from dx^2 to the squared distance in place, so gathered pixels serve one call
    // only.
    Add(DySquared, Sum, n);
    Sqrt(Sum, Distance, n);
    AngularTerm(n);
    ShapeAngular(n);
    RadialShaping(Distance, n);
    RadialCoverage(Distance, n);
    Multiply(Angular, Radial, n);
    // A positive Bias or an opacity above 1 can take the product past full coverage.
    ThresholdAbove(Radial, 256.0f, n);
    ToInt32(Radial, coverage, n, FloatRows::TRounding::NearestEven);
  }

 private:
  // Radial is free until RadialCoverage.
  void AngularTerm(int32_t count) const {
    Multiply(Dx, K, Radial, count);
    if (Flags & arHorizontal) {
      // Squaring drops the sign, so the quadrants mirror each other: 0 on the vertical through the
      // centre, 0.5 where |dx| = |dy|, close to 1 on the horizontal.
      Square(Radial, count);
      Atan(Radial, Angular, count);
      MultiplyConstant(Angular, 2.0f / Pi, count);
      return;
    }
    Atan(Radial, Work, count);
    Add(Quadrant, Work, count);
    AddConstant(Work, Angle, count);
    // Converts the angle to wave periods, Lobes of them to a turn: with 3 lobes, a third of a turn
    // is one period.
    MultiplyConstant(Work, static_cast<float>(Lobes), count);
    DivideConstant(Work, TwoPi, count);
    TriangleWave(Work, Angular, count);
    if (!(Flags & arLinearWave)) Square(Angular, count);
  }

  void ShapeAngular(int32_t count) const {
    // A negative Bias cuts off the low part and stretches the rest back to 1: with -0.5, 0.75
    // becomes 0.25 / 0.5 = 0.5 and 0.4 becomes 0. Otherwise Bias is added last, after the squaring
    // and the hump, as a constant lift.
    if (std::signbit(Bias)) {
      AddConstant(Angular, Bias, count);
      ThresholdBelow(Angular, 0.0f, count);
      DivideConstant(Angular, 1.0f + Bias, count);
    }
    if (Flags & arSquared) Square(Angular, count);
    if (Flags & arHump) {
      // Gives (a (2 - a))^2, which turns 0.5 into 0.5625 and keeps 0 and 1. Work has to take a - 2
      // before Angular is squared.
      SubtractConstant(Angular, 2.0f, Work, count);
      Square(Work, count);
      Square(Angular, count);
      Multiply(Work, Angular, count);
    }
    if (!std::signbit(Bias)) AddConstant(Angular, Bias, count);
  }

  void RadialShaping(const float* d, int32_t count) const {
    if (Flags & arFadeToCentre) {
      // The weight is 1 - (1 - d / OuterR)^2: 0 at the centre, 0.75 halfway out and 1 at the rim.
      DivideConstant(d, OuterR, Work, count);
      SubtractFromConstant(1.0f, Work, count);
      Square(Work, count);
      SubtractFromConstant(1.0f, Work, count);
      Multiply(Work, Angular, count);
    }
    if (Flags & arRipples) {
      // Scales the angular term by 1 - RippleDepth * wave. One period is 2 / RippleFreq pixels, so
      // a frequency of 0.5 repeats after 4 pixels.
      MultiplyConstant(d, RippleFreq, Work, count);
      DivideConstant(Work, 2.0f, count);
      TriangleWave(Work, Ripple, count);
      MultiplyConstant(Ripple, RippleDepth, count);
      Multiply(Angular, Ripple, count);
      Subtract(Ripple, Angular, count);
    }
  }

  void RadialCoverage(const float* d, int32_t count) const {
    // The edges are ramps one pixel wide. For a ring with InnerR 5 and OuterR 10 the factor is 0
    // at d = 4, 0.5 at 4.5, 1 from 5 to 9, 0.5 at 9.5 and 0 at 10.
    SubtractFromConstant(OuterR, d, Radial, count);
    if (Ring) {
      ThresholdAbove(Radial, 1.0f, count);
      SubtractConstant(d, InnerR, Work, count);
      AddConstant(Work, 1.0f, count);
      ThresholdAbove(Work, 1.0f, count);
      Multiply(Work, Radial, count);
      MultiplyConstant(Radial, S, count);
    } else {
      MultiplyConstant(Radial, S, count);
      ThresholdAbove(Radial, S, count);
    }
    ThresholdBelow(Radial, 0.0f, count);
  }
};

}  // namespace

// Adds to every byte of the pixel, the fourth of a 32-bit one included, and saturates: 200 + 100
// becomes 255. Capping the amount first keeps the sum within an int.
void TDIB::AddToPixel(int32_t x, int32_t y, int32_t coverage) {
  const int32_t amount = std::min(255, coverage);
  uint8_t* p = PixelPtr(x, y);
  for (int32_t i = 0; i < FBytesPerPixel; ++i) p[i] = static_cast<uint8_t>(std::clamp(p[i] + amount, 0, 255));
}

void TDIB::AngularRingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, int32_t lobes,
                        uint32_t flags, float angle, float rippleFreq, float rippleDepth, float bias) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  if (Platform::IsRectEmpty(box)) return;
  const int32_t n = box.Width(), capacity = BatchCapacity(box);
  // Two rows of the box's width for dx and dx^2, then the shape's rows and the coverage at batch
  // capacity; the rest is for the batch, which gets at most two spans a row.
  TScratch scratch(2 * static_cast<size_t>(n) + (TAngularRing::Rows + 1) * static_cast<size_t>(capacity) +
                   6 * static_cast<size_t>(box.Height()));
  float* dx = scratch.Floats(n);
  float* dxSquared = scratch.Floats(n);
  Offsets(dx, box.Left, n, cx);
  Square(dx, dxSquared, n);
  const auto row = [&] { return scratch.Floats(capacity); };
  // Initialisers run in order, so each row() call supplies the next pointer member. At angle 0 the
  // added 3 Pi / 2 puts a lobe's peak straight along +y: with the quadrant's Pi / 2 it makes a
  // full turn, which is a whole number of periods for any lobe count.
  const TAngularRing shape{innerR,
                           outerR,
                           opacity * 256.0f,
                           flags & arHorizontal ? angle : angle + 3.0f * Pi / 2.0f,
                           rippleFreq,
                           rippleDepth,
                           bias,
                           lobes,
                           flags,
                           innerR > 0.0f,
                           row(),
                           row(),
                           row(),
                           row(),
                           row(),
                           row(),
                           row(),
                           row(),
                           row(),
                           row()};
  int32_t* coverage = scratch.Ints(capacity);
  TSpanBatch batch(scratch, capacity, 2 * box.Height());
  const int32_t middle = std::min(box.Right, std::max(box.Left, RoundToInt(cx)));
  const bool addBrightness = FPixelMode == TPixelMode::Add && AllBytesEqual(colour);
  const float outerSquared = outerR * outerR;
  // The inner ramp begins one pixel inside innerR, so the hole that can be skipped is that much
  // smaller.
  const float q = std::max(SmallestRadius, innerR - 1.0f);

  const auto flush = [&] {
    shape.Coverage(batch.Size(), coverage);
    batch.ForEachPixel([&](int32_t x, int32_t y, int32_t k) {
      if (addBrightness)
        AddToPixel(x, y, coverage[k]);
      else
        BlendPixel(x, y, colour, coverage[k]);
    });
    batch.Clear();
  };
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float dySquared = dy * dy;
    // Such a row misses the shape, and the root below would be of a negative number.
    if (outerSquared < dySquared) continue;
    const auto span = [&](int32_t from, int32_t to) {
      if (to <= from) return;
      const int32_t count = to - from, first = from - box.Left;
      // A span is not split between batches, so the capacity must be at least the longest span.
      if (!batch.Fits(count)) flush();
      shape.Gather(batch.Add(y, from, count), count, dx + first, dxSquared + first, dy);
    };
    const float o = std::sqrt(outerSquared - dySquared) + 0.5f;
    if (!shape.Ring) {
      span(std::max(box.Left, RoundToInt(cx - o)), std::min(box.Right, RoundToIntPlusOne(cx + o)));
      continue;
    }
    // Above and below the hole the root is 0 and i is -0.5, so both spans would reach across the
    // centre; stopping them at `middle` keeps a pixel from being blended twice. With innerR 6 and
    // dy 3, q is 5 and i is 4 - 0.5 = 3.5.
    const float i = std::sqrt(std::max(0.0f, q * q - dySquared)) - 0.5f;
    span(std::max(box.Left, RoundToInt(cx - o)), std::min(middle, RoundToIntPlusOne(cx - i)));
    span(std::max(middle, RoundToInt(cx + i)), std::min(box.Right, RoundToIntPlusOne(cx + o)));
  }
  // The last spans are still waiting in the batch.
  flush();
}

// The glow is ((falloff + 1)^(1 - t) - 1) / falloff with t = (d - innerR) / h, so it falls from 1
// at innerR to 0 at outerR. With falloff 3 it is (2 - 1) / 3 halfway.
void TDIB::GlowRingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, float falloff) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  const float h = outerR - innerR;
  if (Platform::IsRectEmpty(box) || h <= 0.0f) return;
  const float b = std::log(falloff + 1.0f);
  const float scale = opacity * 256.0f;
  const int32_t n = box.Width();
  TScratch scratch((TDistances::Rows + 4) * static_cast<size_t>(n));
  TDistances distances(scratch, box, cx);
  float* edge = scratch.Floats(n);
  float* exponent = scratch.Floats(n);
  float* glow = scratch.Floats(n);
  int32_t* coverage = scratch.Ints(n);
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float* d = distances.Row(dy * dy);
    // Ramps from 0 at innerR - 1 to 1 at innerR. Further in it is negative, which makes the
    // product negative and leaves the pixel alone.
    SubtractConstant(d, innerR, edge, n);
    AddConstant(edge, 1.0f, n);
    ThresholdAbove(edge, 1.0f, n);
    SubtractConstant(d, innerR, exponent, n);
    MultiplyConstant(exponent, b / h, n);
    SubtractFromConstant(b, exponent, n);
    Exp(exponent, glow, n);
    SubtractConstant(glow, 1.0f, n);
    DivideConstant(glow, falloff, n);
    ThresholdAbove(glow, 1.0f, n);
    Multiply(edge, glow, n);
    MultiplyConstant(glow, scale, n);
    ToInt32(glow, coverage, n, FloatRows::TRounding::NearestEven);
    for (int32_t i = 0; i < n; ++i)
      if (coverage[i] > 0) BlendPixel(box.Left + i, y, colour, coverage[i]);
  }
}

// Inside the inner radius nothing is drawn, steep or not: t is 0 there.
void TDIB::VignetteF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, bool steep) {
  const TRect box = ShapeBox(cx - outerR, cy - outerR, cx + outerR, cy + outerR);
  const float h = outerR - innerR;
  if (Platform::IsRectEmpty(box) || h <= 0.0f) return;
  const float scale = opacity * 256.0f;
  const int32_t n = box.Width();
  TScratch scratch((TDistances::Rows + 3) * static_cast<size_t>(n));
  TDistances distances(scratch, box, cx);
  float* t = scratch.Floats(n);
  float* edge = scratch.Floats(n);
  int32_t* coverage = scratch.Ints(n);
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    const float dy = static_cast<float>(y) - cy;
    const float* d = distances.Row(dy * dy);
    SubtractConstant(d, innerR, t, n);
    DivideConstant(t, h, n);
    // Has to come before the squaring, or negative values would turn positive and paint the
    // inside.
    ThresholdBelow(t, 0.0f, n);
    if (steep) {
      Square(t, n);
      Square(t, n);
    }
    // Fades the last pixel before outerR. With innerR 0, outerR 10, opacity 1 and not steep, d = 9
    // gives 0.9 * 256 = 230 and d = 9.5 gives 0.95 * 0.5 * 256 = 122.
    SubtractFromConstant(outerR, d, edge, n);
    ThresholdAbove(edge, 1.0f, n);
    Multiply(edge, t, n);
    MultiplyConstant(t, scale, n);
    ToInt32(t, coverage, n, FloatRows::TRounding::NearestEven);
    for (int32_t i = 0; i < n; ++i) {
      if (coverage[i] >= 256)
        SetPixel(box.Left + i, y, colour);
      else if (coverage[i] > 0)
        BlendPixel(box.Left + i, y, colour, coverage[i]);
    }
  }
}

// (Falloff + 1)^(1 - d / radius) is taken as exp((1 - d / radius) ln(Falloff + 1)).
void TDIB::SoftEllipseF(float cx, float cy, float radius, float aspect, uint32_t colour, float opacity, float falloff) {
  // Written as a negation so that a NaN radius is turned away too.
  if (!(radius > 0.0f)) return;
  const float height = radius * aspect;
  const TRect box = ShapeBox(cx - radius, cy - height, cx + radius, cy + height);
  if (Platform::IsRectEmpty(box)) return;
  const int32_t n = box.Width();
  TScratch scratch((TDistances::Rows + 3) * static_cast<size_t>(n));
  TDistances distances(scratch, box, cx);
  float* exponent = scratch.Floats(n);
  float* fade = scratch.Floats(n);
  int32_t* coverage = scratch.Ints(n);
  const float logBase = std::log(falloff + 1.0f);
  const bool addBrightness = FPixelMode == TPixelMode::Add && FBitCount == 32 && AllBytesEqual(colour);
  const float amount = static_cast<float>(colour & 0xFF) * opacity * 256.0f;
  const float scale = opacity * 256.0f;
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    // Stretches dy so that the ellipse can be treated as a circle: with radius 10 and aspect 0.5,
    // dy = 5 counts as 10.
    const float dy = (static_cast<float>(y) - cy) / aspect;
    const float* d = distances.Row(dy * dy);
    if (falloff != 0.0f) {
      DivideConstant(d, radius, exponent, n);
      SubtractFromConstant(1.0f, exponent, n);
      MultiplyConstant(exponent, logBase, n);
      Exp(exponent, fade, n);
      SubtractConstant(fade, 1.0f, n);
      DivideConstant(fade, falloff, n);
    } else {
      DivideConstant(d, radius, fade, n);
      SubtractFromConstant(1.0f, fade, n);
    }
    ThresholdAbove(fade, 1.0f, n);
    // Outside the ellipse the fade is negative: nothing is drawn there in either way of writing.
    if (addBrightness) {
      // Here the row ends up holding the amount to add to each byte, not a coverage: byte 0x40 at
      // opacity 0.5 and fade 0.5 gives 64 * 0.5 * 0.5 = 16.
      MultiplyConstant(fade, amount, n);
      DivideConstant(fade, 256.0f, n);
    } else {
      MultiplyConstant(fade, scale, n);
    }
    ToInt32(fade, coverage, n, FloatRows::TRounding::NearestEven);
    for (int32_t i = 0; i < n; ++i) {
      if (coverage[i] <= 0) continue;
      if (addBrightness)
        AddToPixel(box.Left + i, y, coverage[i]);
      else
        BlendPixel(box.Left + i, y, colour, coverage[i]);
    }
  }
}
