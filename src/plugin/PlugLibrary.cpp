/*
 * Starts the library's units from the platform layer up to the editor form and finalises them in
 * exactly the reverse order, so that each goes while the units started before it still stand.
 */
#include "src/plugin/PlugLibrary.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "src/plugin/SynthForm.h"
#include "src/plugin/VP_PlugBase.h"
#include "src/support/DspLibrary.h"

namespace PlugLibrary {

void Initialization() {
  SysUtils::Initialization();
  Forms::Initialization();
  DspLibrary::Initialization();
  VP_PlugBase::Initialization();
  SynthForm::Initialization();
}

void Finalization() {
  SynthForm::Finalization();
  VP_PlugBase::Finalization();
  DspLibrary::Finalization();
  Forms::Finalization();
  SysUtils::Finalization();
}

}  // namespace PlugLibrary
