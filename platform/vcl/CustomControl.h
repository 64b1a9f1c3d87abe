#pragma once

#include "platform/core/DeviceContexts.h"
#include "platform/vcl/WinControl.h"

// A windowed control with a canvas of its own, for classes that paint themselves.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  void PaintWindow(Platform::TDeviceContext& dc) override;
};
