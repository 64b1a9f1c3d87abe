/*
 * Makes and frees the module's application and screen objects and connects the application to the
 * message loop. Initialization registers two plain functions with the application's pointer as
 * their context, and each casts it back to call the object. Application() and Screen() may be
 * called only between Initialization and Finalization.
 */
#include "platform/vcl/Forms.h"

#include <cassert>

#include "platform/core/MessageLoop.h"
#include "platform/vcl/UnitLifetime.h"

namespace {

TUnitLifetime UnitLifetime;
// Owned by the unit from start-up to finalisation. Plain pointers, so that no static destructor runs at
// unload before (or after) the finalisation that frees them.
TApplication* TheApplication = nullptr;
TScreen* TheScreen = nullptr;

void ApplicationIdle(void* application) { static_cast<TApplication*>(application)->Idle(); }

bool ApplicationKeyFilter(void* application, Platform::TMessage& message) {
  return static_cast<TApplication*>(application)->ReflectKeyMessage(message);
}

}  // namespace

TApplication& Application() {
  assert(TheApplication && "the application object lives between the unit's start-up and finalisation");
  return *TheApplication;
}

TScreen& Screen() {
  assert(TheScreen && "the screen object lives between the unit's start-up and finalisation");
  return *TheScreen;
}

bool ScreenExists() { return TheScreen != nullptr; }

namespace Forms {

void Initialization() {
  if (!UnitLifetime.Enter()) return;
  TheApplication = new TApplication;
  TheScreen = new TScreen;
  Platform::AddIdleHandler(&ApplicationIdle, TheApplication);
  Platform::AddMessageFilter(&ApplicationKeyFilter, TheApplication);
}

void Finalization() {
  if (!UnitLifetime.Leave()) return;
  // The handlers go first, matched by the same function and pointer they were added with, so that
  // the message loop cannot call into a freed application.
  Platform::RemoveIdleHandler(&ApplicationIdle, TheApplication);
  Platform::RemoveMessageFilter(&ApplicationKeyFilter, TheApplication);
  TComponentDeleter()(TheApplication);
  TheApplication = nullptr;
  TComponentDeleter()(TheScreen);
  // Cleared only after the deletion, so ScreenExists() still answers true while the screen is
  // being destroyed.
  TheScreen = nullptr;
}

}  // namespace Forms
