/*
 * Builds a data module from the resource named after its class, then raises OnCreate unless
 * OldCreateOrder is set. It stays in the screen's list from construction to destruction.
 */
#include "platform/vcl/DataModule.h"

#include <algorithm>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Screen.h"

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) { Screen().FDataModules.push_back(this); }

TDataModule::~TDataModule() {
  // The screen may already be gone at shutdown.
  if (ScreenExists()) std::erase(Screen().FDataModules, this);
}

void TDataModule::AfterConstruction() {
  SetLoading(true);
  ReadComponentResource(*this, ClassName());
  SetLoading(false);
  if (!OldCreateOrder) DoCreate();
}

void TDataModule::BeforeDestruction() {
  // Stops OnDestroy from being raised a second time.
  if (DestructionStarted()) return;
  DoDestroy();
  TComponent::BeforeDestruction();
}

void TDataModule::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TDataModule::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}
