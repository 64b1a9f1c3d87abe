#include "platform/vcl/Forms.h"

#include <cassert>

#include "platform/core/MessageLoop.h"
#include "platform/vcl/UnitLifetime.h"

namespace {

TUnitLifetime UnitLifetime;
// Owned by the unit from start-up to finalisation. A plain pointer, so that no static destructor runs at
// unload before (or after) the finalisation that frees it.
TApplication* TheApplication = nullptr;

void ApplicationIdle(void* application) { static_cast<TApplication*>(application)->Idle(); }

}  // namespace

void TApplication::SetHint(const std::u16string& hint) {
  if (hint == FHint) return;
  FHint = hint;
  if (OnHint) OnHint(this);
}

intptr_t TApplication::MainFormHandle() const {
  intptr_t handle = 0;
  if (OnGetMainFormHandle) OnGetMainFormHandle(handle);
  return handle;
}

bool TApplication::Idle() {
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  return done;
}

TApplication& Application() {
  assert(TheApplication && "the application object lives between the unit's start-up and finalisation");
  return *TheApplication;
}

namespace Forms {

void Initialization() {
  if (!UnitLifetime.Enter()) return;
  TheApplication = new TApplication;
  Platform::AddIdleHandler(&ApplicationIdle, TheApplication);
}

void Finalization() {
  if (!UnitLifetime.Leave()) return;
  Platform::RemoveIdleHandler(&ApplicationIdle, TheApplication);
  delete TheApplication;
  TheApplication = nullptr;
}

}  // namespace Forms
