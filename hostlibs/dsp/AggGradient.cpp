#include "hostlibs/dsp/AggGradient.h"

#include <algorithm>
#include <cmath>

#include "hostlibs/dsp/AggCompositing.h"

namespace {

std::optional<TAggGradient> FromUnitSpace(agg::trans_affine unitToUser, const agg::trans_affine& toDevice,
                                          TAggGradientShape shape, int32_t kind) {
  unitToUser *= toDevice;
  // The determinant, not the diagonal: a gradient turned a quarter has zeros there and is still sound.
  if (!(std::abs(unitToUser.determinant()) > 1e-12)) return std::nullopt;
  unitToUser.invert();
  return TAggGradient{unitToUser, shape, kind};
}

size_t TableIndex(double position) {
  if (!(position > 0)) return 0;
  return static_cast<size_t>(std::nearbyint(std::min(position, 1.0) * (AggGradientTableSize - 1)));
}

// Table entries keep colours times 128 in signed 16 bits, so a filled table may run past black or white.
uint8_t Channel(int16_t scaled) { return static_cast<uint8_t>(std::clamp(std::nearbyint(scaled / 128.0), 0.0, 255.0)); }

agg::rgba8 EntryColour(const TAggGradientEntry& entry) {
  const auto byte = [](int16_t scaled, int shift) { return static_cast<uint32_t>(Channel(scaled)) << shift; };
  return AggCompositing::PremultipliedColour(byte(entry.Alpha, 24) | byte(entry.Red, 16) | byte(entry.Green, 8) |
                                             byte(entry.Blue, 0));
}

}  // namespace

std::optional<TAggGradient> TAggGradient::Linear(double x1, double y1, double x2, double y2,
                                                 const agg::trans_affine& toDevice, int32_t kind) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Unit x runs from the start point to the end point; unit y is the perpendicular of the same length.
  return FromUnitSpace(agg::trans_affine(dx, dy, -dy, dx, x1, y1), toDevice, TAggGradientShape::Linear, kind);
}

std::optional<TAggGradient> TAggGradient::Elliptic(double cx, double cy, double r, double angle, double aspect,
                                                   const agg::trans_affine& toDevice, int32_t kind) {
  agg::trans_affine unitToUser = agg::trans_affine_scaling(r * aspect, r);
  unitToUser *= agg::trans_affine_rotation(angle);
  unitToUser *= agg::trans_affine_translation(cx, cy);
  return FromUnitSpace(unitToUser, toDevice, TAggGradientShape::Radial, kind);
}

double TAggGradient::PositionAt(double x, double y) const {
  DeviceToUnit.transform(&x, &y);
  return Shape == TAggGradientShape::Linear ? x : std::hypot(x, y);
}

TAggGradientSpan::TAggGradientSpan(const TAggGradient& gradient, const TAggGradientTable& table) : Gradient(gradient) {
  std::transform(table.begin(), table.end(), Colours.begin(), EntryColour);
}

void TAggGradientSpan::generate(agg::rgba8* span, int x, int y, unsigned length) const {
  const double centreY = y + 0.5;
  for (unsigned i = 0; i < length; ++i) {
    span[i] = Colours[TableIndex(Gradient.PositionAt(x + i + 0.5, centreY))];
  }
}
