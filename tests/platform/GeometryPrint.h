#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/Geometry.h"
#include "platform/core/Regions.h"

// Lets test failures show points, rectangles and regions by their coordinates instead of their bytes.
namespace Platform {

inline void PrintTo(const TPoint& point, std::ostream* out) { *out << "(" << point.X << ", " << point.Y << ")"; }

inline void PrintTo(const TRect& rect, std::ostream* out) {
  *out << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ")";
}

inline void PrintTo(const TRegion& region, std::ostream* out) { *out << testing::PrintToString(region.Rects()); }

}  // namespace Platform
