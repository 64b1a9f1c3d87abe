/*
 * Gives quick controls a canvas that carries their flags, metrics and paint list, and finds that
 * canvas again from a plain control pointer. Other code reads flags and metrics through
 * QuickCanvasOf, so what the canvas holds is what they see.
 */
#include "src/controls/QuickControlCanvasEx.h"

#include <typeinfo>

#include "src/controls/QuickDispMetrics.h"
#include "src/controls/QuickGraphicControl.h"
#include "src/controls/QuickWinControl.h"

TQuickControlCanvasEx::TQuickControlCanvasEx() : FDispMetrics(BaseMetrics()) {}

TQuickControlCanvasEx::~TQuickControlCanvasEx() = default;

TQuickPaintList* TQuickControlCanvasEx::PaintList() {
  if (!FPaintList) FPaintList = std::make_unique<TQuickPaintList>();
  return FPaintList.get();
}

void TQuickControlCanvasEx::SetControl(TControl* control) {
  TControlCanvas::SetControl(control);
  // The form's flags interface is no descendant of TControl, so the last cast looks sideways
  // through the object's actual type. When no cast fits, as with a null control, the earlier flags
  // stay.
  if (const auto* graphic = dynamic_cast<const TQuickGraphicControl*>(control)) {
    FQuickFlags = graphic->QuickFlags();
  } else if (const auto* windowed = dynamic_cast<const TQuickWinControl*>(control)) {
    FQuickFlags = windowed->QuickFlags();
  } else if (const auto* form = dynamic_cast<const TQuickFormFlags*>(control)) {
    FQuickFlags = form->QuickFlags();
  }
}

// Quick controls make their canvases of exactly this class, which the exact type tells at a glance; the
// cast's search answers for any other canvas.
TQuickControlCanvasEx* QuickCanvasOf(const TControl* control) {
  TCanvas* canvas = control ? control->Canvas() : nullptr;
  // This check must come before typeid, which throws when given a dereferenced null pointer.
  if (!canvas) return nullptr;
  if (typeid(*canvas) == typeid(TQuickControlCanvasEx)) return static_cast<TQuickControlCanvasEx*>(canvas);
  return dynamic_cast<TQuickControlCanvasEx*>(canvas);
}
