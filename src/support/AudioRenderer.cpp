/*
 * Updates the atomic sample rate, ignoring values that aren't positive.
 */
#include "src/support/AudioRenderer.h"

void TAudioRenderer::SetSampleRate(int32_t sampleRate) {
  if (sampleRate > 0) FSampleRate.store(sampleRate, std::memory_order_relaxed);
}
