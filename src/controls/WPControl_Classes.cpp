/*
 * Enters the container controls and forms in the class registry under their names, with the
 * properties that can be stored. Initialization starts QuickControls before it registers anything,
 * and a lifetime counter keeps repeated start-ups and shutdowns from doing the work twice.
 */
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/CustomWPForm.h"
#include "src/controls/PluginSupportForm.h"
#include "src/controls/QuickControls.h"
#include "src/controls/WPControl.h"
#include "src/controls/WPControlForm.h"

namespace {

void RegisterContainerClasses() {
  // Finalization removes no registrations, so a later start-up finds them still there; this one
  // class stands for all four.
  if (IsClassRegistered<TWPControl>()) return;
  RegisterClass<TWPControl, TExtraQuickCustomControl>(u"TWPControl")
      .Property(u"NoFlicker", &TWPControl::NoFlicker, &TWPControl::SetNoFlicker, false)
      .Property(u"Transparent", &TWPControl::Transparent, &TWPControl::SetTransparent, false)
      .Property(u"FillAlpha", &TWPControl::FillAlpha, &TWPControl::SetFillAlpha, 256);
  RegisterClass<TWPControlForm, TWPControl>(u"TWPControlForm");
  RegisterClass<TCustomWPForm, TCustomForm>(u"TCustomWPForm");
  RegisterClass<TPluginSupportForm, TCustomWPForm>(u"TPluginSupportForm");
}

TUnitLifetime Lifetime;

}  // namespace

namespace WPControl {

void Initialization() {
  if (!Lifetime.Enter()) return;
  QuickControls::Initialization();
  RegisterContainerClasses();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  QuickControls::Finalization();
}

}  // namespace WPControl
