#pragma once

#include <cstddef>
#include <cstdint>

// Resampling of 8-bit images of 1 to 4 interleaved channels, pixels taken as squares: source pixel i
// covers [i, i + 1) and lands on [f·i + shift, f·(i + 1) + shift) of the destination. Only the source
// area is read (beyond its edges its edge pixels repeat), only the destination area is written, and every
// pixel of the destination area is written. Integer filter weights that sum to exactly one make a constant
// image stay constant and keep results the same on every run.
namespace ImageResize {

struct TRect {
  int X, Y, Width, Height;
};

struct TSource {
  const uint8_t* Pixels;  // the image's first row
  int Width, Height, Stride;
  TRect Area;  // clipped to the image
};

struct TTarget {
  uint8_t* Pixels;  // the image's first row; Area is in its coordinates
  int Stride;
  TRect Area;
};

// destination x = XFactor · source x + XShift, likewise for y.
struct TMapping {
  double XFactor, YFactor, XShift, YShift;
};

enum class TFilter {
  Nearest,        // the source pixel under each destination pixel's centre
  SuperSampling,  // the area average over each destination pixel's footprint
  Lanczos,        // three-lobed Lanczos interpolation, 6 × 6 taps
};

enum class TResult { Done, NullPointer, BadSize, BadStride, BadFactor };

// Bytes of working memory Resize needs for these areas, or 0 when they cannot be resized. It depends on
// the areas and the filter only, not on the mapping.
size_t WorkSize(TRect sourceArea, TRect targetArea, int channels, TFilter filter);

// `work` holds at least WorkSize bytes, at any alignment.
TResult Resize(const TSource& source, const TTarget& target, const TMapping& mapping, int channels, TFilter filter,
               void* work);

// The same mapping for a copy of the source extended by `border` pixels on every side.
TMapping ForExtendedSource(const TMapping& mapping, int border);

// Copies a width × height image into a larger one of targetWidth × targetHeight at (left, top) and fills
// the rest: with `value` (one byte per channel) or by repeating the nearest edge pixel.
enum class TBorder { Constant, Replicate };
struct TBorderCopy {
  const uint8_t* Source;
  int SourceStride, Width, Height;
  uint8_t* Target;
  int TargetStride, TargetWidth, TargetHeight;
  int Top, Left;
};
TResult CopyWithBorder(const TBorderCopy& copy, int channels, TBorder border, const uint8_t* value);

}  // namespace ImageResize
