#include "src/support/AudioRenderer.h"

void TAudioRenderer::SetSampleRate(int32_t sampleRate) { FSampleRate = sampleRate; }
