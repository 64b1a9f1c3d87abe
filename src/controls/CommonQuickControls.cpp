#include "src/controls/CommonQuickControls.h"

#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/QuickControls.h"

namespace {

void RegisterValueControlClasses() {
  if (IsClassRegistered<TCustomSelector>()) return;
  RegisterCustomSelectorClass();
  RegisterCustomWheelClass();
  RegisterVectorWheelClasses();
  RegisterVectorSliderClass();
  RegisterQuickLabelClass();
  RegisterVectorBevelClass();
}

TUnitLifetime Lifetime;

}  // namespace

namespace CommonQuickControls {

void Initialization() {
  if (!Lifetime.Enter()) return;
  QuickControls::Initialization();
  RegisterValueControlClasses();
}

// A repeat still running belongs to a control of a library that is going away.
void Finalization() {
  if (!Lifetime.Leave()) return;
  StopControlTimer(ControlTimerCallback());
  QuickControls::Finalization();
}

}  // namespace CommonQuickControls
