#include "src/plugin/PlugLibrary.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "src/support/DspLibrary.h"
#include "src/plugin/VP_PlugBase.h"

namespace PlugLibrary {

void Initialization() {
  SysUtils::Initialization();
  Forms::Initialization();
  DspLibrary::Initialization();
  VP_PlugBase::Initialization();
}

void Finalization() {
  VP_PlugBase::Finalization();
  DspLibrary::Finalization();
  Forms::Finalization();
  SysUtils::Finalization();
}

}  // namespace PlugLibrary
