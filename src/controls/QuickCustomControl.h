#pragma once

#include "src/controls/QuickControlCanvasEx.h"
#include "src/controls/QuickWinControl.h"

// The windowed quick control with a quick canvas: what paint roots, containers and forms are built on. Its
// paint message runs the root paint routine (PaintRootWindow): as a root it composes its descendants into
// one bitmap; as a composed control inside a root it validates its window and lets the root paint it.
class TQuickCustomControl : public TQuickWinControl {
 public:
  explicit TQuickCustomControl(TComponent* owner);
  ~TQuickCustomControl() override;

  TQuickControlCanvasEx* QuickCanvas() const;

  // The same fade as the windowless control's, on this control's own level.
  virtual void DisabledFadeTick();

  void SetQuickFlags(TQuickFlags flags) override;
  // Paint through the context, unless qfNoPaint.
  void PaintWindow(Platform::TDeviceContext& dc) override;
  void Paint() override {}

 protected:
  bool ShowDisabled() const { return FFade.Shown(); }
  void SetShowDisabled(bool value);

  void WMPaint(TMessage& message) override;
};
