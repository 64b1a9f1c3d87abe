#include "platform/core/Regions.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace Platform {

struct TRegion::TPixmanRegion {
  pixman_region32_t Region;
};

namespace {

constexpr int32_t MinCoordinate = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxCoordinate = std::numeric_limits<int32_t>::max();

pixman_box32_t ToBox(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }
TRect ToRect(const pixman_box32_t& box) { return {box.x1, box.y1, box.x2, box.y2}; }

// The library keeps a region of one rectangle as its extents without rectangle data, and an empty one
// with shared data that holds no rectangle. Neither record owns memory: such a record is a plain value,
// made, copied and dropped here without calling into the library, since painting makes and drops regions
// of one rectangle for every control it meets. Only records with data of their own go through it.
bool OwnsNoData(const pixman_region32_t* region) { return !region->data || region->data->size == 0; }

// The record of a fresh empty region, as the library makes it.
const pixman_region32_t& EmptyRecord() {
  static const pixman_region32_t empty = [] {
    pixman_region32_t region;
    pixman_region32_init(&region);
    return region;
  }();
  return empty;
}

void InitEmpty(pixman_region32_t* region) { *region = EmptyRecord(); }

// An empty or inverted rectangle holds no pixels (the library would report an inverted one on the error
// stream).
void InitFromRect(pixman_region32_t* region, const TRect& rect) {
  if (IsRectEmpty(rect)) {
    InitEmpty(region);
  } else {
    region->extents = ToBox(rect);
    region->data = nullptr;
  }
}

void Release(pixman_region32_t* region) {
  if (!OwnsNoData(region)) pixman_region32_fini(region);
}

pixman_bool_t CopyRecord(pixman_region32_t* target, const pixman_region32_t* source) {
  if (!OwnsNoData(source) || !OwnsNoData(target)) return pixman_region32_copy(target, source);
  *target = *source;
  return true;
}

// A failed operation leaves the library's region in a broken state that every later operation refuses;
// resetting it keeps the object usable after the exception.
void CheckAllocated(pixman_region32_t* region, pixman_bool_t succeeded) {
  if (succeeded) return;
  Release(region);
  InitEmpty(region);
  throw std::bad_alloc();
}

// Read from the record, as the questions below are.
long RectCount(const pixman_region32_t* region) { return region->data ? region->data->numRects : 1; }

TRegionKind KindOf(const pixman_region32_t* region) {
  switch (RectCount(region)) {
    case 0:
      return rkNull;
    case 1:
      return rkSimple;
    default:
      return rkComplex;
  }
}

// The library leaves an emptied region with zero-width extents where its pixels used to be, and its
// equality test compares extents; every empty region here is reset to the one record of a fresh region,
// so empty regions compare equal and their bounding box is the all-zero rectangle.
TRegionKind Settle(pixman_region32_t* region) {
  const TRegionKind kind = KindOf(region);
  if (kind == rkNull) {
    Release(region);
    InitEmpty(region);
  }
  return kind;
}

pixman_bool_t CombineInto(pixman_region32_t* target, const pixman_region32_t* a, const pixman_region32_t* b,
                          TCombineMode mode) {
  switch (mode) {
    case cmAnd:
      return pixman_region32_intersect(target, a, b);
    case cmOr:
      return pixman_region32_union(target, a, b);
    case cmDiff:
      return pixman_region32_subtract(target, a, b);
    case cmCopy:
      break;
  }
  return pixman_region32_copy(target, a);
}

// Regions of at most one rectangle, which most painting deals in, are answered without calling into the
// library: the rectangle (the all-zero one when empty), or none for a region of more.
std::optional<TRect> SoleRect(const pixman_region32_t* region) {
  switch (RectCount(region)) {
    case 0:
      return TRect{};
    case 1:
      return ToRect(region->extents);
    default:
      return std::nullopt;
  }
}

// The combinations of two such rectangles whose answer is again at most one rectangle; none for the others.
std::optional<TRect> CombinedRects(const TRect& a, const TRect& b, TCombineMode mode) {
  switch (mode) {
    case cmAnd:
      return IntersectRect(a, b);
    case cmOr:
      if (ContainsRect(a, b)) return a;
      if (ContainsRect(b, a)) return b;
      return std::nullopt;
    case cmDiff:
      if (IsRectEmpty(IntersectRect(a, b))) return a;
      if (ContainsRect(b, a)) return TRect{};
      return std::nullopt;
    case cmCopy:
      break;
  }
  return a;
}

// The bands run top to bottom: the search skips those above the rectangle and stops at the first below it.
bool AnyBoxMeets(const pixman_region32_t* region, const TRect& rect) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(region, &count);
  const pixman_box32_t* end = boxes + count;
  const pixman_box32_t* box =
      std::partition_point(boxes, end, [&](const pixman_box32_t& b) { return b.y2 <= rect.Top; });
  for (; box != end && box->y1 < rect.Bottom; ++box)
    if (box->x1 < rect.Right && box->x2 > rect.Left) return true;
  return false;
}

// The pixels that can still be named after a move by (dx, dy).
TRect SurvivingRect(int32_t dx, int32_t dy) {
  return {SaturateToInt32(int64_t{MinCoordinate} - dx), SaturateToInt32(int64_t{MinCoordinate} - dy),
          SaturateToInt32(int64_t{MaxCoordinate} - dx), SaturateToInt32(int64_t{MaxCoordinate} - dy)};
}

}  // namespace

TRegion::TPixmanRegion* TRegion::Native() {
  static_assert(sizeof(TPixmanRegion) <= sizeof(FStorage) && alignof(TPixmanRegion) <= alignof(void*),
                "the region record must fit the storage reserved for it in the header");
  return std::launder(reinterpret_cast<TPixmanRegion*>(FStorage));
}

const TRegion::TPixmanRegion* TRegion::Native() const {
  return std::launder(reinterpret_cast<const TPixmanRegion*>(FStorage));
}

TRegion::TRegion() { InitEmpty(&(new (FStorage) TPixmanRegion)->Region); }

TRegion::TRegion(const TRect& rect) { InitFromRect(&(new (FStorage) TPixmanRegion)->Region, rect); }

TRegion::TRegion(std::span<const TRect> rects) {
  pixman_region32_t* region = &(new (FStorage) TPixmanRegion)->Region;
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const TRect& rect : rects) {
    if (!IsRectEmpty(rect)) boxes.push_back(ToBox(rect));
  }
  CheckAllocated(region, pixman_region32_init_rects(region, boxes.data(), static_cast<int>(boxes.size())));
}

TRegion::TRegion(const TRegion& other) : TRegion() {
  CheckAllocated(&Native()->Region, CopyRecord(&Native()->Region, &other.Native()->Region));
}

// The record holds no pointer into itself, so its bytes can move to another object as they are; the
// source is then re-initialised as empty, which allocates nothing.
TRegion::TRegion(TRegion&& other) noexcept {
  std::memcpy(FStorage, other.FStorage, sizeof(FStorage));
  InitEmpty(&other.Native()->Region);
}

TRegion& TRegion::operator=(const TRegion& other) {
  CheckAllocated(&Native()->Region, CopyRecord(&Native()->Region, &other.Native()->Region));
  return *this;
}

TRegion& TRegion::operator=(TRegion&& other) noexcept {
  if (this != &other) {
    Release(&Native()->Region);
    std::memcpy(FStorage, other.FStorage, sizeof(FStorage));
    InitEmpty(&other.Native()->Region);
  }
  return *this;
}

TRegion::~TRegion() { Release(&Native()->Region); }

TRegionKind TRegion::Combine(const TRegion& source1, const TRegion& source2, TCombineMode mode) {
  pixman_region32_t* target = &Native()->Region;
  const std::optional<TRect> a = SoleRect(&source1.Native()->Region), b = SoleRect(&source2.Native()->Region);
  if (const std::optional<TRect> rect = a && b ? CombinedRects(*a, *b, mode) : std::nullopt) {
    Release(target);
    InitFromRect(target, *rect);
    return IsRectEmpty(*rect) ? rkNull : rkSimple;
  }
  CheckAllocated(target, CombineInto(target, &source1.Native()->Region, &source2.Native()->Region, mode));
  return Settle(target);
}

// The library's own move lets coordinates wrap around at the 32-bit limits, turning a rectangle near an
// edge inside out; the pixels that would leave the range are cut off first, so the move cannot overflow.
TRegionKind TRegion::Offset(int32_t dx, int32_t dy) {
  const TRect surviving = SurvivingRect(dx, dy);
  if (!Platform::ContainsRect(surviving, BoundingBox())) Combine(*this, TRegion(surviving), cmAnd);
  pixman_region32_t* region = &Native()->Region;
  if (const std::optional<TRect> sole = SoleRect(region)) {
    if (IsRectEmpty(*sole)) return rkNull;
    region->extents = ToBox(OffsetRect(*sole, dx, dy));
    return rkSimple;
  }
  pixman_region32_translate(region, dx, dy);
  return Settle(region);
}

TRegionKind TRegion::Kind() const { return KindOf(&Native()->Region); }

bool TRegion::IsEmpty() const { return RectCount(&Native()->Region) == 0; }

// Empty regions are settled to the fresh record, whose extents are all zero.
TRect TRegion::BoundingBox() const { return ToRect(Native()->Region.extents); }

std::vector<TRect> TRegion::Rects() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&Native()->Region, &count);
  std::vector<TRect> rects;
  rects.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) rects.push_back(ToRect(boxes[i]));
  return rects;
}

bool TRegion::Contains(TPoint point) const {
  if (const std::optional<TRect> sole = SoleRect(&Native()->Region)) return PtInRect(*sole, point);
  return pixman_region32_contains_point(&Native()->Region, point.X, point.Y, nullptr);
}

// The library reports an empty rectangle within the region's bounds as lying inside it, so empty
// rectangles are settled here: they share no pixel with anything and are inside everything.
bool TRegion::Intersects(const TRect& rect) const {
  if (IsRectEmpty(rect)) return false;
  if (const std::optional<TRect> sole = SoleRect(&Native()->Region)) return !IsRectEmpty(IntersectRect(*sole, rect));
  return !IsRectEmpty(IntersectRect(BoundingBox(), rect)) && AnyBoxMeets(&Native()->Region, rect);
}

bool TRegion::ContainsRect(const TRect& rect) const {
  if (IsRectEmpty(rect)) return true;
  if (const std::optional<TRect> sole = SoleRect(&Native()->Region)) return Platform::ContainsRect(*sole, rect);
  pixman_box32_t box = ToBox(rect);
  return pixman_region32_contains_rectangle(&Native()->Region, &box) == PIXMAN_REGION_IN;
}

bool TRegion::operator==(const TRegion& other) const {
  return pixman_region32_equal(&Native()->Region, &other.Native()->Region);
}

}  // namespace Platform
