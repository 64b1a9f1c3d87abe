#pragma once

#include "platform/vcl/Control.h"

// A windowless control with a canvas, for classes that paint themselves.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
};
