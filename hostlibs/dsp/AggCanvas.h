/*
 * Declares a canvas that keeps its drawing state between calls and renders onto memory the caller
 * supplies through Attach. Single shapes are drawn at once from temporary paths, leaving the path
 * under construction alone; longer outlines are gathered step by step and rendered by DrawPath.
 * Both ways meet in the private Fill and Stroke, which read the state as it stands at that moment.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hostlibs/dsp/AggCompositing.h"
#include "hostlibs/dsp/AggGradient.h"
#include "hostlibs/dsp/AggInclude.h"
#include "hostlibs/dsp/AggRenderer.h"

// The drawing state behind one renderer object and the operations of its table, in C++ terms. The
// conventions (units, transform order, gradient slots, DrawPath modes) are those of AggRenderer.h.
class TAggCanvas {
 public:
  TAggCanvas();

  void Attach(void* bits, int32_t width, int32_t height, int32_t stride);
  void SetBlendMode(int32_t mode);
  void SetFillColour(uint32_t colour);
  void SetLineColour(uint32_t colour);
  void NoLine();
  void NoFill();
  void SetLineWidth(double width);
  void SetLineCap(int32_t cap);
  void SetLineJoin(int32_t join);
  void ResetTransform();
  void Rotate(double angle);
  void Scale(double sx, double sy);
  void Translate(double dx, double dy);

  void Line(double x1, double y1, double x2, double y2);
  void Rectangle(double x1, double y1, double x2, double y2);
  void RoundedRect(double x1, double y1, double x2, double y2, double radius);
  void Ellipse(double cx, double cy, double rx, double ry);
  void Arc(double cx, double cy, double rx, double ry, double start, double sweep);

  void ResetPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void HLineTo(double x);
  void ArcTo(double rx, double ry, double angle, int32_t largeArc, int32_t sweep, double x, double y);
  void Curve3(double controlX, double controlY, double x, double y);
  void Curve4(double control1X, double control1Y, double control2X, double control2Y, double x, double y);
  void AddEllipse(double cx, double cy, double rx, double ry, int32_t clockwise);
  void ClosePolygon();
  void DrawPath(int32_t mode);

  TAggGradientEntry* GradientTable(int32_t kind);
  void LinearGradient(double x1, double y1, double x2, double y2, int32_t flag);
  void RadialGradient(double cx, double cy, double r, int32_t flag);
  void RadialGradientEx(double cx, double cy, double r, double angle, double aspect, int32_t flag);

  void ClipBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void SetScale(double factor);
  void SetWidthPair(double outside, double total);

 private:
  // Outside is how far the band reaches beyond the outline, and Total is its whole width, both in
  // user units.
  struct TWidthPair {
    double Outside;
    double Total;
  };

  agg::trans_affine UserToDevice() const;
  double ApproximationScale() const;
  void SetGradient(std::optional<TAggGradient> gradient, int32_t flag);

  void DrawShape(agg::path_storage& shape);
  void Fill(agg::path_storage& shape);
  void Stroke(agg::path_storage& shape);
  void StrokeCentred(agg::path_storage& shape);
  void OutlineBand(agg::path_storage& shape, const TWidthPair& pair);
  template <class VertexSource>
  void AddToRasterizer(VertexSource& userSpace);
  void RenderSolid(const agg::rgba8& colour);
  void RenderGradient(const TAggGradient& gradient);

  // These three stay in this order: members are built as declared, and Pixels is constructed from
  // Buffer and Base from Pixels.
  agg::rendering_buffer Buffer;
  TAggPixelFormat Pixels;
  agg::renderer_base<TAggPixelFormat> Base;
  // Clipping in doubles before the conversion to subpixels keeps far-away coordinates exact.
  agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> Rasterizer;
  agg::scanline_u8 Scanline;
  agg::span_allocator<agg::rgba8> Spans;
  // Holds untransformed user coordinates, so a transform set after the points still applies when
  // they are drawn.
  agg::path_storage Path;

  agg::trans_affine Transform;
  // Kept apart from Transform, so ResetTransform leaves it in place; always finite and above zero.
  double GlobalScale = 1;
  // An empty colour switches that part of the drawing off, except that a fill gradient still fills
  // without a fill colour.
  std::optional<agg::rgba8> FillColour;
  std::optional<agg::rgba8> LineColour;
  std::optional<TAggGradient> FillGradient;
  // Waits here until DrawPath's rim mode moves it into FillGradient.
  std::optional<TAggGradient> SecondGradient;
  // Indexed by the gradient flag: 0 for the second gradient, 1 for the fill gradient.
  std::array<TAggGradientTable, 2> Tables{};
  double LineWidth = 1;
  // While set, it replaces LineWidth and the centred stroke; SetLineWidth clears it.
  std::optional<TWidthPair> WidthPair;
  agg::line_cap_e LineCap = agg::butt_cap;
  agg::line_join_e LineJoin = agg::miter_join;
};
