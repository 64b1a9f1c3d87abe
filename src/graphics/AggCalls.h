/*
 * Forwards drawing calls to a renderer through its table of function pointers. Each drawing method
 * names a table entry and passes its arguments to Call, the one place that tests the renderer,
 * looks the entry up and supplies the renderer as first argument. The wrapper keeps no drawing
 * state of its own, which is why its methods can be const.
 */
#pragma once

#include <cstdint>

#include "hostlibs/dsp/AggRenderer.h"

// A bitmap's renderer seen through its operations: each call reads as the operation itself, and does nothing
// when there is no renderer (an empty bitmap, a missing DSP library), so painters need not test before every
// shape. Coordinates, colours and modes are the renderer's own.
class TAggCalls {
 public:
  // The renderer is borrowed, not owned: it must outlive this object and its copies, which all
  // draw on the same one.
  explicit TAggCalls(TAggRenderer* renderer) : R(renderer) {}

  explicit operator bool() const { return R != nullptr; }
  // Null when there is no renderer, so a caller that uses the result directly has to test it.
  TAggRenderer* Renderer() const { return R; }

  void SetBlendMode(int32_t mode) const { Call(&TAggRendererOperations::SetBlendMode, mode); }
  void SetFillColour(uint32_t colour) const { Call(&TAggRendererOperations::SetFillColour, colour); }
  void SetLineColour(uint32_t colour) const { Call(&TAggRendererOperations::SetLineColour, colour); }
  void NoLine() const { Call(&TAggRendererOperations::NoLine); }
  void NoFill() const { Call(&TAggRendererOperations::NoFill); }
  void SetLineWidth(double width) const { Call(&TAggRendererOperations::SetLineWidth, width); }
  void SetLineJoin(int32_t join) const { Call(&TAggRendererOperations::SetLineJoin, join); }
  void Rectangle(double x1, double y1, double x2, double y2) const {
    Call(&TAggRendererOperations::Rectangle, x1, y1, x2, y2);
  }
  void RoundedRect(double x1, double y1, double x2, double y2, double radius) const {
    Call(&TAggRendererOperations::RoundedRect, x1, y1, x2, y2, radius);
  }
  void Ellipse(double cx, double cy, double rx, double ry) const {
    Call(&TAggRendererOperations::Ellipse, cx, cy, rx, ry);
  }
  void Arc(double cx, double cy, double rx, double ry, double start, double sweep) const {
    Call(&TAggRendererOperations::Arc, cx, cy, rx, ry, start, sweep);
  }
  // The path lives in the renderer, so the order of the path calls counts, and two wrappers around
  // one renderer add to the same path.
  void ResetPath() const { Call(&TAggRendererOperations::ResetPath); }
  void MoveTo(double x, double y) const { Call(&TAggRendererOperations::MoveTo, x, y); }
  void LineTo(double x, double y) const { Call(&TAggRendererOperations::LineTo, x, y); }
  void HLineTo(double x) const { Call(&TAggRendererOperations::HLineTo, x); }
  void ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x, double y) const {
    // The flags cross as the integers 1 or 0; the braces accept only a conversion that cannot lose
    // a value.
    Call(&TAggRendererOperations::ArcTo, rx, ry, angle, int32_t{largeArc}, int32_t{sweep}, x, y);
  }
  void Curve3(double controlX, double controlY, double x, double y) const {
    Call(&TAggRendererOperations::Curve3, controlX, controlY, x, y);
  }
  void Curve4(double control1X, double control1Y, double control2X, double control2Y, double x, double y) const {
    Call(&TAggRendererOperations::Curve4, control1X, control1Y, control2X, control2Y, x, y);
  }
  void ClosePolygon() const { Call(&TAggRendererOperations::ClosePolygon); }
  void DrawPath(int32_t mode) const { Call(&TAggRendererOperations::DrawPath, mode); }
  void LinearGradient(double x1, double y1, double x2, double y2, int32_t flag) const {
    Call(&TAggRendererOperations::LinearGradient, x1, y1, x2, y2, flag);
  }
  void RadialGradient(double cx, double cy, double r, int32_t flag) const {
    Call(&TAggRendererOperations::RadialGradient, cx, cy, r, flag);
  }
  void RadialGradientEx(double cx, double cy, double r, double angle, double aspect, int32_t flag) const {
    Call(&TAggRendererOperations::RadialGradientEx, cx, cy, r, angle, aspect, flag);
  }

 private:
  // Params comes from the table entry and Args from the caller, deduced separately so that the
  // types may differ; each argument is cast to the type the entry declares. A wrong number of
  // arguments does not compile.
  template <class... Params, class... Args>
  void Call(void (*TAggRendererOperations::*operation)(TAggRenderer*, Params...), Args... args) const {
    // Only the renderer is tested: one that is present must come with a table in which the called
    // entry is set.
    if (R) (R->Operations->*operation)(R, static_cast<Params>(args)...);
  }

  TAggRenderer* R;
};
