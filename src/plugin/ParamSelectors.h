#pragma once

#include <array>
#include <cstdint>
#include <string>

// The controls that define each parameter's raw range, its designed value and its name; the editor's
// knobs play this part once the editor form exists.
struct TParamSelector {
  int32_t Min;
  int32_t Max;
  int32_t Value;
  std::u16string Hint;

  double RangeScale() const { return Max > Min ? 1.0 / (static_cast<double>(Max) - Min) : 0.0; }
  // Moves the control without notifying anyone; it shows only values inside its range.
  void SetValueEx(int32_t value);
};

constexpr int32_t ParamCount = 2;
using TParamSelectors = std::array<TParamSelector, ParamCount>;

// Frequency (index 0) and Amount (index 1) as designed.
TParamSelectors DesignedParamSelectors();
