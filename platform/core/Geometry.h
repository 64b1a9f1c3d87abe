#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Points, sizes and rectangles in integer pixels. A rectangle covers the pixels x with Left <= x < Right and
// y with Top <= y < Bottom; it is empty when either range is. All of them are plain values.
//
// Coordinates are 32-bit. Where moving or growing a rectangle would leave that range, the edges stop at
// the limits instead of wrapping: the result is then the moved pixels that can still be named, which is
// also what regions keep when they are moved. Callers pass (-2147483647, -2147483647, 2147483647,
// 2147483647) to mean "everything", so the limits are ordinary input, not a corner case.
namespace Platform {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;

  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;

  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

constexpr int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  static constexpr TRect FromSize(TPoint origin, TSize size) {
    return {origin.X, origin.Y, SaturateToInt32(int64_t{origin.X} + size.Width),
            SaturateToInt32(int64_t{origin.Y} + size.Height)};
  }

  // Negative for an inverted rectangle, as the plain difference is; saturated when wider than int32 holds.
  constexpr int32_t Width() const { return SaturateToInt32(int64_t{Right} - Left); }
  constexpr int32_t Height() const { return SaturateToInt32(int64_t{Bottom} - Top); }
  constexpr TPoint TopLeft() const { return {Left, Top}; }

  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr bool IsRectEmpty(const TRect& rect) { return rect.Left >= rect.Right || rect.Top >= rect.Bottom; }

// Empty results are always the all-zero rectangle, so that they compare equal whatever produced them.
constexpr TRect IntersectRect(const TRect& a, const TRect& b) {
  const TRect overlap{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                      std::min(a.Bottom, b.Bottom)};
  return IsRectEmpty(overlap) ? TRect{} : overlap;
}

// The smallest rectangle holding both; an empty one adds nothing, two empty ones give the all-zero rectangle.
constexpr TRect UnionRect(const TRect& a, const TRect& b) {
  if (IsRectEmpty(a)) return IsRectEmpty(b) ? TRect{} : b;
  if (IsRectEmpty(b)) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

constexpr TRect OffsetRect(const TRect& rect, int32_t dx, int32_t dy) {
  return {SaturateToInt32(int64_t{rect.Left} + dx), SaturateToInt32(int64_t{rect.Top} + dy),
          SaturateToInt32(int64_t{rect.Right} + dx), SaturateToInt32(int64_t{rect.Bottom} + dy)};
}

// Moves every edge outwards by dx and dy; negative amounts shrink the rectangle.
constexpr TRect InflateRect(const TRect& rect, int32_t dx, int32_t dy) {
  return {SaturateToInt32(int64_t{rect.Left} - dx), SaturateToInt32(int64_t{rect.Top} - dy),
          SaturateToInt32(int64_t{rect.Right} + dx), SaturateToInt32(int64_t{rect.Bottom} + dy)};
}

constexpr bool PtInRect(const TRect& rect, TPoint point) {
  return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

// Every pixel of `inner` lies in `outer`; true for an empty `inner`, which has none.
constexpr bool ContainsRect(const TRect& outer, const TRect& inner) {
  return IsRectEmpty(inner) || (inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
                                inner.Bottom <= outer.Bottom);
}

}  // namespace Platform
