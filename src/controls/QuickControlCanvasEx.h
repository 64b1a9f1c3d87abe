#pragma once

#include <memory>

#include "platform/vcl/ControlCanvas.h"
#include "src/controls/QuickFlags.h"
#include "src/controls/QuickPaintList.h"

class TDIB;
class TDispMetrics;

// The canvas of every quick control. While the control's Paint runs, DIB is the bitmap to draw into, its
// origin at the control's top-left and its clip rectangle the area being painted; at all other times it is
// nullptr. The canvas also keeps a copy of the control's flags, the display metrics it paints with, and
// the paint list of a control that composes others.
class TQuickControlCanvasEx : public TControlCanvas {
 public:
  TQuickControlCanvasEx();
  ~TQuickControlCanvasEx() override;

  TDIB* DIB() const { return FDIB; }
  void SetDIB(TDIB* dib) { FDIB = dib; }

  // Made on the first request; owned by the canvas.
  TQuickPaintList* PaintList();
  bool HasPaintList() const { return FPaintList != nullptr; }

  TQuickFlags QuickFlags() const { return FQuickFlags; }
  void SetQuickFlags(TQuickFlags flags) { FQuickFlags = flags; }

  // BaseMetrics until a container or form hands down others.
  TDispMetrics* DispMetrics() const { return FDispMetrics; }
  void SetDispMetrics(TDispMetrics* metrics) { FDispMetrics = metrics; }

  // True while Paint runs as the overlay pass.
  bool OverlayPass() const { return FOverlayPass; }
  void SetOverlayPass(bool overlay) { FOverlayPass = overlay; }

  // Binding takes a copy of the control's flags, when it is a quick control or a quick form.
  void SetControl(TControl* control) override;

 private:
  TDIB* FDIB = nullptr;
  std::unique_ptr<TQuickPaintList> FPaintList;
  TQuickFlags FQuickFlags = 0;
  TDispMetrics* FDispMetrics = nullptr;
  bool FOverlayPass = false;
};

// A form that composes quick controls keeps its flags itself: the framework reads and sets them through
// this face of it.
class TQuickFormFlags {
 public:
  virtual TQuickFlags QuickFlags() const = 0;
  virtual void SetQuickFlags(TQuickFlags flags) = 0;

 protected:
  ~TQuickFormFlags() = default;
};

// The control's canvas when it is a quick one, else nullptr.
TQuickControlCanvasEx* QuickCanvasOf(const TControl* control);
