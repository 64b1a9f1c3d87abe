/*
 * Builds a repeatable interleaved stereo input, with 45 Hz on the left and 70 Hz on the right at
 * 44100 frames per second, plus noise of up to 0.1 drawn from one seeded generator.
 */
#include "PlugFixture.h"

#include <cmath>
#include <numbers>
#include <random>

namespace plugtest {

std::vector<float> TestSignal(size_t frames, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
  std::vector<float> signal(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100.0;
    signal[2 * i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 45 * t)) + noise(random);
    signal[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 70 * t + 1)) + noise(random);
  }
  return signal;
}

}  // namespace plugtest
