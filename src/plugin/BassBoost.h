#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The bass boost: per channel a two-pole low-pass filter whose output, scaled by a gain, is added to the
// dry signal.

// The running state of both channels, packed behind the coefficients as the instance's layout has it.
struct __attribute__((packed)) TBassState {
  double LeftPos;
  double LeftVel;
  double RightPos;
  double RightVel;
};

// The coefficients are single 32-bit stores, so the parameter operation may change them while a block
// renders on another thread; a block reads them once, at its start.
struct TBassFilter {
  std::atomic<float> C1;
  std::atomic<float> C2;
  TBassState State;
};

static_assert(sizeof(TBassFilter) == 40);
static_assert(std::atomic<float>::is_always_lock_free);

struct TBassCoefficients {
  float C1;
  float C2;
};

// The corner frequency in whole hertz for a control position x (0..1 gives 20..100).
int32_t BassFrequencyHz(float x);
TBassCoefficients BassCoefficients(int32_t frequencyHz, int32_t sampleRate);
// The gain for a control position x (0..1 gives 0..5).
float BassGain(float x);

// Where a frame's left sample lies in an interleaved stereo buffer; its right sample follows it. Counted in
// size_t: a block of 2^31 frames or more holds samples beyond 32-bit positions.
constexpr size_t LeftSampleIndex(uint32_t frame) { return 2 * size_t{frame}; }

// Renders frames interleaved stereo frames from source to dest (which may be the same memory).
void RenderBassBoost(TBassFilter& filter, float gain, const float* source, float* dest, uint32_t frames) noexcept;
