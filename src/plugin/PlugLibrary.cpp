#include "src/plugin/PlugLibrary.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "src/plugin/VP_PlugBase.h"

namespace PlugLibrary {

void Initialization() {
  SysUtils::Initialization();
  Forms::Initialization();
  VP_PlugBase::Initialization();
}

void Finalization() {
  VP_PlugBase::Finalization();
  Forms::Finalization();
  SysUtils::Finalization();
}

}  // namespace PlugLibrary
