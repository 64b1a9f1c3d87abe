#pragma once

#include <array>
#include <cstdint>

#include "src/controls/CommonQuickControls.h"
#include "src/controls/PluginSupportForm.h"
#include "src/controls/WPControlForm.h"

class TVantorPlugBase;

// The parameter controls of an editor, by parameter index; an entry without a control is null.
constexpr int32_t SelectorCount = 2;
using TSelectorTable = std::array<TCustomSelector*, SelectorCount>;

// The bass boost editor: one panel with the two knobs, their captions, the frequency read-out and the
// amount level bar on two plates, all as its form resource designs them. The form itself is never shown:
// the plug-in moves SynthPanel into the host's window.
class TSynthEditorForm : public TPluginSupportForm {
 public:
  using TPluginSupportForm::TPluginSupportForm;

  TWPControlForm* SynthPanel = nullptr;
  TVectorWheel* FrequencyWheel = nullptr;
  TVectorWheel* AmountWheel = nullptr;
  TQuickLabel* FreqLabel = nullptr;
  TQuickLabel* AmountLabel = nullptr;
  TVectorSlider* AmountSlider = nullptr;
  TQuickLabel* FreqValueLabel = nullptr;
  TVectorBevel* FrequencyBevel = nullptr;
  TVectorBevel* AmountBevel = nullptr;
  // The plug-in the knobs drive; set by it right after it creates the form.
  TVantorPlugBase* Plug = nullptr;
  // Filled when the form is created, from the panel's selectors by their Tag.
  TSelectorTable Selectors{};

  // The form's creation event: the shared resource module, the selector table, the level bar that only
  // shows, and the main display metrics.
  void FormCreate(TObject* sender);
  // A knob's OnChange: the host hears of the value before the plug-in applies it, so that the plug-in's
  // own update cannot reach the host first.
  void WheelChange(TObject* sender);

 private:
  void RegisterSelectors();
};

// The unit's start-up and shutdown (counted): the controls it is made of, the resource module's unit,
// the form's entry in the class registry and its form resource.
namespace SynthForm {
void Initialization();
void Finalization();
}  // namespace SynthForm
