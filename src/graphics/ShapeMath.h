#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>

#include "platform/core/Geometry.h"
#include "src/graphics/DspRows.h"
#include "src/graphics/GraphicsErrors.h"

// What the anti-aliased shapes share: single-precision constants, the rounding, the scratch block and the
// column offsets their coverage rows are built from.
namespace ShapeMath {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;
// The smallest inner radius a ring is computed with (2^-10), which keeps its divisions finite.
constexpr float SmallestRadius = 1.0f / 1024.0f;

// Round half to even, as every shape rounds; beyond the integer range the limits, and 0 for NaN, so that
// wild coordinates give empty or clipped boxes instead of undefined conversions.
inline int32_t RoundToInt(float value) {
  const float rounded = std::nearbyint(value);
  if (std::isnan(rounded)) return 0;
  if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

// The column or row after the rounded one: where a span ending at `value` stops.
inline int32_t RoundToIntPlusOne(float value) { return Platform::SaturateToInt32(int64_t{RoundToInt(value)} + 1); }

// One block from the general allocator for a call's rows, handed out in pieces: float rows and the
// integer coverage row. It is freed with the object, on every way out of the call. The shapes count their
// pieces when they make the block; a piece the count left out is refused (EInvalidGraphicOperation) in
// every build rather than handed out beyond the block's end.
class TScratch {
 public:
  explicit TScratch(size_t values) : FBlock(std::make_unique_for_overwrite<Cell[]>(values)), FSize(values) {}

  float* Floats(int32_t count) { return &Take(count)->Float; }
  int32_t* Ints(int32_t count) { return &Take(count)->Int; }

 private:
  // A float or an integer: a row of cells is a row of either.
  union Cell {
    float Float;
    int32_t Int;
  };
  static_assert(sizeof(Cell) == sizeof(float) && sizeof(Cell) == sizeof(int32_t));

  Cell* Take(int32_t count) {
    if (count < 0 || static_cast<size_t>(count) > FSize - FUsed) throw EInvalidGraphicOperation(SScratchTooSmall);
    Cell* piece = FBlock.get() + FUsed;
    FUsed += static_cast<size_t>(count);
    return piece;
  }

  std::unique_ptr<Cell[]> FBlock;
  size_t FSize;
  size_t FUsed = 0;
};

// Pixels a batch of spans holds: a whole row, and all the edge pixels of a knob-sized shape.
inline int32_t BatchCapacity(const Platform::TRect& box) { return std::max(box.Width(), 1024); }

// The pixels of many row spans gathered into one run, so that a shape's pipeline takes a few calls per
// batch instead of a few per span. Span pixels are numbered in the order they were added.
class TSpanBatch {
 public:
  // Room for `capacity` pixels in at most `maxSpans` spans; a span is never longer than the capacity.
  TSpanBatch(TScratch& scratch, int32_t capacity, int32_t maxSpans)
      : FCapacity(capacity), FMaxSpans(maxSpans), FSpans(scratch.Ints(3 * maxSpans)) {}

  int32_t Size() const { return FSize; }
  bool Fits(int32_t count) const { return FSize + count <= FCapacity && FCount < FMaxSpans; }

  // The first number of the span's pixels.
  int32_t Add(int32_t y, int32_t from, int32_t count) {
    int32_t* span = FSpans + 3 * FCount++;
    span[0] = y;
    span[1] = from;
    span[2] = count;
    const int32_t first = FSize;
    FSize += count;
    return first;
  }

  // write(x, y, k) for every pixel, k its number.
  template <typename TWrite>
  void ForEachPixel(TWrite write) const {
    int32_t k = 0;
    for (int32_t s = 0; s < FCount; ++s) {
      const int32_t* span = FSpans + 3 * s;
      for (int32_t i = 0; i < span[2]; ++i) write(span[1] + i, span[0], k++);
    }
  }

  void Clear() { FSize = FCount = 0; }

 private:
  int32_t FCapacity, FMaxSpans;
  int32_t* FSpans;
  int32_t FSize = 0, FCount = 0;
};

// dst[i] = (first + i - centre) for `count` pixels from `first`: the offsets of a row's columns (or a
// column's rows) from the centre, each as float(x) - centre.
inline void Offsets(float* dst, int32_t first, int32_t count, float centre) {
  DspRows::Slope(dst, count, static_cast<float>(first), 1.0f);
  DspRows::SubtractConstant(dst, centre, count);
}

}  // namespace ShapeMath
