/*
 * Runs the knob menu that all editors share. Each time it opens, WheelMenuPopup drops the host
 * entries of the previous opening and asks the host for those of the current control's parameter,
 * numbering them from 0. A click sends that number back with the parameter index. Both steps find
 * their plug-in through the control the menu was opened for, so one module can serve several
 * editors.
 */
#include "src/plugin/SynthRes.h"

#include <string>
#include <utility>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/CustomSelector.h"
#include "src/menus/QuickPopup.h"
#include "src/plugin/SynthForm.h"
#include "src/plugin/VP_PlugBase.h"
#include "src/plugin/VP_PlugProtocol.h"

void RegisterSynthResResource();

namespace {

// What the host's reply to a menu entry request points to; read during the call only.
struct THostMenuEntry {
  // UTF-8 text; null gives an item with an empty caption.
  const char* Caption;
  uint32_t Flags;
};
// The host fills this record in its own memory, so the offsets are part of the protocol and must
// not move.
static_assert(offsetof(THostMenuEntry, Caption) == 0);
static_assert(offsetof(THostMenuEntry, Flags) == 8);

// The items kept before the host's entries: "Reset" and the separator.
constexpr int KeptMenuItems = 2;

TUnitLifetime Lifetime;
// Owned by the unit until its last finalisation; a plain pointer, so no static destructor runs after it.
TSynthResModule* Module = nullptr;

void RegisterSynthResModuleClass() {
  if (IsClassRegistered<TSynthResModule>()) return;
  using M = TSynthResModule;
  RegisterClass<M, TDataModule>(u"TSynthResModule")
      .Field<&M::WheelMenu>(u"WheelMenu")
      .Field<&M::ResetMenu>(u"ResetMenu")
      .Field<&M::N19>(u"N19")
      .Method<&M::SynthResModuleCreate>(u"SynthResModuleCreate")
      .Method<&M::WheelMenuPopup>(u"WheelMenuPopup")
      .Method<&M::EditEventsMenuClick>(u"EditEventsMenuClick")
      .Method<&M::ResetMenuClick>(u"ResetMenuClick");
}

// Deletes from the end so that the remaining indices stay valid: with 5 items and a keep of 2,
// items 4, 3 and 2 go. A root with fewer items than `keep` loses nothing.
void KeepFirstItems(TMenuItem& root, int keep) {
  if (keep > 0 && keep <= root.Count() && root.Items(keep - 1)->IsLine()) root.Items(keep - 1)->Visible = false;
  for (int index = root.Count() - 1; index >= keep && index >= 0; --index) root.Delete(index);
}

void AppendHostEntry(TMenuItem& root, const THostMenuEntry& entry, int64_t number, TNotifyEvent onClick) {
  auto* item = NewComponent<TMenuItem>(&root);
  item->Caption = UTF8ToString(entry.Caption ? entry.Caption : "");
  // The entry's position in the host's list, which EditEventsMenuClick reads back to say what was
  // chosen.
  item->Tag = static_cast<intptr_t>(number);
  item->Checked = (entry.Flags & hfChecked) != 0;
  item->Enabled = (entry.Flags & hfDisabled) == 0;
  item->OnClick = onClick;
  root.Add(item);
}

}  // namespace

void AddHostEntries(TVantorPlugBase* plug, TMenuItem& root, int32_t paramIndex, int keep, TNotifyEvent onClick) {
  // Comes before the plug-in test, so entries left from another control's opening disappear even
  // when there is no plug-in to ask.
  KeepFirstItems(root, keep);
  if (!plug) return;
  // Only a null reply ends the loop, and each reply is turned into an item before the next request
  // is made.
  for (int64_t number = 0;; ++number) {
    const auto* entry = reinterpret_cast<const THostMenuEntry*>(plug->HostDispatch(hmMenuEntry, paramIndex, number));
    if (!entry) return;
    AppendHostEntry(root, *entry, number, onClick);
  }
}

void TSynthResModule::SynthResModuleCreate(TObject*) { PopupStyle().Tint(MenuTint, MenuTintMaxSaturation); }

// Relies on the control being owned directly by the editor form; a control with any other owner
// gives null.
TVantorPlugBase* TSynthResModule::PopupPlug() const {
  const TComponent* component = WheelMenu->PopupComponent();
  const auto* form = component ? dynamic_cast<const TSynthEditorForm*>(component->Owner()) : nullptr;
  return form ? form->Plug : nullptr;
}

void TSynthResModule::WheelMenuPopup(TObject*) {
  TMenuItem& root = *WheelMenu->Items();
  const TComponent* component = WheelMenu->PopupComponent();
  // The control's Tag is its parameter index, and the menu's root carries it while the menu serves
  // that control.
  if (component) root.Tag = component->Tag;
  AddHostEntries(component ? PopupPlug() : nullptr, root, static_cast<int32_t>(root.Tag), KeptMenuItems,
                 TNotifyEvent::Of<&TSynthResModule::EditEventsMenuClick>(this));
}

void TSynthResModule::EditEventsMenuClick(TObject* sender) {
  const TComponent* component = WheelMenu->PopupComponent();
  const auto* entry = dynamic_cast<const TComponent*>(sender);
  TVantorPlugBase* plug = PopupPlug();
  // A plug-in was found only if the popup component is not null, so `component` can be used below
  // without a test of its own.
  if (!plug || !entry) return;
  plug->HostDispatch(hmMenuEntryChosen, component->Tag, entry->Tag);
}

void TSynthResModule::ResetMenuClick(TObject*) {
  // A popup component that is no selector, or none at all, makes the cast null and nothing is
  // reset.
  if (auto* selector = dynamic_cast<TCustomSelector*>(WheelMenu->PopupComponent())) selector->ResetToDefault();
}

TSynthResModule& SynthResModule() {
  // The owner gives up the module here, so from now on only Finalization frees it.
  if (!Module) Module = NewRootComponent<TSynthResModule>().release();
  return *Module;
}

bool SynthResModuleExists() { return Module != nullptr; }

namespace SynthRes {

void Initialization() {
  if (!Lifetime.Enter()) return;
  QuickPopup::Initialization();
  RegisterSynthResModuleClass();
  RegisterSynthResResource();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // Module is cleared before the object is destroyed, so SynthResModuleExists already answers
  // false while it goes. This comes ahead of QuickPopup's finalisation because the module holds a
  // popup menu.
  TOwned<TSynthResModule>(std::exchange(Module, nullptr)).reset();
  UnregisterFormResource(u"TSynthResModule");
  QuickPopup::Finalization();
}

}  // namespace SynthRes
