#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hostlibs/dsp/AggInclude.h"
#include "hostlibs/dsp/AggRenderer.h"

using TAggGradientTable = std::array<TAggGradientEntry, AggGradientTableSize>;

enum class TAggGradientShape { Linear, Radial };

// A gradient fixed in device space: the map from a pixel to the gradient's unit space, where a linear
// gradient runs along x from 0 to 1 and a radial one has the unit circle as its outer edge.
struct TAggGradient {
  agg::trans_affine DeviceToUnit;
  TAggGradientShape Shape;
  int32_t Kind;

  // Empty when the geometry collapses (a zero-length axis, a zero radius): such a gradient has no
  // direction to run along.
  static std::optional<TAggGradient> Linear(double x1, double y1, double x2, double y2,
                                            const agg::trans_affine& toDevice, int32_t kind);
  static std::optional<TAggGradient> Elliptic(double cx, double cy, double r, double angle, double aspect,
                                              const agg::trans_affine& toDevice, int32_t kind);

  // The position 0..1 along the gradient of the device point (x, y), not yet limited.
  double PositionAt(double x, double y) const;
};

// Colours a span of pixels from a gradient and its table, for AGG's scanline renderer.
class TAggGradientSpan {
 public:
  TAggGradientSpan(const TAggGradient& gradient, const TAggGradientTable& table);
  void prepare() {}
  void generate(agg::rgba8* span, int x, int y, unsigned length) const;

 private:
  const TAggGradient& Gradient;
  std::array<agg::rgba8, AggGradientTableSize> Colours;
};
