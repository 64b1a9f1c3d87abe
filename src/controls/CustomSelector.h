#pragma once

#include <cstdint>

#include "platform/vcl/Method.h"
#include "platform/vcl/ShiftState.h"
#include "src/controls/QuickGraphicControl.h"

// How strongly a value control stands out: never, always, or while it is held. Stored here for the
// descendants that draw it.
enum THighVisibilityMode : uint8_t { HV_Off, HV_Always, HV_OnDown };

// The windowless control that holds one integer value inside a range, with an optional default: the base
// of every knob, slider and push button. It keeps the value model and its two notifications; descendants
// bring the interaction and the drawing, and decide how a value is brought into the range (SetValueEx).
class TCustomSelector : public TQuickGraphicControl {
 public:
  // DefaultValue when the control has no default.
  static constexpr int32_t NoDefaultValue = 2147483647;

  explicit TCustomSelector(TComponent* owner);

  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Value() const { return FValue; }
  int32_t DefaultValue() const { return FDefaultValue; }
  THighVisibilityMode HighVisibility() const { return FHighVisibility; }
  // 1 / (Max - Min), or 0 for an empty range.
  double RangeScale() const { return FRangeScale; }

  void SetMin(int32_t value) { SetMinMax(0, value); }
  void SetMax(int32_t value) { SetMinMax(1, value); }
  // From code or from a form file: never notifies.
  void SetValue(int32_t value) { SetValueEx(value, false); }

  virtual void SetDefaultValue(int32_t value);
  // Index 0 sets Min, 1 sets Max; the value is left where it is.
  virtual void SetMinMax(int32_t index, int32_t value);
  virtual void SetHighVisibility(THighVisibilityMode value);
  // Brings the value into [Min, Max], stores and shows it; OnChange only when `notify` is set and the
  // stored value really changed.
  virtual void SetValueEx(int32_t value, bool notify) = 0;
  // Back to DefaultValue with notification, then OnRelease whether or not the value moved; nothing at
  // all for a control without a default.
  virtual void ResetToDefault();

  // A mouse message the platform made from a touch this control takes directly (csTouch): the handlers
  // leave it alone, so the touch does not act twice.
  bool IgnoresTouchMouse(TShiftState shift) const;

  using TQuickGraphicControl::PreciseHitTest;
  using TQuickGraphicControl::SetPreciseHitTest;

  // After the value changed with notification.
  TNotifyEvent OnChange;
  // When a user's gesture ends or a reset was made.
  TNotifyEvent OnRelease;

 protected:
  void NotifyChange() {
    if (OnChange) OnChange(this);
  }
  void NotifyRelease() {
    if (OnRelease) OnRelease(this);
  }
  void StoreValue(int32_t value) { FValue = value; }

 private:
  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FValue = 0;
  int32_t FDefaultValue = NoDefaultValue;
  THighVisibilityMode FHighVisibility = HV_OnDown;
  double FRangeScale = 0;
};

// The class's entry in the registry of classes that form resources name.
void RegisterCustomSelectorClass();
