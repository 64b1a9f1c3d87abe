/*
 * Changes a bitmap's pixels in place: scaling bytes, converting to and from premultiplied alpha,
 * blurring, and cutting off empty margins. The rectangle operations work on a clipped copy of the
 * caller's rectangle and return without effect when the depth does not suit or the clipping fails.
 * TrimTransparent instead scans the whole store and may swap the image for a smaller one.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "src/graphics/DIBmp.h"

namespace {

// value ÷ 2^shift rounded to nearest, ties to even; a shift below 1 multiplies.
int64_t ShiftRounded(int64_t value, int32_t shift) {
  if (shift <= 0) return value << std::min(-shift, 32);
  // Shifting right rounds down even for negative values, so the remainder is at least 0 and below
  // 2^shift. With shift 2, 10 is a tie at 2.5 and gives 2, while 14 is a tie at 3.5 and gives 4.
  const int64_t quotient = value >> shift;
  const int64_t remainder = value - (quotient << shift);
  const int64_t half = int64_t{1} << (shift - 1);
  return quotient + ((remainder > half || (remainder == half && (quotient & 1))) ? 1 : 0);
}

uint8_t Saturated(int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)); }

}  // namespace

void TDIB::MultiplyRect(const TRect& rect, float factor) {
  TRect clipped = rect;
  if (FBytesPerPixel < 3 || !ClipRectToClip(clipped)) return;
  // Factors beyond 2^16 saturate every byte that is not 0 alike; NaN counts as the lower limit.
  int64_t f = static_cast<int64_t>(std::nearbyint(std::fmin(std::fmax(factor * 256.0f, -16777216.0f), 16777216.0f)));
  int32_t shift = 8;
  // For 24 bits the factor is halved into a byte, dropping low bits, and the shift shrinks to
  // match. Factor 1.5 becomes 192 with shift 7, so 101 gives 151.5, rounded to 152, where the
  // 32-bit path truncates to 151.
  if (FBytesPerPixel == 3) {
    while (f > 255) {
      f >>= 1;
      --shift;
    }
  }
  const size_t bytes = static_cast<size_t>(clipped.Width()) * static_cast<size_t>(FBytesPerPixel);
  for (int32_t y = clipped.Top; y < clipped.Bottom; ++y) {
    uint8_t* row = PixelPtr(clipped.Left, y);
    if (FBytesPerPixel == 4) {
      for (size_t i = 0; i < bytes; ++i) row[i] = Saturated((row[i] * f) >> 8);
    } else {
      for (size_t i = 0; i < bytes; ++i) row[i] = Saturated(ShiftRounded(row[i] * f, shift));
    }
  }
}

void TDIB::PremultiplyRect(const TRect& rect) {
  TRect clipped = rect;
  if (FBitCount != 32 || !ClipRectToClip(clipped)) return;
  for (int32_t y = clipped.Top; y < clipped.Bottom; ++y) {
    // Adding 127 rounds to nearest: 200 at alpha 200 gives 40127 / 255 = 157. Alpha 255 leaves the
    // colour as it is and alpha 0 clears it.
    uint8_t* p = PixelPtr(clipped.Left, y);
    for (int32_t x = clipped.Left; x < clipped.Right; ++x, p += 4)
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((p[i] * p[3] + 127) / 255);
  }
}

void TDIB::UnpremultiplyRect(const TRect& rect) {
  TRect clipped = rect;
  if (FBitCount != 32 || !ClipRectToClip(clipped)) return;
  for (int32_t y = clipped.Top; y < clipped.Bottom; ++y) {
    for (int32_t x = clipped.Left; x < clipped.Right; ++x) {
      const uint32_t pixel = GetPixel(x, y);
      const uint32_t alpha = pixel >> 24;
      // Alpha 0 would divide by zero and 255 changes nothing. In between, 157 at alpha 200 returns
      // to 200, and a channel larger than its alpha is held at 255.
      if (alpha < 1 || alpha > 254) continue;
      uint32_t colour = pixel & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8)
        colour |= std::min(255u, ((pixel >> shift) & 0xFF) * 255 / alpha) << shift;
      SetPixel(x, y, colour);
    }
  }
}

void TDIB::MakeOpaque(const TRect& rect) {
  TRect clipped = rect;
  if (FBitCount != 32 || !ClipRectToClip(clipped)) return;
  for (int32_t y = clipped.Top; y < clipped.Bottom; ++y) {
    uint8_t* p = PixelPtr(clipped.Left, y);
    for (int32_t x = clipped.Left; x < clipped.Right; ++x, p += 4) p[3] = 0xFF;
  }
}

// Mean of each mask-sized window of R, written at the window's position moved by the anchor. Window sums
// run down the columns and then along the rows, so every sum is exact before the one rounding.
void TDIB::BoxBlur(const TRect& rect, TSize maskSize, TPoint anchor) {
  TRect r = rect;
  if (FBytesPerPixel < 3 || !ClipRectToClip(r)) return;
  const int32_t mw = maskSize.Width, mh = maskSize.Height;
  if (mw < 1 || mh < 1 || anchor.X < 0 || anchor.Y < 0 || anchor.X >= mw || anchor.Y >= mh) return;
  if (int64_t{r.Left} + FOriginX + 2 * int64_t{anchor.X} + mw > FWidth ||
      int64_t{r.Top} + FOriginY + 2 * int64_t{anchor.Y} + mh > FHeight)
    return;
  const int32_t outWidth = r.Width() - mw + 1, outHeight = r.Height() - mh + 1;
  if (outWidth < 1 || outHeight < 1) return;
  const int32_t channels = FBytesPerPixel;
  const auto rowBytes = static_cast<size_t>(r.Width() * channels);
  // The blur writes into the rows it reads, so the sums must come from an untouched copy.
  std::vector<uint8_t> source(rowBytes * static_cast<size_t>(r.Height()));
  for (int32_t y = 0; y < r.Height(); ++y) std::memcpy(&source[rowBytes * y], PixelPtr(r.Left, r.Top + y), rowBytes);
  const int32_t count = mw * mh;
  std::vector<int32_t> columnSums(rowBytes, 0);
  for (int32_t y = 0; y < mh; ++y)
    for (size_t i = 0; i < rowBytes; ++i) columnSums[i] += source[rowBytes * y + i];
  for (int32_t j = 0; j < outHeight; ++j) {
    if (j > 0) {
      // Moving down one row adds the row that enters and takes away the one that leaves, so the
      // work per pixel does not grow with the mask.
      for (size_t i = 0; i < rowBytes; ++i)
        columnSums[i] += source[rowBytes * (j + mh - 1) + i] - source[rowBytes * (j - 1) + i];
    }
    uint8_t* out = PixelPtr(r.Left + anchor.X, r.Top + anchor.Y + j);
    for (int32_t c = 0; c < channels; ++c) {
      int32_t sum = 0;
      for (int32_t x = 0; x < mw; ++x) sum += columnSums[x * channels + c];
      for (int32_t i = 0; i < outWidth; ++i) {
        if (i > 0) sum += columnSums[(i + mw - 1) * channels + c] - columnSums[(i - 1) * channels + c];
        // Half the count rounds to nearest: with 9 pixels a sum of 14 gives 18 / 9 = 2.
        out[i * channels + c] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
}

// A bitmap that is transparent throughout keeps nothing: it becomes empty.
void TDIB::TrimTransparent() {
  if (FBitCount != 32 || Empty()) return;
  // All four bytes must be 0, so a pixel with alpha 0 but some colour left counts as content.
  const auto zero = [&](int32_t x, int32_t y) {
    uint32_t value;
    std::memcpy(&value, StoreBits() + y * FStride + x * 4, 4);
    return value == 0;
  };
  const auto rowZero = [&](int32_t y) {
    for (int32_t x = 0; x < FWidth; ++x)
      if (!zero(x, y)) return false;
    return true;
  };
  int32_t top = 0, bottom = FHeight;
  while (top < bottom && rowZero(top)) ++top;
  // Past this point a non-zero pixel exists, and it stops the remaining edge loops, which have no
  // bounds of their own.
  if (top == bottom) return Clear();
  while (rowZero(bottom - 1)) --bottom;
  const auto columnZero = [&](int32_t x) {
    for (int32_t y = top; y < bottom; ++y)
      if (!zero(x, y)) return false;
    return true;
  };
  int32_t left = 0, right = FWidth;
  while (columnZero(left)) ++left;
  while (columnZero(right - 1)) --right;
  if (left == 0 && top == 0 && right == FWidth && bottom == FHeight) return;
  TDIB trimmed(right - left, bottom - top, 32, MemoryOnly());
  CopyTo(trimmed, 0, 0, Platform::OffsetRect({left, top, right, bottom}, -FOriginX, -FOriginY));
  // Added, not assigned, so the offsets of earlier trims add up.
  CropLeft += left;
  CropTop += top;
  SetImage(trimmed.FImage);
}
