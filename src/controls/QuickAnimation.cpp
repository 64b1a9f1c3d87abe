/*
 * Holds the process-wide animation settings and the exponential decay that fades are computed
 * with. The smoothing factor is derived from the smooth time and the frame period and stored
 * beside them, so the setters of those two recompute it and readers pay nothing per frame.
 */
#include "src/controls/QuickAnimation.h"

#include <algorithm>
#include <cmath>

namespace QuickAnimation {
namespace {

constexpr int32_t InitialSmoothTime = 128;
constexpr int32_t InitialFramePeriod = 16;
constexpr int32_t InitialAnimationLevel = 2;
// Smoothing runs a little longer than the time it is named by, so that the last visible step lands on it.
constexpr double SmoothTimeStretch = 1.07421875;

struct TSettings {
  int32_t SmoothTime = InitialSmoothTime;
  int32_t FramePeriod = InitialFramePeriod;
  float SmoothFactor = 0;
  int32_t AnimationLevel = InitialAnimationLevel;
};

// With 128 ms and 16 ms the stretched time is 137.5 ms and the factor about 0.415, so each frame
// covers some two fifths of what is left. A time of 0 or less returns 1 before the division.
float ComputeSmoothFactor(int32_t smoothTime, int32_t framePeriod) {
  if (smoothTime <= 0) return 1.0f;
  return static_cast<float>(1.0 - std::exp(std::log(0.01) * framePeriod / (smoothTime * SmoothTimeStretch)));
}

TSettings& Settings() {
  // The factor depends on the two initial times, so it is computed once, on first use, before
  // anyone can read the placeholder 0.
  static TSettings settings = [] {
    TSettings initial;
    initial.SmoothFactor = ComputeSmoothFactor(initial.SmoothTime, initial.FramePeriod);
    return initial;
  }();
  return settings;
}

}  // namespace

// Decays multiply: two steps of 75 ms leave the same share as one of 150 ms, a tenth for a period
// of 300. Uneven frames thus do not change a fade's course.
double AnimDecay(double period, int32_t elapsed) {
  if (period <= 0) return 0;
  return std::exp(std::log(0.01) * elapsed / period);
}

int32_t SmoothTime() { return Settings().SmoothTime; }

void SetSmoothTime(int32_t milliseconds) {
  Settings().SmoothTime = milliseconds;
  Settings().SmoothFactor = ComputeSmoothFactor(milliseconds, Settings().FramePeriod);
}

int32_t FramePeriod() { return Settings().FramePeriod; }

void SetFramePeriod(int32_t milliseconds) {
  Settings().FramePeriod = milliseconds;
  Settings().SmoothFactor = ComputeSmoothFactor(Settings().SmoothTime, milliseconds);
}

// The division drops fractions: 60000 mHz gives 16 ms and 144000 gives 6. Rates above 1000000 mHz
// would give 0 and are raised to 1.
int32_t FramePeriodOf(uint32_t milliHertz) {
  constexpr uint32_t MilliHertzMilliseconds = 1'000'000;
  if (milliHertz == 0) return InitialFramePeriod;
  // A frame of no time would leave smoothing standing still.
  return static_cast<int32_t>(std::max(MilliHertzMilliseconds / milliHertz, 1u));
}

float SmoothFactor() { return Settings().SmoothFactor; }

int32_t AnimationLevel() { return Settings().AnimationLevel; }
void SetAnimationLevel(int32_t level) { Settings().AnimationLevel = level; }

}  // namespace QuickAnimation
