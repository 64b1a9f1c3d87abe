#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/graphics/DecodedImage.h"

namespace zorir {

// One measured setting: its label, its corner and the plug-in's impulse response (interleaved stereo).
struct TResponseCurve {
  std::string Label;
  int32_t CornerHz;
  std::vector<float> ImpulseResponse;
};

// The magnitude responses drawn on the project's own drawing surface: frequency on a logarithmic axis
// from 10 Hz to 20 kHz (or half the rate, when that is lower), gain in dB, a dashed line and a dot at each
// corner, a legend of the settings. Text needs the font-cache library; without it THostError is thrown.
// The drawing depends only on the curves, so the same responses give the same pixels.
TDecodedImage DrawResponsePlot(const std::vector<TResponseCurve>& curves, int32_t sampleRate);

// The frequencies the plot's axis runs between.
constexpr double PlotLowestHz = 10;
constexpr double PlotHighestHz = 20000;

}  // namespace zorir
