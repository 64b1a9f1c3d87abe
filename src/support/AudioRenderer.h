#pragma once

#include <cstdint>

// The audio side of a plug-in: for now it holds the sample rate that the host announces.
class TAudioRenderer {
 public:
  explicit TAudioRenderer(int32_t sampleRate) : FSampleRate(sampleRate) {}

  int32_t SampleRate() const { return FSampleRate; }
  void SetSampleRate(int32_t sampleRate);

 private:
  int32_t FSampleRate;
};
