#include "src/controls/TouchPoint.h"

#include <bit>

#include "src/controls/QuickDispMetrics.h"

namespace {

constexpr float AllBitsSet = std::bit_cast<float>(0xFFFFFFFFu);

// The main metrics' density before it is quantised, over 96: a finger's travel in pixels of that density.
float DisplayRatio() {
  const TDispMetrics* metrics = MainMetrics();
  return metrics ? metrics->DisplayRatio() : 1.0f;
}

}  // namespace

TouchPoint::TouchPoint() : LastX(AllBitsSet), LastY(AllBitsSet), Spare1(AllBitsSet), Spare2(AllBitsSet) {}

void TouchPoint::ResetOrigin() {
  if (!JustDown()) return;
  OriginX = X;
  OriginY = Y;
  OriginTime = Time;
  ResetTime = Time;
}

bool TouchPoint::OffsetFromOrigin(float& dx, float& dy) const {
  if (!(Flags & (Platform::tfMove | Platform::tfDown | Platform::tfUp))) return false;
  const float ratio = DisplayRatio();
  dx = (X - OriginX) / ratio;
  dy = (Y - OriginY) / ratio;
  return true;
}
