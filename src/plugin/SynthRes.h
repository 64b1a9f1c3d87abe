#pragma once

#include <cstdint>

#include "platform/vcl/Colors.h"
#include "platform/vcl/DataModule.h"
#include "platform/vcl/Menus.h"
#include "src/menus/QuickPopupMenu.h"

class TVantorPlugBase;

// The module every editor of the process shares: the knob menu that each parameter control names as its
// popup menu, with "Reset" and, after a separator, whatever the host offers for the parameter.
class TSynthResModule : public TDataModule {
 public:
  using TDataModule::TDataModule;

  TQuickPopupMenu* WheelMenu = nullptr;
  TMenuItem* ResetMenu = nullptr;
  TMenuItem* N19 = nullptr;

  // The module's creation event: the popup menus take the editor's faintly blue grey.
  void SynthResModuleCreate(TObject* sender);
  // Before the menu opens for a control: the host's entries for that control's parameter.
  void WheelMenuPopup(TObject* sender);
  // A host entry chosen: the host hears which, for which parameter.
  void EditEventsMenuClick(TObject* sender);
  // The control the menu was opened for goes back to its designed value, and the editor tells the host.
  void ResetMenuClick(TObject* sender);

 private:
  // The plug-in whose editor holds the control the menu was opened for, or null.
  TVantorPlugBase* PopupPlug() const;
};

// The platform colour the popup menus are tinted with, and the most saturation the tint may give.
constexpr TColor MenuTint = 0x0088837A;
constexpr double MenuTintMaxSaturation = 0.3;

// Bits of a host menu entry's flags.
enum THostMenuEntryFlag : uint32_t {
  hfDisabled = 1u << 0,
  hfChecked = 1u << 1,
};

// Keeps the first `keep` items of `root` (the last of them hidden when it is a separator, for there may
// be nothing after it) and appends one item per entry the host offers for the parameter, in the host's
// order, until its reply is null. Without a plug-in the host cannot be asked: only the kept items stay.
void AddHostEntries(TVantorPlugBase* plug, TMenuItem& root, int32_t paramIndex, int keep, TNotifyEvent onClick);

// The process's module: made (with no owner) the first time an editor asks for it, freed when the unit
// finalises for the last time.
TSynthResModule& SynthResModule();
// Whether it has been made.
bool SynthResModuleExists();

// The unit's start-up and shutdown (counted): the popup menus, the module's entry in the class registry and
// its form resource; the last shutdown frees the module.
namespace SynthRes {
void Initialization();
void Finalization();
}  // namespace SynthRes
