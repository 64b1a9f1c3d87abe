#pragma once

#include <array>
#include <cstdint>

namespace zorir::lv2 {

// A control port's range in the bundle's description and the parameter it sets.
struct TControlRange {
  int32_t Param;
  double Min;
  double Max;
};

// Frequency in hertz and Amount as the knob's position, in the order of the control ports.
constexpr std::array<TControlRange, 2> ControlRanges{{{0, 20, 100}, {1, 0, 1}}};

// A port value on the plug-in's external scale. Values beyond the port's range count as its ends, so
// that the parameter stays within the range of its knob.
int32_t ExternalValue(const TControlRange& range, float value);

// The port value that stands for a raw value of a knob ranging from rawMin to rawMax: the inverse of
// ExternalValue followed by the plug-in's mapping, so that a knob's value written to the port comes back
// to the plug-in unchanged.
float PortValue(const TControlRange& range, int32_t rawValue, int32_t rawMin, int32_t rawMax);

}  // namespace zorir::lv2
