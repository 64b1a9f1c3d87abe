#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorir {

// The demonstration: a few seconds of steady tones, some in the bass the plug-in boosts and some in the
// treble it should leave alone, and the measurement of how much each band changed.
struct TDemoTone {
  double FrequencyHz;  // whole hertz, so that every whole second holds whole cycles
  double Amplitude;
};

struct TDemoSignal {
  int32_t SampleRate;
  size_t Frames;
  std::vector<float> Samples;  // interleaved stereo
};

struct TBandChange {
  double BassDb;    // below BassLimitHz
  double TrebleDb;  // above TrebleLimitHz
};

constexpr double BassLimitHz = 100;
constexpr double TrebleLimitHz = 1000;

std::span<const TDemoTone> DemoTones();
TDemoSignal MakeDemoSignal();

// |X|² of the discrete-time Fourier transform at one frequency of one channel of interleaved stereo, over
// frames [first, first + count), by the Goertzel recurrence.
double ToneMagnitudeSquared(std::span<const float> stereo, size_t channel, double frequencyHz, int32_t sampleRate,
                            size_t first, size_t count);

// Power of one tone in one channel of interleaved stereo over frames [first, first + count), by the
// Goertzel recurrence; a sine of amplitude A over whole cycles gives A² / 2.
double TonePower(std::span<const float> stereo, size_t channel, double frequencyHz, int32_t sampleRate, size_t first,
                 size_t count);

// Level change from input to output of the demo signal, per band, summing the tones' power over both
// channels. Measured over whole seconds after the filter settled and before the fade-out.
TBandChange MeasureBandChange(std::span<const float> input, std::span<const float> output);

}  // namespace zorir
