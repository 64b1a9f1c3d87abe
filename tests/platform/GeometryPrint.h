#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <span>

#include "platform/core/Geometry.h"
#include "platform/core/Regions.h"

// Lets test failures show points, rectangles and regions by their coordinates instead of their bytes.
namespace Platform {

// A region written as the rectangles it is the union of.
inline TRegion RegionOf(std::initializer_list<TRect> rects) { return TRegion(std::span<const TRect>(rects)); }

inline void PrintTo(const TPoint& point, std::ostream* out) { *out << "(" << point.X << ", " << point.Y << ")"; }

inline void PrintTo(const TRect& rect, std::ostream* out) {
  *out << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ")";
}

inline void PrintTo(const TRegion& region, std::ostream* out) { *out << testing::PrintToString(region.Rects()); }

}  // namespace Platform
