/*
 * Builds the tick marks of a wheel's ruler and, when the options ask for it, derives the wheel's
 * pauses from them. Changing a step count rebuilds the marks, and RulerChanged then sets the
 * pauses and repaints. Taking pauses also moves the marks onto the value grid, so the drawn ticks
 * and the pauses agree.
 */
#include "src/controls/BaseVectorWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "src/controls/QuickControls.h"
#include "src/support/ColorHelpers.h"

std::vector<TRulerMark> RulerMarksOf(int32_t big, int32_t small, uint32_t flags) {
  if (big <= 0 && small <= 0) return {};
  const int32_t steps = std::max(small, 1);
  // 8 big and 4 small steps give n = 32 and 33 marks, with 0, 4 and so on to 32 big. With 0 and 5
  // there are 6 marks, none big.
  const int32_t n = std::max(big, 1) * steps;
  std::vector<TRulerMark> marks(static_cast<size_t>(n) + 1);
  for (int32_t i = 0; i <= n; ++i) {
    TRulerMark& mark = marks[static_cast<size_t>(i)];
    mark.Position = static_cast<float>(static_cast<double>(i) / n);
    mark.Size = big > 0 && i % steps == 0 ? -1.0f : 1.0f;
    // The factor runs from 0.1 to 1 and is never negative, so a big mark keeps the sign that
    // identifies it.
    if (flags & rfGrowing) mark.Size *= std::fabs(mark.Position) * 0.9f + 0.1f;
    if (flags & rfShortestInMiddle) mark.Size *= std::fabs(2 * mark.Position - 1) * 0.9f + 0.1f;
  }
  return marks;
}

std::vector<int32_t> PausesFromMarks(std::span<TRulerMark> marks, float threshold, int32_t min, int32_t max,
                                     bool endless, double positionScale) {
  std::vector<int32_t> pauses;
  // Computed in double so that a wide range cannot overflow. An endless range has one more step,
  // from Max back to Min: 0 to 7 gives 8, and a mark at 0.5 lands on 4.
  const double span = static_cast<double>(max) + (endless ? 1 : 0) - min;
  for (TRulerMark& mark : marks) {
    if (!(mark.Size < threshold)) continue;
    const auto k = static_cast<int64_t>(std::nearbyint(mark.Position * span));
    // Overwrites the caller's mark, so a second pass over the same marks starts from this
    // position.
    mark.Position = static_cast<float>(static_cast<double>(k) * positionScale);
    const int64_t v = min + k;
    if ((v > min || endless) && v < max) pauses.push_back(static_cast<int32_t>(v));
  }
  return pauses;
}

TBaseVectorWheel::TBaseVectorWheel(TComponent* owner) : TCustomWheel(owner) {}

void TBaseVectorWheel::SetVectorOptions(TVectorWheelOptions options) {
  if (options == FVectorOptions) return;
  FVectorOptions = options;
  Invalidate();
}

void TBaseVectorWheel::SetRulerSteps(int32_t index, int32_t value) {
  (index == 0 ? FRulerBigSteps : FRulerSmallSteps) = value;
  // Passes no flags, so a ruler set by step counts has ticks of even length.
  BuildRuler(FRulerBigSteps, FRulerSmallSteps, 0);
}

void TBaseVectorWheel::SetRailColor(TColor value) {
  FRailColor = value;
  Invalidate();
}

void TBaseVectorWheel::SetRailRingColor(TColor value) {
  FRailRingColor = value;
  Invalidate();
}

void TBaseVectorWheel::BuildRuler(int32_t big, int32_t small, uint32_t flags) {
  FRulerMarks = RulerMarksOf(big, small, flags);
  RulerChanged();
}

void TBaseVectorWheel::RulerChanged() {
  if (Options() & wwRulerPauses) PausesFromRuler(0.0f);
  if (Options() & wwRulerPauses_Small) PausesFromRuler(1000.0f);
  Invalidate();
}

void TBaseVectorWheel::PausesFromRuler(float threshold) {
  SetPauses(PausesFromMarks(FRulerMarks, threshold, Min(), Max(), (Options() & wwEndless) != 0, PositionScale()));
}

void TBaseVectorWheel::SetPauses(const std::vector<int32_t>& values) {
  TCustomWheel::SetPauses(values);
  UpdateOutsideRect();
}

void TBaseVectorWheel::Resize() {
  TCustomWheel::Resize();
  UpdateOutsideRect();
}

void TBaseVectorWheel::CMParentColorChanged(TMessage& message) {
  TCustomWheel::CMParentColorChanged(message);
  if (!(FVectorOptions & vwAutoRailColor)) return;
  // A system colour as the colour it stands for.
  const TColor back = ColorToRGB(ParentBackColor(this));
  SetRailColor(AddToChannels(back, Lum(back, -8)));
}
