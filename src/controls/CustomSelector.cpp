/*
 * Keeps the range, its scale and the default of a one-value control, and leaves limiting and
 * storing the value to SetValueEx, through which a reset passes before it signals the release.
 */
#include "src/controls/CustomSelector.h"

#include "platform/vcl/TypInfo.h"

TCustomSelector::TCustomSelector(TComponent* owner) : TQuickGraphicControl(owner) {}

void TCustomSelector::SetDefaultValue(int32_t value) { FDefaultValue = value; }

void TCustomSelector::SetMinMax(int32_t index, int32_t value) {
  (index == 0 ? FMin : FMax) = value;
  // Taken in 64 bits, the difference cannot overflow; a reversed range, such as Min 10 with Max
  // still 0, gives scale 0.
  const int64_t span = int64_t{FMax} - FMin;
  FRangeScale = span > 0 ? 1.0 / static_cast<double>(span) : 0;
}

void TCustomSelector::SetHighVisibility(THighVisibilityMode value) { FHighVisibility = value; }

void TCustomSelector::ResetToDefault() {
  if (FDefaultValue == NoDefaultValue) return;
  SetValueEx(FDefaultValue, true);
  NotifyRelease();
}

bool TCustomSelector::IgnoresTouchMouse(TShiftState shift) const {
  return (ControlStyle() & csTouch) && (shift & ssTouch) && !(shift & ssCommand);
}

void RegisterCustomSelectorClass() {
  RegisterClass<TCustomSelector, TQuickGraphicControl>(u"TCustomSelector")
      .Enum(u"HighVisibility", &TCustomSelector::HighVisibility, &TCustomSelector::SetHighVisibility,
            {u"HV_Off", u"HV_Always", u"HV_OnDown"}, HV_OnDown);
}
