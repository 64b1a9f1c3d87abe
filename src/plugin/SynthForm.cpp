/*
 * Registers the editor form's class and resource and ties its knobs to the plug-in. Creating the
 * form fills the selector table by Tag, and from then on the same Tag serves as the parameter
 * index when a knob's change goes to the host and the plug-in.
 */
#include "src/plugin/SynthForm.h"

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/WPControl.h"
#include "src/plugin/SynthRes.h"
#include "src/plugin/VP_PlugBase.h"
#include "src/plugin/VP_PlugProtocol.h"

void RegisterSynthFormResource();

namespace {

TUnitLifetime Lifetime;

void RegisterSynthEditorFormClass() {
  // Finalization leaves the class registered, so a later start-up can find it already there.
  if (IsClassRegistered<TSynthEditorForm>()) return;
  using F = TSynthEditorForm;
  RegisterClass<F, TPluginSupportForm>(u"TSynthEditorForm")
      .Field<&F::SynthPanel>(u"SynthPanel")
      .Field<&F::FrequencyWheel>(u"FrequencyWheel")
      .Field<&F::AmountWheel>(u"AmountWheel")
      .Field<&F::FreqLabel>(u"FreqLabel")
      .Field<&F::AmountLabel>(u"AmountLabel")
      .Field<&F::AmountSlider>(u"AmountSlider")
      .Field<&F::FreqValueLabel>(u"FreqValueLabel")
      .Field<&F::FrequencyBevel>(u"FrequencyBevel")
      .Field<&F::AmountBevel>(u"AmountBevel")
      .Method<&F::FormCreate>(u"FormCreate")
      .Method<&F::WheelChange>(u"WheelChange");
}

}  // namespace

void TSynthEditorForm::FormCreate(TObject*) {
  // Called for its effect alone: the first form makes the shared module with the knob menu.
  SynthResModule();
  RegisterSelectors();
  AmountSlider->SetEnabled(false);
  ScaleToMainMetrics();
}

// Only the controls directly on the panel count; a Tag beyond the table has no parameter to stand for.
void TSynthEditorForm::RegisterSelectors() {
  for (int index = 0; index < SynthPanel->ControlCount(); ++index) {
    TControl* control = SynthPanel->Controls(index);
    auto* selector = dynamic_cast<TCustomSelector*>(control);
    // When two selectors carry the same Tag, the later one in the panel's order takes the entry.
    if (selector && control->Tag >= 0 && control->Tag < SelectorCount) Selectors[control->Tag] = selector;
  }
}

void TSynthEditorForm::WheelChange(TObject* sender) {
  auto* selector = dynamic_cast<TCustomSelector*>(sender);
  // Plug is null until the plug-in sets it after creating the form, so a change raised during
  // creation goes nowhere.
  if (!Plug || !selector) return;
  const auto index = static_cast<int32_t>(selector->Tag);
  const int32_t value = selector->Value();
  TPlugHost* host = Plug->Host;
  host->Operations->ParamChanged(host, Plug->HostTag, index, value);
  // With a range of 0 to 1024, Amount turned to 768 is stored as 768, reaches the sound as 0.75,
  // moves the level bar to 768 and sends a hint of 14 bars (0.75 x 19 = 14.25, rounded).
  Plug->Operations->ParamOperation(Plug, index, value, pfStore | pfHint | pfUpdateControl);
}

namespace SynthForm {

void Initialization() {
  if (!Lifetime.Enter()) return;
  WPControl::Initialization();
  CommonQuickControls::Initialization();
  SynthRes::Initialization();
  RegisterSynthEditorFormClass();
  RegisterSynthFormResource();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // The form's resource goes first, then the units it builds on in reverse order of their
  // start-up.
  UnregisterFormResource(u"TSynthEditorForm");
  SynthRes::Finalization();
  CommonQuickControls::Finalization();
  WPControl::Finalization();
}

}  // namespace SynthForm
