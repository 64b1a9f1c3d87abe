/*
 * Fills rectangles with plain colours, frames, dithered gradients and small repeating textures.
 * The public fills first cut the rectangle to the clip area and leave at once when nothing remains
 * or a pixel has fewer than three bytes. Plain fills then go through FillClipped and gradients row
 * by row through ApplyPatternRow; both choose between adding, subtracting and mixing by the pixel
 * mode. Frames are put together from FillRect calls. Gradients and textures share the dither
 * origin, which ties their patterns to a fixed point of the bitmap.
 */
#include <algorithm>
#include <cmath>

#include "src/graphics/DIBRows.h"
#include "src/graphics/DIBmp.h"

namespace {

int32_t ColourByte(uint32_t colour, int32_t index) { return static_cast<int32_t>((colour >> (8 * index)) & 0xFF); }

// (c * alpha) >> 8 for every byte of the colour, repeated along a row; at most 255, which saturates the same.
DIBRows::TBytePattern ScaledColourPattern(uint32_t colour, int32_t alpha, int32_t bytesPerPixel) {
  uint32_t scaled = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // With alpha 128 a byte of 200 becomes 25600 >> 8 = 100; with alpha 512 it would be 400 and is
    // held at 255, so it cannot spill into the next channel. The 64-bit product leaves room for
    // large alphas.
    const int64_t value = std::min<int64_t>(255, (int64_t{ColourByte(colour, i)} * alpha) >> 8);
    scaled |= static_cast<uint32_t>(value) << (8 * i);
  }
  return DIBRows::RepeatPixel(scaled, bytesPerPixel);
}

// The row offsets of the 4x4 ordered dither.
constexpr float DitherOffsets[4] = {0.25f, 0.0f, 0.75f, 0.5f};

}  // namespace

void TDIB::FillRect(const TRect& rect, uint32_t colour, int32_t alpha) {
  TRect clipped = rect;
  if (alpha <= 0 || FBytesPerPixel < 3 || !ClipRectToClip(clipped)) return;
  FillClipped(clipped, colour, alpha);
}

void TDIB::FillClipped(const TRect& rect, uint32_t colour, int32_t alpha) {
  // Rows that follow one another in memory without padding make one run; the colour's pattern starts
  // over at every pixel, so it does not care where the rows join.
  const bool oneRun = SpansWholeRows(rect);
  // Counted in pixels: a rectangle of 100 by 20 that covers whole rows becomes a single run of
  // 2000. The rectangle must already be clipped, as the rows are addressed directly from here on.
  const auto width = static_cast<size_t>(rect.Width()) * (oneRun ? static_cast<size_t>(rect.Height()) : 1);
  const size_t bytes = width * static_cast<size_t>(FBytesPerPixel);
  const auto forEachRow = [&](auto operation) {
    if (oneRun) return operation(PixelPtr(rect.Left, rect.Top));
    for (int32_t y = rect.Top; y < rect.Bottom; ++y) operation(PixelPtr(rect.Left, y));
  };
  switch (FPixelMode) {
    case TPixelMode::Add: {
      const auto pattern = ScaledColourPattern(colour, alpha, FBytesPerPixel);
      // The factor 256 keeps the old pixels at full weight, so alpha scales only the colour that
      // is added.
      forEachRow([&](uint8_t* row) { DIBRows::ScaleAddPattern(row, bytes, pattern, 256, FBytesPerPixel); });
      return;
    }
    case TPixelMode::Subtract: {
      const auto pattern = ScaledColourPattern(colour, alpha, FBytesPerPixel);
      forEachRow([&](uint8_t* row) { DIBRows::SubtractPattern(row, bytes, pattern, FBytesPerPixel); });
      return;
    }
    default:
      break;
  }
  // From 256 on the old pixels have no weight left, so the colour is stored without reading them.
  if (alpha > 255) {
    const auto pattern = DIBRows::RepeatPixel(colour, FBytesPerPixel);
    if (FBytesPerPixel == 4)
      forEachRow([&](uint8_t* row) { std::fill_n(reinterpret_cast<uint32_t*>(row), width, colour); });
    else
      forEachRow([&](uint8_t* row) { DIBRows::StorePattern(row, bytes, pattern, FBytesPerPixel); });
  } else if (FBytesPerPixel == 4) {
    forEachRow([&](uint8_t* row) { DIBRows::MixColour32(reinterpret_cast<uint32_t*>(row), width, colour, alpha); });
  } else {
    const auto pattern = ScaledColourPattern(colour, alpha, FBytesPerPixel);
    // The two weights add up to 256: with alpha 64, colour 200 and an old value of 100, the
    // pattern brings 50 and the old pixel 75, which makes 125.
    forEachRow([&](uint8_t* row) { DIBRows::ScaleAddPattern(row, bytes, pattern, 256 - alpha, FBytesPerPixel); });
  }
}

void TDIB::FrameRect(const TRect& rect, uint32_t colour, int32_t alpha, int32_t thickness) {
  const auto [left, top, right, bottom] = rect;
  // A frame thicker than the rectangle is the rectangle; limiting it keeps the band edges in range.
  const int32_t t = std::clamp(thickness, 0, std::max({0, rect.Width(), rect.Height()}));
  FillRect({left, top, right, std::min(bottom, top + t)}, colour, alpha);
  FillRect({left, std::max(top, bottom - t), right, bottom}, colour, alpha);
  // The side bands run only between the top and bottom bands, so a translucent colour is not
  // applied twice in the corners. For a 10 by 10 rectangle and thickness 2, the top takes rows 0
  // and 1, the bottom rows 8 and 9, and the sides rows 2 to 7.
  FillRect({left, top + t, std::min(right, left + t), bottom - t}, colour, alpha);
  FillRect({std::max(left, right - t), top + t, right, bottom - t}, colour, alpha);
}

void TDIB::BevelFrame(const TRect& rect, uint32_t topLeftColour, uint32_t bottomRightColour, int32_t alpha) {
  const auto [left, top, right, bottom] = rect;
  // The top edge stops one pixel short and the left edge ends above the bottom row, so the top
  // right and bottom left corners get the second colour. From 2 by 2 pixels up, each edge pixel is
  // painted once.
  FillRect({left, top, right - 1, top + 1}, topLeftColour, alpha);
  FillRect({left, top + 1, left + 1, bottom - 1}, topLeftColour, alpha);
  FillRect({left, bottom - 1, right, bottom}, bottomRightColour, alpha);
  FillRect({right - 1, top, right, bottom - 1}, bottomRightColour, alpha);
}

void TDIB::FillFramedRect(const TRect& rect, uint32_t frameColour, uint32_t fillColour, int32_t alpha,
                          int32_t thickness) {
  FrameRect(rect, frameColour, alpha, thickness);
  // The fill starts where the frame ends, so frame and fill are not mixed over each other.
  FillRect(Platform::InflateRect(rect, -thickness, -thickness), fillColour, alpha);
}

void TDIB::SetDitherOrigin(int32_t x, int32_t y) {
  // Keeping only the low byte loses nothing, since the patterns repeat every 4 pixels and 256 is a
  // multiple of 4: -3 becomes 253, and both give 1 under & 3.
  DitherX = static_cast<uint8_t>(x);
  DitherY = static_cast<uint8_t>(y);
}

// The gradient runs over the given rectangle and the dither is tied to the dither origin, so a fill cut by
// the clip rectangle gives the same pixels as the whole fill has there.
void TDIB::FillGradient(const TRect& rect, uint32_t colour1, uint32_t colour2, int32_t alpha, uint32_t flags) {
  TRect clipped = rect;
  if (alpha <= 0 || FBytesPerPixel < 3 || !ClipRectToClip(clipped)) return;
  const bool widened = flags & fgBeyondEnds;
  const float y0 = static_cast<float>(widened ? rect.Top - 1 : rect.Top);
  // For 10 rows the divisor is 9, and the first and last rows have exactly the two colours. With
  // fgBeyondEnds the ends lie one row outside, so t runs from 1/11 to 10/11. The lower limit of 1
  // avoids a division by zero for a single row.
  const float k =
      1.0f / static_cast<float>(std::max(1, widened ? rect.Bottom - rect.Top + 1 : rect.Bottom - rect.Top - 1));
  const bool ownOrigin = !(flags & fgKeepDitherOrigin);
  // Taken from the whole rectangle, not the clipped one, so that clipping does not shift the
  // dither.
  if (ownOrigin) SetDitherOrigin(rect.Left, rect.Top);
  const float opacity = static_cast<float>(alpha) / 256.0f;
  const int32_t channels = FBytesPerPixel;
  DIBRows::TBytePattern pattern;
  for (int32_t y = clipped.Top; y < clipped.Bottom; ++y) {
    float t = static_cast<float>(y) - y0;
    t = t * k;
    // Squaring holds the first colour longer: halfway down, t is 0.25.
    if (flags & fgEaseIn) t = t * t;
    for (int32_t i = 0; i < channels; ++i) {
      const float from = static_cast<float>(ColourByte(colour1, i));
      const float colour = from + (static_cast<float>(ColourByte(colour2, i)) - from) * t;
      // Adding the channel number shifts the dither by a row per channel, so the channels do not
      // all step up at the same pixels.
      const int32_t e = (y - DitherY + i) & 3;
      const int32_t f = (clipped.Left - DitherX) + 2 * e;
      // The row part, in sixteenths, and the column offsets, in quarters, make 16 different
      // thresholds in each 4 by 4 block. A steady value of 100.3 is rounded up to 101 at 4 of the
      // 16 pixels and down to 100 at the others.
      const float base = colour * opacity + (static_cast<float>(e) * 0.0625f - 0.49999997f);
      for (int32_t j = 0; j < 4; ++j) {
        const float value = std::nearbyint(base + DitherOffsets[(f + j) & 3]);
        const auto byte = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
        // Pixel j and every fourth pixel after it share this value; the loops over i and j
        // together set every byte of the pattern.
        for (size_t b = static_cast<size_t>(j * channels + i); b < pattern.size(); b += 4 * channels) pattern[b] = byte;
      }
    }
    ApplyPatternRow(PixelPtr(clipped.Left, y), static_cast<size_t>(clipped.Width()), pattern, alpha);
  }
  if (ownOrigin) ResetDitherOrigin();
}

void TDIB::ApplyPatternRow(uint8_t* row, size_t width, const DIBRows::TBytePattern& pattern, int32_t alpha) {
  const size_t bytes = width * static_cast<size_t>(FBytesPerPixel);
  switch (FPixelMode) {
    // The gradient's pattern already contains the opacity, so alpha is needed below only for the
    // weight of the old pixels.
    case TPixelMode::Add:
      return DIBRows::ScaleAddPattern(row, bytes, pattern, 256, FBytesPerPixel);
    case TPixelMode::Subtract:
      return DIBRows::SubtractPattern(row, bytes, pattern, FBytesPerPixel);
    default:
      if (alpha >= 256) return DIBRows::StorePattern(row, bytes, pattern, FBytesPerPixel);
      return DIBRows::ScaleAddPattern(row, bytes, pattern, 256 - alpha, FBytesPerPixel);
  }
}

// Scroll-bar textures. The striped kinds repeat every 4 pixels through colour 1, 2, 3, 2; any other kind is a
// checkerboard of colours 1 and 2.
void TDIB::FillPattern(const TRect& rect, uint32_t colour1, uint32_t colour2, uint32_t colour3, int32_t kind) {
  TRect clipped = rect;
  if (FBytesPerPixel < 3 || !ClipRectToClip(clipped)) return;
  const uint32_t fourColours[4] = {colour1, colour2, colour3, colour2};
  for (int32_t y = clipped.Top; y < clipped.Bottom; ++y) {
    // Counted from the dither origin, not from the rectangle, so neighbouring fills join without a
    // break. The caller sets that origin beforehand; this method does not change it.
    const int32_t v = y - DitherY;
    for (int32_t x = clipped.Left; x < clipped.Right; ++x) {
      const int32_t u = x - DitherX;
      uint32_t colour;
      switch (kind) {
        case pkDiagonalDown:
          colour = fourColours[(u + v) & 3];
          break;
        case pkDiagonalUp:
          // The difference can be negative, and & 3 still wraps it into the table: -1 gives index
          // 3.
          colour = fourColours[(u - v) & 3];
          break;
        case pkColumns:
          colour = fourColours[u & 3];
          break;
        case pkRows:
          colour = fourColours[v & 3];
          break;
        default:
          colour = ((u + v) & 1) ? colour2 : colour1;
      }
      SetPixel(x, y, colour);
    }
  }
}
