#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/PlatformApi.h"

namespace Platform {

// What a region became after an operation, as the platform reports it.
enum TRegionKind { rkNull, rkSimple, rkComplex };

enum TCombineMode {
  cmAnd,   // pixels in both sources
  cmOr,    // pixels in either source
  cmDiff,  // pixels of the first source that are not in the second
  cmCopy   // the first source alone
};

// A set of pixels kept as non-overlapping rectangles in bands: the bands run top to bottom, and the
// rectangles of one band share its top and bottom and run left to right. The form is canonical, so two
// regions holding the same pixels have the same rectangles, whatever built them.
//
// A region is a value: copies are independent, and a moved-from region is empty. Operations that run out
// of memory throw std::bad_alloc and leave the region empty.
class PLATFORM_API TRegion {
 public:
  TRegion();
  explicit TRegion(const TRect& rect);
  explicit TRegion(std::span<const TRect> rects);  // the union of the rectangles, overlapping or not
  TRegion(const TRegion& other);
  TRegion(TRegion&& other) noexcept;
  TRegion& operator=(const TRegion& other);
  TRegion& operator=(TRegion&& other) noexcept;
  ~TRegion();

  // This region = source1 combined with source2; either source may be this region itself.
  TRegionKind Combine(const TRegion& source1, const TRegion& source2, TCombineMode mode);

  // Pixels that would move past the 32-bit coordinate range are dropped, like pixels moved off a screen.
  TRegionKind Offset(int32_t dx, int32_t dy);

  TRegionKind Kind() const;
  bool IsEmpty() const;
  TRect BoundingBox() const;  // the all-zero rectangle when empty
  std::vector<TRect> Rects() const;

  bool Contains(TPoint point) const;
  bool Intersects(const TRect& rect) const;    // shares at least one pixel with the rectangle
  bool ContainsRect(const TRect& rect) const;  // every pixel of the rectangle is here; true for an empty one

  bool operator==(const TRegion& other) const;  // the same pixels

 private:
  struct TPixmanRegion;
  TPixmanRegion* Native();
  const TPixmanRegion* Native() const;

  // The library's region record lives here rather than behind a pointer: painting makes and drops
  // regions for every control, and a single-rectangle region then costs no allocation at all.
  alignas(void*) std::byte FStorage[3 * sizeof(void*)];
};

}  // namespace Platform
