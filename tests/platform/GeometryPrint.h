#pragma once

#include <ostream>

#include "platform/core/Geometry.h"

// Lets test failures show points and rectangles by their coordinates instead of their bytes.
namespace Platform {

inline void PrintTo(const TPoint& point, std::ostream* out) { *out << "(" << point.X << ", " << point.Y << ")"; }

inline void PrintTo(const TRect& rect, std::ostream* out) {
  *out << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ")";
}

}  // namespace Platform
