#pragma once

#include <cstddef>
#include <cstdint>

// The vector renderer of the DSP library as its callers see it: an object whose first word points to a
// table of plain C function pointers, each taking the renderer first. Nothing of the rasteriser behind it
// shows here, so the plug-in's binding includes this header alone.
//
// Conventions of every operation:
// - Coordinates are doubles in pixels of the attached bitmap, pixel (x, y) covering [x, x + 1) × [y, y + 1),
//   y growing downwards; they pass through the current transform, then through the global scale.
// - Colours are DIB colours 0xAARRGGBB with premultiplied channels; a channel above alpha is limited to it.
// - Angles are radians. A positive angle turns the x axis towards the y axis, which on the top-down bitmap
//   is clockwise. Rotate follows it; Arc runs through the points (cx + rx cos a, cy + ry sin a) for a from
//   start to start + sweep; ArcTo's sweep flag set (SVG's) turns the same way. AddEllipse's clockwise is
//   clockwise as seen on the bitmap.
// - Transform: ResetTransform makes it the identity; Rotate, Scale and Translate each apply after what is
//   already there, so a point passes through the operations in the order they were called.
// - Line caps: 0 butt, 1 square, 2 round. Line joins: 0 miter, 1 round, 2 bevel. Other values: butt, miter.
// - Shapes (Rectangle, RoundedRect, Ellipse, Arc) draw at once: filled unless NoFill, stroked unless NoLine.
//   Line only strokes. SetFillColour and SetLineColour switch the fill and the stroke back on.
// - Gradients: the flag names the slot and its table. A gradient set with flag 1 is the fill gradient and
//   paints with GradientTable(1); one set with flag 0 waits in the second slot and paints with
//   GradientTable(0). The geometry is taken through the transform in force at the call; the table is read
//   when drawing, so it may be filled after the call. SetFillColour and NoFill end gradient filling.
//   The table entry at axis position t (0 at the start point or centre, 1 at the end point or radius) is
//   round(t × 255), limited to 0..255. RadialGradientEx's ellipse has the radius r × aspect along its own
//   x axis and r along its y axis, turned by the angle; RadialGradient is its circle. A gradient without
//   extent (a zero-length axis, a zero radius) is ignored.
// - DrawPath modes: 0 fill, 1 stroke, 2 fill then stroke, 3 fill with the fill gradient, then hand the fill
//   over to the second slot's gradient (or to the fill colour when none waits there): a rim and the face
//   inside it take one set-up of two gradients.
//   The path stays after drawing until ResetPath. Fills use the non-zero winding rule, so an ellipse added
//   counter-clockwise inside a clockwise one cuts a hole.
// - SetWidthPair (outside, total) outlines each subpath as a closed shape: a band of the total width whose
//   outer edge lies `outside` beyond the outline. SetLineWidth returns to centred strokes.
// - SetScale multiplies every coordinate, radius and width by the factor, after the transform (curves are
//   flattened for the size they reach); factors that are not positive and finite are ignored.
// - Blend modes: 28 source-over of premultiplied colours, 15 screen, 16 overlay, 21 hard light; any other
//   value is source-over.
// - ClipBox (left, top, right, bottom), right and bottom exclusive: no pixel outside it changes. Attach
//   resets it to the whole bitmap.
// Every operation survives any argument: nothing is thrown back, a failing call draws nothing.

extern "C" {

struct TAggGradientEntry {
  // Channels of a DIB colour times 128; values outside 0..255 × 128 are limited when painting.
  int16_t Blue;
  int16_t Green;
  int16_t Red;
  int16_t Alpha;
};

constexpr size_t AggGradientTableSize = 256;

struct TAggRenderer;

struct TAggRendererOperations {
  void (*Release)(TAggRenderer* self);
  void (*Attach)(TAggRenderer* self, void* bits, int32_t width, int32_t height, int32_t stride);
  void (*SetBlendMode)(TAggRenderer* self, int32_t mode);
  void (*SetFillColour)(TAggRenderer* self, uint32_t colour);
  void (*SetLineColour)(TAggRenderer* self, uint32_t colour);
  void (*NoLine)(TAggRenderer* self);
  void (*NoFill)(TAggRenderer* self);
  void (*SetLineWidth)(TAggRenderer* self, double width);
  void (*SetLineCap)(TAggRenderer* self, int32_t cap);
  void (*SetLineJoin)(TAggRenderer* self, int32_t join);
  void (*ResetTransform)(TAggRenderer* self);
  void (*Rotate)(TAggRenderer* self, double angle);
  void (*Scale)(TAggRenderer* self, double sx, double sy);
  void (*Translate)(TAggRenderer* self, double dx, double dy);
  void (*Line)(TAggRenderer* self, double x1, double y1, double x2, double y2);
  void (*Rectangle)(TAggRenderer* self, double x1, double y1, double x2, double y2);
  void (*RoundedRect)(TAggRenderer* self, double x1, double y1, double x2, double y2, double radius);
  void (*Ellipse)(TAggRenderer* self, double cx, double cy, double rx, double ry);
  void (*Arc)(TAggRenderer* self, double cx, double cy, double rx, double ry, double start, double sweep);
  void (*ResetPath)(TAggRenderer* self);
  void (*MoveTo)(TAggRenderer* self, double x, double y);
  void (*LineTo)(TAggRenderer* self, double x, double y);
  void (*HLineTo)(TAggRenderer* self, double x);
  void (*ArcTo)(TAggRenderer* self, double rx, double ry, double angle, int32_t largeArc, int32_t sweep, double x,
                double y);
  void (*Curve3)(TAggRenderer* self, double controlX, double controlY, double x, double y);
  void (*Curve4)(TAggRenderer* self, double control1X, double control1Y, double control2X, double control2Y, double x,
                 double y);
  void (*AddEllipse)(TAggRenderer* self, double cx, double cy, double rx, double ry, int32_t clockwise);
  void (*ClosePolygon)(TAggRenderer* self);
  void (*DrawPath)(TAggRenderer* self, int32_t mode);
  TAggGradientEntry* (*GradientTable)(TAggRenderer* self, int32_t kind);
  void (*LinearGradient)(TAggRenderer* self, double x1, double y1, double x2, double y2, int32_t flag);
  void (*RadialGradient)(TAggRenderer* self, double cx, double cy, double r, int32_t flag);
  void (*RadialGradientEx)(TAggRenderer* self, double cx, double cy, double r, double angle, double aspect,
                           int32_t flag);
  void (*ClipBox)(TAggRenderer* self, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void (*SetScale)(TAggRenderer* self, double factor);
  void (*SetWidthPair)(TAggRenderer* self, double outside, double total);
};

constexpr size_t AggRendererSlotCount = 36;
static_assert(sizeof(TAggRendererOperations) == AggRendererSlotCount * sizeof(void*));
static_assert(offsetof(TAggRendererOperations, DrawPath) == 28 * sizeof(void*));
static_assert(offsetof(TAggRendererOperations, SetWidthPair) == 35 * sizeof(void*));
static_assert(sizeof(TAggGradientEntry) == 8);

struct TAggRenderer {
  const TAggRendererOperations* Operations;
};

// The factory the DSP library exports. The argument is the caller's bitmap object, which the renderer
// never looks at; pixels come through Attach. The caller frees the renderer with its Release operation.
using TAggCreateInstance = TAggRenderer* (*)(void* dib);
}
