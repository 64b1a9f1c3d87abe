#pragma once

#include "platform/vcl/Canvas.h"

class TControl;

// A canvas bound to a control: its context is made on demand over the control's place in the window
// that shows it, clipped to the control.
class TControlCanvas : public TCanvas {
 public:
  TControl* Control() const { return FControl; }
  virtual void SetControl(TControl* control);
  void FreeHandle() { ReleaseDC(); }

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
};
