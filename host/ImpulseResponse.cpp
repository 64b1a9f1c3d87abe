/*
 * Feeds a plug-in one unit impulse, records what comes out and reads the level at a chosen
 * frequency from that recording.
 */
#include "host/ImpulseResponse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/DemoSignal.h"
#include "host/HostError.h"

namespace zorir {

std::vector<float> RenderImpulseResponse(TPlugInstance& instance, uint32_t blockFrames, size_t maxFrames) {
  std::vector<float> response;
  for (size_t first = 0; first < maxFrames; first += blockFrames) {
    // Growing the vector zero-fills the new block, which is the silent input that Render then
    // overwrites in place. The pointer is taken afresh each time because resize may move the
    // samples.
    response.resize(2 * (first + blockFrames));
    float* block = response.data() + 2 * first;
    if (first == 0) block[0] = block[1] = 1;
    instance.Render(block, block, blockFrames);
    if (!std::all_of(block, block + 2 * blockFrames, [](float sample) { return std::isfinite(sample); }))
      throw THostError("the plug-in", "its response to an impulse is not finite");
    // A silent first block does not end the loop, so output delayed beyond it is still caught.
    if (first > 0 && std::all_of(block, block + 2 * blockFrames, [](float sample) { return sample == 0; })) {
      response.resize(2 * first);
      return response;
    }
  }
  throw THostError("the plug-in",
                   "its response to an impulse has not died away after " + std::to_string(maxFrames) + " frames");
}

double ResponseDecibels(std::span<const float> response, double frequencyHz, int32_t sampleRate) {
  return 10 * std::log10(ToneMagnitudeSquared(response, 0, frequencyHz, sampleRate, 0, response.size() / 2));
}

}  // namespace zorir
