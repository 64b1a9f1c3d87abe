// The renderer objects the DSP library hands out: the operation table over TAggCanvas, and the factory.

#include "hostlibs/dsp/AggRenderer.h"

#include <memory>

#include "hostlibs/dsp/AggCanvas.h"
#include "src/support/BoundaryGuard.h"

namespace {

// What a caller holds: the public first word, then the drawing state.
struct TAggRendererObject final : TAggRenderer {
  TAggCanvas Canvas;
};

TAggCanvas* CanvasOf(TAggRenderer* self) noexcept {
  return self ? &static_cast<TAggRendererObject*>(self)->Canvas : nullptr;
}

// One table slot per canvas operation: a plain function that finds the canvas and keeps every failure on
// this side of the table, answering the neutral result.
template <auto Operation>
constexpr auto CanvasSlot = GuardedSlot<Operation, &CanvasOf>;

void Release(TAggRenderer* self) noexcept { delete static_cast<TAggRendererObject*>(self); }

constexpr TAggRendererOperations Operations = {
    &Release,
    CanvasSlot<&TAggCanvas::Attach>,
    CanvasSlot<&TAggCanvas::SetBlendMode>,
    CanvasSlot<&TAggCanvas::SetFillColour>,
    CanvasSlot<&TAggCanvas::SetLineColour>,
    CanvasSlot<&TAggCanvas::NoLine>,
    CanvasSlot<&TAggCanvas::NoFill>,
    CanvasSlot<&TAggCanvas::SetLineWidth>,
    CanvasSlot<&TAggCanvas::SetLineCap>,
    CanvasSlot<&TAggCanvas::SetLineJoin>,
    CanvasSlot<&TAggCanvas::ResetTransform>,
    CanvasSlot<&TAggCanvas::Rotate>,
    CanvasSlot<&TAggCanvas::Scale>,
    CanvasSlot<&TAggCanvas::Translate>,
    CanvasSlot<&TAggCanvas::Line>,
    CanvasSlot<&TAggCanvas::Rectangle>,
    CanvasSlot<&TAggCanvas::RoundedRect>,
    CanvasSlot<&TAggCanvas::Ellipse>,
    CanvasSlot<&TAggCanvas::Arc>,
    CanvasSlot<&TAggCanvas::ResetPath>,
    CanvasSlot<&TAggCanvas::MoveTo>,
    CanvasSlot<&TAggCanvas::LineTo>,
    CanvasSlot<&TAggCanvas::HLineTo>,
    CanvasSlot<&TAggCanvas::ArcTo>,
    CanvasSlot<&TAggCanvas::Curve3>,
    CanvasSlot<&TAggCanvas::Curve4>,
    CanvasSlot<&TAggCanvas::AddEllipse>,
    CanvasSlot<&TAggCanvas::ClosePolygon>,
    CanvasSlot<&TAggCanvas::DrawPath>,
    CanvasSlot<&TAggCanvas::GradientTable>,
    CanvasSlot<&TAggCanvas::LinearGradient>,
    CanvasSlot<&TAggCanvas::RadialGradient>,
    CanvasSlot<&TAggCanvas::RadialGradientEx>,
    CanvasSlot<&TAggCanvas::ClipBox>,
    CanvasSlot<&TAggCanvas::SetScale>,
    CanvasSlot<&TAggCanvas::SetWidthPair>,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TAggRenderer* AggCreateInstance(void* /*dib*/) {
  return GuardBoundary<TAggRenderer*>("AggCreateInstance", nullptr, [] {
    auto object = std::make_unique<TAggRendererObject>();
    object->Operations = &Operations;
    return object.release();
  });
}
