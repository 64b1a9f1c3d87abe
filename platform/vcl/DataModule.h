#pragma once

#include <cstdint>

#include "platform/vcl/Component.h"
#include "platform/vcl/Method.h"

// A non-visual container designed as a whole, made from its form resource like a form.
class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  bool OldCreateOrder = false;
  // The designer's size of the module's box; kept as streamed.
  int32_t DesignWidth = 0;
  int32_t DesignHeight = 0;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
};
