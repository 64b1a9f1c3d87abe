#include "host/DemoSignal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zorir {
namespace {

constexpr int32_t SampleRate = 44100;
constexpr size_t Seconds = 4;
constexpr size_t Frames = Seconds * SampleRate;
// Fades keep the edges from clicking; the measurement stays clear of them and of the filter's settling.
constexpr size_t FadeFrames = SampleRate / 10;
constexpr size_t MeasureFirst = SampleRate / 2;
constexpr size_t MeasureCount = 3 * SampleRate;

// Bass well below the designed 60 Hz corner, where the boost is near its full gain, and treble far above
// it. Modest levels: the boosted bass together with the treble stays below full scale.
constexpr std::array<TDemoTone, 5> Tones{{
    {20, 0.06},
    {30, 0.06},
    {40, 0.06},
    {2000, 0.1},
    {5000, 0.1},
}};

// The right channel's tones start a little later in their cycles, so the channels differ.
constexpr double RightPhase = 0.7;

double Fade(size_t frame) {
  const size_t fromEdge = std::min(frame, Frames - 1 - frame);
  if (fromEdge >= FadeFrames) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEdge) / FadeFrames);
}

double ToneSum(double seconds, double phase) {
  double sum = 0;
  for (const TDemoTone& tone : Tones)
    sum += tone.Amplitude * std::sin(2 * std::numbers::pi * tone.FrequencyHz * seconds + phase);
  return sum;
}

struct TBandPower {
  double Bass = 0;
  double Treble = 0;
};

TBandPower BandPower(std::span<const float> stereo) {
  TBandPower power;
  for (const TDemoTone& tone : Tones)
    for (size_t channel = 0; channel < 2; ++channel) {
      const double p = TonePower(stereo, channel, tone.FrequencyHz, SampleRate, MeasureFirst, MeasureCount);
      if (tone.FrequencyHz < BassLimitHz) power.Bass += p;
      if (tone.FrequencyHz > TrebleLimitHz) power.Treble += p;
    }
  return power;
}

double Decibels(double outputPower, double inputPower) { return 10 * std::log10(outputPower / inputPower); }

}  // namespace

std::span<const TDemoTone> DemoTones() { return Tones; }

TDemoSignal MakeDemoSignal() {
  TDemoSignal signal{SampleRate, Frames, std::vector<float>(2 * Frames)};
  for (size_t frame = 0; frame < Frames; ++frame) {
    const double seconds = static_cast<double>(frame) / SampleRate;
    const double fade = Fade(frame);
    signal.Samples[2 * frame] = static_cast<float>(fade * ToneSum(seconds, 0));
    signal.Samples[2 * frame + 1] = static_cast<float>(fade * ToneSum(seconds, RightPhase));
  }
  return signal;
}

double ToneMagnitudeSquared(std::span<const float> stereo, size_t channel, double frequencyHz, int32_t sampleRate,
                            size_t first, size_t count) {
  if (count == 0 || 2 * (first + count) > stereo.size()) throw std::out_of_range("tone measurement outside the signal");
  const double w = 2 * std::numbers::pi * frequencyHz / sampleRate;
  const double coefficient = 2 * std::cos(w);
  double previous = 0, beforePrevious = 0;
  for (size_t frame = first; frame < first + count; ++frame) {
    const double current = stereo[2 * frame + channel] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

double TonePower(std::span<const float> stereo, size_t channel, double frequencyHz, int32_t sampleRate, size_t first,
                 size_t count) {
  // |X|² of a sine of amplitude A over N samples is (A N / 2)²; scaled to the sine's mean power A² / 2.
  const double n = static_cast<double>(count);
  return 2 * ToneMagnitudeSquared(stereo, channel, frequencyHz, sampleRate, first, count) / (n * n);
}

TBandChange MeasureBandChange(std::span<const float> input, std::span<const float> output) {
  const TBandPower before = BandPower(input);
  const TBandPower after = BandPower(output);
  return {Decibels(after.Bass, before.Bass), Decibels(after.Treble, before.Treble)};
}

}  // namespace zorir
