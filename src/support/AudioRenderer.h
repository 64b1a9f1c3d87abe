#pragma once

#include <atomic>
#include <cstdint>

// The audio side of a plug-in: for now it holds the sample rate that the host announces. The host may
// announce it on another thread than the one that reads it, so the rate is a single atomic 32-bit value.
class TAudioRenderer {
 public:
  explicit TAudioRenderer(int32_t sampleRate) : FSampleRate(sampleRate) {}

  int32_t SampleRate() const { return FSampleRate.load(std::memory_order_relaxed); }
  // A rate of 0 or less is no rate (it would make every coefficient computed from it not a number): the
  // holder keeps the rate it has.
  void SetSampleRate(int32_t sampleRate);

 private:
  std::atomic<int32_t> FSampleRate;
};
