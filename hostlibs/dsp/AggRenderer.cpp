// The renderer objects the DSP library hands out: the operation table over TAggCanvas, and the factory.

#include "hostlibs/dsp/AggRenderer.h"

#include <memory>

#include "hostlibs/dsp/AggCanvas.h"

namespace {

// What a caller holds: the public first word, then the drawing state.
struct TAggRendererObject final : TAggRenderer {
  TAggCanvas Canvas;
};

TAggCanvas* CanvasOf(TAggRenderer* self) { return self ? &static_cast<TAggRendererObject*>(self)->Canvas : nullptr; }

// One table slot per canvas operation: a plain function that finds the canvas and keeps every failure on
// this side of the table, answering the neutral result.
template <auto Operation>
struct TSlot;

template <class Result, class... Arguments, Result (TAggCanvas::*Operation)(Arguments...)>
struct TSlot<Operation> {
  static Result Call(TAggRenderer* self, Arguments... arguments) noexcept {
    try {
      if (TAggCanvas* canvas = CanvasOf(self)) return (canvas->*Operation)(arguments...);
    } catch (...) {
    }
    return Result();
  }
};

void Release(TAggRenderer* self) noexcept { delete static_cast<TAggRendererObject*>(self); }

constexpr TAggRendererOperations Operations = {
    &Release,
    &TSlot<&TAggCanvas::Attach>::Call,
    &TSlot<&TAggCanvas::SetBlendMode>::Call,
    &TSlot<&TAggCanvas::SetFillColour>::Call,
    &TSlot<&TAggCanvas::SetLineColour>::Call,
    &TSlot<&TAggCanvas::NoLine>::Call,
    &TSlot<&TAggCanvas::NoFill>::Call,
    &TSlot<&TAggCanvas::SetLineWidth>::Call,
    &TSlot<&TAggCanvas::SetLineCap>::Call,
    &TSlot<&TAggCanvas::SetLineJoin>::Call,
    &TSlot<&TAggCanvas::ResetTransform>::Call,
    &TSlot<&TAggCanvas::Rotate>::Call,
    &TSlot<&TAggCanvas::Scale>::Call,
    &TSlot<&TAggCanvas::Translate>::Call,
    &TSlot<&TAggCanvas::Line>::Call,
    &TSlot<&TAggCanvas::Rectangle>::Call,
    &TSlot<&TAggCanvas::RoundedRect>::Call,
    &TSlot<&TAggCanvas::Ellipse>::Call,
    &TSlot<&TAggCanvas::Arc>::Call,
    &TSlot<&TAggCanvas::ResetPath>::Call,
    &TSlot<&TAggCanvas::MoveTo>::Call,
    &TSlot<&TAggCanvas::LineTo>::Call,
    &TSlot<&TAggCanvas::HLineTo>::Call,
    &TSlot<&TAggCanvas::ArcTo>::Call,
    &TSlot<&TAggCanvas::Curve3>::Call,
    &TSlot<&TAggCanvas::Curve4>::Call,
    &TSlot<&TAggCanvas::AddEllipse>::Call,
    &TSlot<&TAggCanvas::ClosePolygon>::Call,
    &TSlot<&TAggCanvas::DrawPath>::Call,
    &TSlot<&TAggCanvas::GradientTable>::Call,
    &TSlot<&TAggCanvas::LinearGradient>::Call,
    &TSlot<&TAggCanvas::RadialGradient>::Call,
    &TSlot<&TAggCanvas::RadialGradientEx>::Call,
    &TSlot<&TAggCanvas::ClipBox>::Call,
    &TSlot<&TAggCanvas::SetScale>::Call,
    &TSlot<&TAggCanvas::SetWidthPair>::Call,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TAggRenderer* AggCreateInstance(void* /*dib*/) {
  try {
    auto object = std::make_unique<TAggRendererObject>();
    object->Operations = &Operations;
    return object.release();
  } catch (...) {
    return nullptr;
  }
}
