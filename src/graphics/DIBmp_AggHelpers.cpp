/*
 * Drives the bitmap's vector renderer: it scales or rotates the transform about a point, paints a
 * disc with a rim, and fills 256-entry gradient tables. The table setters reduce their colours, or
 * one colour and two brightness offsets, to a start and a difference; FillEntries then adds the
 * share of the difference that CurveAt gives for each entry. The table is the one the renderer
 * returns for the given kind, and it is written in place. Each method asks Agg() for the renderer
 * first and does nothing when there is none.
 */
#include <algorithm>
#include <cmath>

#include "src/graphics/DIBmp.h"

namespace {

// Four channels (blue, green, red, alpha), each a byte times 128.
struct TChannels {
  float Value[4];
};

TChannels ChannelsOf(uint32_t colour) {
  TChannels channels;
  for (int i = 0; i < 4; ++i) channels.Value[i] = static_cast<float>((colour >> (8 * i)) & 0xFF) * 128.0f;
  return channels;
}

TChannels Difference(const TChannels& to, const TChannels& from) {
  TChannels difference;
  for (int i = 0; i < 4; ++i) difference.Value[i] = to.Value[i] - from.Value[i];
  return difference;
}

// Position i of n along the curve the shape and flags choose, 0 at the first entry and 1 at the last.
float CurveAt(int32_t i, int32_t n, float shape, uint32_t flags) {
  // A range of one entry has no length to divide by, so it takes the start value.
  if (n <= 1) return 0.0f;
  const float step = n == 256 ? 1.0f / 255.0f : 1.0f / static_cast<float>(n - 1);
  const float t = static_cast<float>(i) * step;
  float v;
  if (shape == 0.0f) {
    v = t;
  } else if (flags & gtExponential) {
    // r to the power n - 1 is exp(4 * shape), so the division brings the last entry to 1. A shape
    // of zero would give 0 / 0 here, which is why it is handled first as a straight line.
    const float r = std::exp(4.0f * shape * step);
    v = (1.0f - std::pow(r, static_cast<float>(i))) / (1.0f - std::pow(r, static_cast<float>(n - 1)));
  } else if (shape > 0.0f) {
    // The cubic sags below the line: shape 1 at t = 0.5 gives 0.5 + (0.125 - 0.5) = 0.125. The
    // branch for negative shapes mirrors it, so shape -1 gives 0.875 there.
    v = t + shape * (t * t * t - t);
  } else {
    const float u = 1.0f - t;
    v = 1.0f - (u + std::fabs(shape) * (u * u * u - u));
  }
  // The product of two squares, each rounded to single precision on its own.
  if (flags & gtHump) v = ((v - 2.0f) * (v - 2.0f)) * (v * v);
  // With the hump, 0.5 has become 2.25 * 0.25 = 0.5625, while 0 and 1 are unchanged, so the ends
  // still meet the given colours.
  return v;
}

// Entries [first, first + n) of the table from `start` to `start + delta`.
void FillEntries(TAggGradientEntry* table, int32_t first, int32_t n, const TChannels& start, const TChannels& delta,
                 float shape, uint32_t flags) {
  for (int32_t i = 0; i < n; ++i) {
    const float v = CurveAt(i, n, shape, flags);
    int16_t channel[4];
    for (int c = 0; c < 4; ++c) {
      const float value = std::nearbyint(start.Value[c] + v * delta.Value[c]);
      // A plain colour reaches at most 255 * 128 = 32640, but a brightness offset can push a
      // channel past the 16-bit range, and converting such a float without the clamp would be
      // undefined.
      channel[c] = static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    }
    table[first + i] = {channel[0], channel[1], channel[2], channel[3]};
  }
}

TChannels Brightened(uint32_t colour, float amount) {
  TChannels channels = ChannelsOf(colour);
  // Alpha, channel 3, is left out, so brightening does not change the opacity.
  for (int i = 0; i < 3; ++i) channels.Value[i] += amount * 128.0f;
  return channels;
}

// (to - from) times 128 in blue, green and red; alpha stays.
TChannels BrightnessStep(float from, float to) {
  const float step = (to - from) * 128.0f;
  return {{step, step, step, 0.0f}};
}

}  // namespace

void TDIB::AggScaleAround(double cx, double cy, double sx, double sy, double dx, double dy) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  // The centre, shifted by the bitmap's origin, goes to zero first because the renderer scales
  // about zero; the last step puts it back and adds the extra offset.
  agg->Operations->Translate(agg, -(cx + FOriginX), -(cy + FOriginY));
  agg->Operations->Scale(agg, sx, sy);
  agg->Operations->Translate(agg, cx + FOriginX + dx, cy + FOriginY + dy);
}

void TDIB::AggRotateAround(double cx, double cy, double angle, double dx, double dy) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  agg->Operations->Translate(agg, -(cx + FOriginX), -(cy + FOriginY));
  agg->Operations->Rotate(agg, angle);
  agg->Operations->Translate(agg, cx + FOriginX + dx, cy + FOriginY + dy);
}

void TDIB::AggRing(double cx, double cy, double r, double rimWidth) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  const TAggRendererOperations& op = *agg->Operations;
  op.ResetPath(agg);
  op.AddEllipse(agg, cx, cy, r + rimWidth, r + rimWidth, 1);
  // The rim's inner edge half a pixel's diagonal inside the face, so the two overlap without a seam.
  op.AddEllipse(agg, cx, cy, r - 0.70710678118, r - 0.70710678118, 0);
  op.DrawPath(agg, 3);
  // Without this reset the face would be drawn together with the two rim ellipses.
  op.ResetPath(agg);
  op.AddEllipse(agg, cx, cy, r, r, 1);
  op.DrawPath(agg, 0);
}

void TDIB::AggSetGradient(uint32_t colour1, uint32_t colour2, float shape, uint32_t flags, int32_t kind) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  const TChannels start = ChannelsOf(colour1);
  FillEntries(agg->Operations->GradientTable(agg, kind), 0, 256, start, Difference(ChannelsOf(colour2), start), shape,
              flags);
}

void TDIB::AggSetGradient3(uint32_t colour1, uint32_t colour2, uint32_t colour3, int32_t split, float shape1,
                           float shape2, uint32_t flags, int32_t kind) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  split = std::clamp(split, 0, 256);
  TAggGradientEntry* table = agg->Operations->GradientTable(agg, kind);
  const TChannels first = ChannelsOf(colour1), middle = ChannelsOf(colour2);
  // Each part includes both of its ends, so entries split - 1 and split both hold the middle
  // colour when each part has two or more entries. A split of 0 or 256 leaves one part empty.
  FillEntries(table, 0, split, first, Difference(middle, first), shape1, flags);
  FillEntries(table, split, 256 - split, middle, Difference(ChannelsOf(colour3), middle), shape2, flags);
}

void TDIB::AggSetAngleGradient(uint32_t colour, float from, float to, float shape, uint32_t flags, int32_t kind) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  FillEntries(agg->Operations->GradientTable(agg, kind), 0, 256, Brightened(colour, from), BrightnessStep(from, to),
              shape, flags);
}

void TDIB::AggSetAngleGradientFrom(uint32_t colour, float from, float to, int32_t split, float shape, int32_t kind) {
  TAggRenderer* agg = Agg();
  if (!agg) return;
  // At most 255, so that at least one entry is computed and table[split] exists for the fill
  // below.
  split = std::clamp(split, 0, 255);
  TAggGradientEntry* table = agg->Operations->GradientTable(agg, kind);
  FillEntries(table, split, 256 - split, Brightened(colour, from), BrightnessStep(from, to), shape, gtExponential);
  // Entries before the split repeat the first computed one, which has the brightness `from`.
  std::fill(table, table + split, table[split]);
}
