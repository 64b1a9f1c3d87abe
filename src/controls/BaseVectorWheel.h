#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "src/controls/CustomWheel.h"

// TVectorWheelOptions, a 16-bit set: bit i is the i-th member.
enum TVectorWheelOption : uint16_t {
  vwPointerOnCap = 1u << 0,
  vwFillRuler = 1u << 1,
  vwReflection = 1u << 2,
  vwSnapRuler = 1u << 3,
  vwSnapHandle = 1u << 4,
  vwFillRail = 1u << 5,
  vwAutoRailColor = 1u << 6,
  vwAutoGearOutColor = 1u << 7,
  vwRaiseCap = 1u << 8,
  vwAltRulerPan = 1u << 9,
  vwPointerWithGearColor = 1u << 10,
};
using TVectorWheelOptions = uint16_t;

// A tick of the ruler: its place along the sweep (0..1) and its relative length; a negative size marks a
// big tick.
struct TRulerMark {
  float Position = 0;
  float Size = 0;
};

// Flags of BuildRuler: the ticks grow along the sweep, or are shortest in its middle.
constexpr uint32_t rfGrowing = 1;
constexpr uint32_t rfShortestInMiddle = 2;

// The marks of a ruler of `big` intervals of `small` steps: none when both are 0 or less; otherwise
// max(big, 1) * max(small, 1) + 1 marks evenly along the sweep, every small-th one big (when big > 0).
std::vector<TRulerMark> RulerMarksOf(int32_t big, int32_t small, uint32_t flags);

// The pause values of the marks smaller than the threshold (0 takes the big marks, 1000 all of them): each
// such mark is snapped to the value grid (its position replaced), and its value is a pause unless it is an
// end of the range (Min stays one with an endless range).
std::vector<int32_t> PausesFromMarks(std::span<TRulerMark> marks, float threshold, int32_t min, int32_t max,
                                     bool endless, double positionScale);

// What the vector-drawn knob and slider share: a ruler of tick marks built from two step counts, pauses
// taken from it, the rail's colours and the vector options.
class TBaseVectorWheel : public TCustomWheel {
 public:
  explicit TBaseVectorWheel(TComponent* owner);

  // --- published
  TVectorWheelOptions VectorOptions() const { return FVectorOptions; }
  void SetVectorOptions(TVectorWheelOptions options);
  int32_t RulerBigSteps() const { return FRulerBigSteps; }
  int32_t RulerSmallSteps() const { return FRulerSmallSteps; }
  // Index 0 sets RulerBigSteps, 1 RulerSmallSteps; the ruler is built again.
  void SetRulerSteps(int32_t index, int32_t value);
  void SetRulerBigSteps(int32_t value) { SetRulerSteps(0, value); }
  void SetRulerSmallSteps(int32_t value) { SetRulerSteps(1, value); }
  TColor RailColor() const { return FRailColor; }
  TColor RailRingColor() const { return FRailRingColor; }

  const std::vector<TRulerMark>& RulerMarks() const { return FRulerMarks; }

  // --- operations, in slot order after the wheel's
  virtual void SetRailColor(TColor value);
  virtual void SetRailRingColor(TColor value);
  // The ruler's pauses (the small marks' win when both kinds are asked for), then a repaint.
  virtual void RulerChanged();
  // A random look; nothing in the system calls it.
  virtual void Randomize() = 0;
  // Recomputes the area the control paints; nothing here.
  virtual void UpdateOutsideRect() {}

  // The marks of `big` intervals of `small` steps (RulerMarksOf), then RulerChanged.
  void BuildRuler(int32_t big, int32_t small, uint32_t flags);
  // The marks smaller than the threshold snapped to the value grid and made the pauses.
  void PausesFromRuler(float threshold);
  void SetPauses(const std::vector<int32_t>& values) override;

 protected:
  void Resize() override;
  void CMParentColorChanged(TMessage& message) override;

 private:
  TVectorWheelOptions FVectorOptions = 0;
  int32_t FRulerBigSteps = 8;
  int32_t FRulerSmallSteps = 4;
  TColor FRailColor = clNone;
  TColor FRailRingColor = clNone;
  std::vector<TRulerMark> FRulerMarks;
};
