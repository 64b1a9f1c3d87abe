/*
 * Starts and stops the popup menus under a counted lifetime, so nested calls return early. The
 * control framework starts before the style is refreshed, and the refresh callback is cleared
 * before it stops.
 */
#include "src/menus/QuickPopup.h"

#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"

namespace QuickPopup {
namespace {

TUnitLifetime Lifetime;

void RefreshStyle() { PopupStyle().Refresh(); }

void RegisterMenuClasses() {
  // Finalization leaves the registration alone, so a later start may find it in place.
  if (IsClassRegistered<TQuickPopupMenu>()) return;
  RegisterClass<TQuickPopupMenu, TPopupMenu>(u"TQuickPopupMenu")
      .Member<&TQuickPopupMenu::CloseOnGesture>(u"CloseOnGesture", false);
}

}  // namespace

void Initialization() {
  if (!Lifetime.Enter()) return;
  QuickControls::Initialization();
  PopupStyle() = TQuickPopupStyle();
  SetPopupStyleRefresh(&RefreshStyle);
  RefreshStyle();
  RegisterMenuClasses();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  SetPopupStyleRefresh(nullptr);
  QuickControls::Finalization();
}

}  // namespace QuickPopup
