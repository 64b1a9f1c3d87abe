/*
 * Turns drawing calls into antialiased pixels through AGG. A shape stays in user space while its
 * curves are flattened and its stroke or contour is built; only then is it transformed to bitmap
 * coordinates, rasterized and blended through the clipped base renderer. Fill and Stroke are where
 * every drawing call ends up, and both do nothing until Attach has supplied a usable bitmap.
 * Colours, widths, transform and gradients persist between calls, so the order of setters and
 * drawing calls matters.
 */
#include "hostlibs/dsp/AggCanvas.h"

// AGG's path storage fills a vertex through out-parameters that GCC cannot follow once it inlines the
// vertex loops into this unit; the warning is about AGG's code, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t OpaqueBlack = 0xFF000000;
constexpr int32_t BytesPerPixel = 4;

enum : int32_t { DrawFill = 0, DrawStroke = 1, DrawFillAndStroke = 2, DrawRimThenFace = 3 };
enum : int32_t { FlagSecondGradient = 0, FlagFillGradient = 1 };

// Value 0 and unknown values give the butt cap, which is also a new canvas's cap.
agg::line_cap_e CapForValue(int32_t cap) {
  switch (cap) {
    case 1:
      return agg::square_cap;
    case 2:
      return agg::round_cap;
    default:
      return agg::butt_cap;
  }
}

agg::line_join_e JoinForValue(int32_t join) {
  switch (join) {
    case 1:
      return agg::round_join;
    case 2:
      return agg::bevel_join;
    default:
      return agg::miter_join;
  }
}

}  // namespace

TAggCanvas::TAggCanvas()
    : Pixels(Buffer, agg::comp_op_src_over),
      Base(Pixels),
      FillColour(AggCompositing::PremultipliedColour(OpaqueWhite)),
      LineColour(AggCompositing::PremultipliedColour(OpaqueBlack)) {}

void TAggCanvas::Attach(void* bits, int32_t width, int32_t height, int32_t stride) {
  // The stride counts bytes and must hold a full row, so a width of 100 needs at least 400; a
  // negative stride is refused. The 64-bit product cannot overflow for a huge width.
  const bool usable = bits && width > 0 && height > 0 && stride >= int64_t{width} * BytesPerPixel;
  if (usable) {
    Buffer.attach(static_cast<agg::int8u*>(bits), static_cast<unsigned>(width), static_cast<unsigned>(height), stride);
  } else {
    // With no buffer, Buffer.buf() is null, the test by which Fill, Stroke and ClipBox return
    // early.
    Buffer.attach(nullptr, 0, 0, 0);
  }
  // The base renderer takes its full box from the buffer's size, so this must follow the attach.
  // Any earlier ClipBox is lost.
  Base.reset_clipping(usable);
  Rasterizer.clip_box(0, 0, usable ? width : 0, usable ? height : 0);
}

void TAggCanvas::SetBlendMode(int32_t mode) { Pixels.comp_op(AggCompositing::OperatorForMode(mode)); }

void TAggCanvas::SetFillColour(uint32_t colour) {
  FillColour = AggCompositing::PremultipliedColour(colour);
  // Fill prefers a gradient to the plain colour, so a gradient left in place would hide the new
  // colour.
  FillGradient.reset();
}

void TAggCanvas::SetLineColour(uint32_t colour) { LineColour = AggCompositing::PremultipliedColour(colour); }

void TAggCanvas::NoLine() { LineColour.reset(); }

void TAggCanvas::NoFill() {
  FillColour.reset();
  FillGradient.reset();
}

void TAggCanvas::SetLineWidth(double width) {
  // A width that is not finite keeps the former one, and a negative one becomes 0. The width pair
  // is dropped either way, so SetWidthPair has to come after this call.
  if (std::isfinite(width)) LineWidth = std::max(0.0, width);
  WidthPair.reset();
}

void TAggCanvas::SetLineCap(int32_t cap) { LineCap = CapForValue(cap); }

void TAggCanvas::SetLineJoin(int32_t join) { LineJoin = JoinForValue(join); }

void TAggCanvas::ResetTransform() { Transform.reset(); }

// Each new step applies after those already gathered. Translate(10, 0) then Scale(2, 2) sends x =
// 1 to 22; the opposite order sends it to 12.
void TAggCanvas::Rotate(double angle) { Transform *= agg::trans_affine_rotation(angle); }

void TAggCanvas::Scale(double sx, double sy) { Transform *= agg::trans_affine_scaling(sx, sy); }

void TAggCanvas::Translate(double dx, double dy) { Transform *= agg::trans_affine_translation(dx, dy); }

void TAggCanvas::Line(double x1, double y1, double x2, double y2) {
  agg::path_storage segment;
  segment.move_to(x1, y1);
  segment.line_to(x2, y2);
  // Only stroked, since a single segment encloses no area to fill.
  Stroke(segment);
}

void TAggCanvas::Rectangle(double x1, double y1, double x2, double y2) {
  agg::path_storage box;
  box.move_to(x1, y1);
  box.line_to(x2, y1);
  box.line_to(x2, y2);
  box.line_to(x1, y2);
  box.close_polygon();
  DrawShape(box);
}

void TAggCanvas::RoundedRect(double x1, double y1, double x2, double y2, double radius) {
  agg::rounded_rect outline(x1, y1, x2, y2, std::max(0.0, radius));
  // Shrinks a radius too large for the box: a box 10 high and at least as wide turns radius 8 into
  // 5.
  outline.normalize_radius();
  outline.approximation_scale(ApproximationScale());
  agg::path_storage shape;
  shape.concat_path(outline);
  DrawShape(shape);
}

void TAggCanvas::Ellipse(double cx, double cy, double rx, double ry) {
  agg::path_storage shape;
  agg::ellipse outline(cx, cy, std::abs(rx), std::abs(ry));
  outline.approximation_scale(ApproximationScale());
  shape.concat_path(outline);
  DrawShape(shape);
}

void TAggCanvas::Arc(double cx, double cy, double rx, double ry, double start, double sweep) {
  // The direction follows the sweep's sign, because AGG adds full turns when the end angle lies on
  // the wrong side of the start. The arc stays open: its fill is closed by the chord, while its
  // stroke leaves the chord out.
  agg::arc curve(cx, cy, std::abs(rx), std::abs(ry), start, start + sweep, sweep >= 0);
  curve.approximation_scale(ApproximationScale());
  agg::path_storage shape;
  shape.concat_path(curve);
  DrawShape(shape);
}

void TAggCanvas::ResetPath() { Path.remove_all(); }

void TAggCanvas::MoveTo(double x, double y) { Path.move_to(x, y); }

void TAggCanvas::LineTo(double x, double y) { Path.line_to(x, y); }

void TAggCanvas::HLineTo(double x) { Path.hline_to(x); }

void TAggCanvas::ArcTo(double rx, double ry, double angle, int32_t largeArc, int32_t sweep, double x, double y) {
  Path.arc_to(rx, ry, angle, largeArc != 0, sweep != 0, x, y);
}

void TAggCanvas::Curve3(double controlX, double controlY, double x, double y) { Path.curve3(controlX, controlY, x, y); }

void TAggCanvas::Curve4(double control1X, double control1Y, double control2X, double control2Y, double x, double y) {
  Path.curve4(control1X, control1Y, control2X, control2Y, x, y);
}

void TAggCanvas::AddEllipse(double cx, double cy, double rx, double ry, int32_t clockwise) {
  // The ellipse generator's own "clockwise" counts with y upwards; on the top-down bitmap it is the
  // opposite turn.
  agg::ellipse outline(cx, cy, std::abs(rx), std::abs(ry), 0, clockwise == 0);
  // Flattening uses the transform in force now, although the points are transformed only when the
  // path is drawn. Set the scale before adding the ellipse.
  outline.approximation_scale(ApproximationScale());
  // Under the non-zero rule of Fill, an ellipse turning against the outline around it cuts a hole.
  Path.concat_path(outline);
}

void TAggCanvas::ClosePolygon() { Path.close_polygon(); }

// The path survives drawing, so it can be drawn again; ResetPath starts a new one.
void TAggCanvas::DrawPath(int32_t mode) {
  switch (mode) {
    case DrawFill:
      Fill(Path);
      break;
    case DrawStroke:
      Stroke(Path);
      break;
    case DrawFillAndStroke:
      Fill(Path);
      Stroke(Path);
      break;
    case DrawRimThenFace:
      Fill(Path);
      // The second gradient moves into the fill slot and leaves its own empty, ready for the next
      // fill, the face. If none was set, that fill falls back to the plain colour.
      FillGradient = std::exchange(SecondGradient, std::nullopt);
      break;
    default:
      break;
  }
}

// Returns a writable pointer into a table the canvas owns, or null for an unknown kind. Entries
// are read when a shape is rendered, so changes show in later drawing.
TAggGradientEntry* TAggCanvas::GradientTable(int32_t kind) {
  if (kind != FlagSecondGradient && kind != FlagFillGradient) return nullptr;
  return Tables[static_cast<size_t>(kind)].data();
}

void TAggCanvas::LinearGradient(double x1, double y1, double x2, double y2, int32_t flag) {
  // The gradient is placed with the transform of this moment; later transform calls move shapes
  // but not the gradient.
  SetGradient(TAggGradient::Linear(x1, y1, x2, y2, UserToDevice(), flag), flag);
}

void TAggCanvas::RadialGradient(double cx, double cy, double r, int32_t flag) {
  SetGradient(TAggGradient::Elliptic(cx, cy, r, 0, 1, UserToDevice(), flag), flag);
}

void TAggCanvas::RadialGradientEx(double cx, double cy, double r, double angle, double aspect, int32_t flag) {
  SetGradient(TAggGradient::Elliptic(cx, cy, r, angle, aspect, UserToDevice(), flag), flag);
}

void TAggCanvas::ClipBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!Buffer.buf()) return;
  if (x2 <= x1 || y2 <= y1) {
    // A box left of and above the bitmap clips to nothing, which the base renderer keeps as an empty box.
    Base.clip_box(-1, -1, -1, -1);
  } else {
    // The caller's right and bottom edges are exclusive, the base renderer's inclusive: 0 to 10
    // covers pixels 0 to 9.
    Base.clip_box(x1, y1, x2 - 1, y2 - 1);
  }
  // The rasterizer works with edges, so nothing is subtracted. Taking the maximum collapses a
  // reversed box to no width or height, where AGG would swap its corners.
  Rasterizer.clip_box(x1, y1, std::max(x1, x2), std::max(y1, y2));
}

void TAggCanvas::SetScale(double factor) {
  if (std::isfinite(factor) && factor > 0) GlobalScale = factor;
}

void TAggCanvas::SetWidthPair(double outside, double total) {
  if (std::isfinite(outside) && std::isfinite(total)) WidthPair = TWidthPair{outside, total};
}

agg::trans_affine TAggCanvas::UserToDevice() const {
  agg::trans_affine toDevice = Transform;
  // Applied last, so the global factor also enlarges translations: a shift of 10 at factor 2 moves
  // 20 pixels.
  toDevice *= agg::trans_affine_scaling(GlobalScale);
  return toDevice;
}

// Curves and round joins are flattened finely enough for the size they reach on the bitmap.
double TAggCanvas::ApproximationScale() const { return std::max(UserToDevice().scale(), 1e-3); }

void TAggCanvas::SetGradient(std::optional<TAggGradient> gradient, int32_t flag) {
  // A gradient that could not be made leaves the former one in its slot.
  if (!gradient) return;
  if (flag == FlagFillGradient) FillGradient = gradient;
  if (flag == FlagSecondGradient) SecondGradient = gradient;
}

void TAggCanvas::DrawShape(agg::path_storage& shape) {
  // The stroke comes second so that it lies over the edge of the fill.
  Fill(shape);
  Stroke(shape);
}

void TAggCanvas::Fill(agg::path_storage& shape) {
  if (!Buffer.buf() || (!FillGradient && !FillColour)) return;
  Rasterizer.reset();
  // Set on each fill because OutlineBand leaves the even-odd rule behind, and resetting the
  // rasterizer does not restore it.
  Rasterizer.filling_rule(agg::fill_non_zero);
  agg::conv_curve<agg::path_storage> flattened(shape);
  flattened.approximation_scale(ApproximationScale());
  AddToRasterizer(flattened);
  if (FillGradient) {
    RenderGradient(*FillGradient);
  } else {
    RenderSolid(*FillColour);
  }
}

void TAggCanvas::Stroke(agg::path_storage& shape) {
  if (!Buffer.buf() || !LineColour) return;
  Rasterizer.reset();
  if (WidthPair) {
    OutlineBand(shape, *WidthPair);
  } else {
    StrokeCentred(shape);
  }
  RenderSolid(*LineColour);
}

void TAggCanvas::StrokeCentred(agg::path_storage& shape) {
  agg::conv_curve<agg::path_storage> flattened(shape);
  flattened.approximation_scale(ApproximationScale());
  // Stroking happens before the transform, so line widths scale with the shape, and unequal scales
  // make the line unevenly thick.
  agg::conv_stroke<agg::conv_curve<agg::path_storage>> stroke(flattened);
  stroke.width(LineWidth);
  stroke.line_cap(LineCap);
  stroke.line_join(LineJoin);
  stroke.approximation_scale(ApproximationScale());
  Rasterizer.filling_rule(agg::fill_non_zero);
  AddToRasterizer(stroke);
}

// The band between the outline pushed outwards by `Outside` and pulled inwards by the rest of the width:
// both offsets keep the outline's turn, so the even-odd rule leaves exactly the band.
void TAggCanvas::OutlineBand(agg::path_storage& shape, const TWidthPair& pair) {
  agg::conv_curve<agg::path_storage> flattened(shape);
  flattened.approximation_scale(ApproximationScale());
  const auto offset = [&](double distance) {
    agg::conv_contour<agg::conv_curve<agg::path_storage>> contour(flattened);
    // The contour generator takes the width of a stroke, twice the distance it moves the outline.
    contour.width(2 * distance);
    // Makes a positive distance grow the shape whichever way it was drawn.
    contour.auto_detect_orientation(true);
    contour.line_join(LineJoin);
    contour.approximation_scale(ApproximationScale());
    AddToRasterizer(contour);
  };
  Rasterizer.filling_rule(agg::fill_even_odd);
  offset(pair.Outside);
  // For an outside of 1 and a total of 3 the offsets are 1 and -2, giving a band 3 wide.
  offset(pair.Outside - pair.Total);
}

template <class VertexSource>
void TAggCanvas::AddToRasterizer(VertexSource& userSpace) {
  // The converter keeps a pointer to the matrix, so it needs a named variable that lives through
  // add_path.
  agg::trans_affine toDevice = UserToDevice();
  agg::conv_transform<VertexSource> device(userSpace, toDevice);
  Rasterizer.add_path(device);
}

void TAggCanvas::RenderSolid(const agg::rgba8& colour) {
  agg::render_scanlines_aa_solid(Rasterizer, Scanline, Base, colour);
}

void TAggCanvas::RenderGradient(const TAggGradient& gradient) {
  // The table follows the gradient's own kind, not the slot holding it, so a gradient moved by
  // DrawPath keeps its colours.
  TAggGradientSpan span(gradient, Tables[static_cast<size_t>(gradient.Kind)]);
  agg::render_scanlines_aa(Rasterizer, Scanline, Base, Spans, span);
}
