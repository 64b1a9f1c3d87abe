/*
 * Maps values linearly between a control port's range and the plug-in's integer scales, clamping
 * at both ends.
 */
#include "host/lv2/Lv2Controls.h"

#include <algorithm>
#include <cmath>

#include "host/PlugAbi.h"

namespace zorir::lv2 {

int32_t ExternalValue(const TControlRange& range, float value) {
  const double clamped = std::clamp(static_cast<double>(value), range.Min, range.Max);
  // In a range from 20 to 100, a value of 60 gives half of ExternalScaleMax, rounded.
  return static_cast<int32_t>(std::nearbyint((clamped - range.Min) / (range.Max - range.Min) * ExternalScaleMax));
}

float PortValue(const TControlRange& range, int32_t rawValue, int32_t rawMin, int32_t rawMax) {
  if (rawMax <= rawMin) return static_cast<float>(range.Min);
  // Subtracts as doubles, since the difference of two int32_t values can overflow.
  const double position = (static_cast<double>(rawValue) - rawMin) / (static_cast<double>(rawMax) - rawMin);
  return static_cast<float>(range.Min + std::clamp(position, 0.0, 1.0) * (range.Max - range.Min));
}

}  // namespace zorir::lv2
