#include "src/plugin/BassBoost.h"

#include <cfenv>
#include <cmath>
#include <numbers>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// State values this small carry nothing audible and would decay into denormals.
constexpr double StateFloor = 0x1p-24;

// Tiny and not-a-number values become 0; written so that a NaN fails the comparison.
double SettleState(double value) { return std::fabs(value) > StateFloor ? value : 0.0; }

// The block's arithmetic runs on the SSE unit, so its status register holds every flag the block raised.
// Clearing that register alone costs a tenth of the full environment reset, which rewrites the x87 state
// as well and would dominate a short block.
void ClearFloatingPointFlags() {
#if defined(__SSE__)
  constexpr unsigned ExceptionFlags = 0x3F;
  _mm_setcsr(_mm_getcsr() & ~ExceptionFlags);
#else
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace

int32_t BassFrequencyHz(float x) {
  const float hz = x * 80.0f + 20.0f;
  return static_cast<int32_t>(std::nearbyint(hz));
}

TBassCoefficients BassCoefficients(int32_t frequencyHz, int32_t sampleRate) {
  const double w = frequencyHz * 2.0 * std::numbers::pi / sampleRate;
  const float cw = static_cast<float>(std::cos(w));
  const float c1 = 2.0f - cw * 2.0f;
  const float m = cw - 1.0f;
  // When the single cosine rounds to 1 (a very low corner at a very high rate) the quotient below is 0/0;
  // its limit there is 1.
  if (m == 0.0f) return {c1, 1.0f};
  const float mCubed = std::pow(m, 3.0f);
  const float halfM = m * 0.5f;
  const double c2 = (std::numbers::sqrt2 * std::sqrt(-static_cast<double>(mCubed)) + halfM) / halfM;
  return {c1, static_cast<float>(c2)};
}

float BassGain(float x) {
  const float grown = static_cast<float>(std::exp(x * std::log(11.0)) - 1.0);
  return grown * 0.5f;
}

void RenderBassBoost(TBassFilter& filter, float gain, const float* source, float* dest, uint32_t frames) noexcept {
  if (frames == 0) return;
  const double c1 = filter.C1.load(std::memory_order_relaxed);
  const double c2 = filter.C2.load(std::memory_order_relaxed);
  const double g = gain;
  const TBassState start = filter.State;
  double leftPos = start.LeftPos, leftVel = start.LeftVel;
  double rightPos = start.RightPos, rightVel = start.RightVel;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    // Both inputs are read before either output is stored, so in-place rendering is exact.
    const size_t at = LeftSampleIndex(frame);
    const double left = source[at];
    const double right = source[at + 1];
    leftVel += c1 * (left - leftPos);
    leftPos += leftVel;
    rightVel += c1 * (right - rightPos);
    rightPos += rightVel;
    dest[at] = static_cast<float>(left + g * leftPos);
    dest[at + 1] = static_cast<float>(right + g * rightPos);
    leftVel *= c2;
    rightVel *= c2;
  }
  TBassState end;
  end.LeftVel = SettleState(leftVel);
  end.LeftPos = SettleState(leftPos);
  end.RightVel = SettleState(rightVel);
  end.RightPos = SettleState(rightPos);
  filter.State = end;
  ClearFloatingPointFlags();
}
