#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/PlugInstance.h"

namespace zorir {

// What an instance makes of a unit impulse in both channels, rendered through its own RenderEffect in
// blocks of blockFrames: interleaved stereo, from the impulse up to the block of silence that shows the
// response has died away. The instance should be at rest (as it is when new). The plug-in clears state
// values within 2^-24 of zero at the end of every block, so a stable filter's tail ends in exact zeros. A
// response that is not finite (an unstable filter), or has not gone quiet within maxFrames, throws
// THostError.
std::vector<float> RenderImpulseResponse(TPlugInstance& instance, uint32_t blockFrames, size_t maxFrames);

// The gain in decibels at one frequency of the left channel of an impulse response (interleaved stereo):
// 10 log10 |H(f)|², H the response's Fourier transform.
double ResponseDecibels(std::span<const float> response, double frequencyHz, int32_t sampleRate);

}  // namespace zorir
