#pragma once

#include <cstdint>

// The process-wide animation settings every animated control follows: how fast knobs smooth their moves,
// how lavish highlights and fades are, and the display's frame period they are timed against. The user's
// shared settings set them at start-up; every plug-in instance in the process shares them.
namespace QuickAnimation {

// The factor that leaves 1 % of a distance after `period` milliseconds, for `elapsed` milliseconds:
// exp(ln(0.01) * elapsed / period); 0 for a period of 0 or less.
double AnimDecay(double period, int32_t elapsed);

// Milliseconds a smoothed move takes to cover 99 % of a jump; 0 or less switches smoothing off.
int32_t SmoothTime();
void SetSmoothTime(int32_t milliseconds);
// The display's frame period in milliseconds that smoothing is timed against: the platform's frame clock,
// 16 until it is known.
int32_t FramePeriod();
void SetFramePeriod(int32_t milliseconds);
// The whole milliseconds (at least 1) of one frame of a clock at that rate (millihertz); 16 for an unknown
// rate (0).
int32_t FramePeriodOf(uint32_t milliHertz);
// The share of the remaining distance a smoothed move covers per frame: 1 without smoothing, else
// 1 - exp(ln(0.01) * FramePeriod / (SmoothTime * 1.07421875)).
float SmoothFactor();

// 2 unless the user chose otherwise; below 1 highlights jump instead of fading.
int32_t AnimationLevel();
void SetAnimationLevel(int32_t level);

}  // namespace QuickAnimation
