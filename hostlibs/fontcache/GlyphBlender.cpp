#include "hostlibs/fontcache/GlyphBlender.h"

#include <algorithm>
#include <cstring>

namespace {

// x / 255 rounded, exact for every x up to 255 × 255.
uint32_t DivideBy255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

struct TSource {
  uint32_t Channels[4];  // blue, green, red, alpha, each at most alpha

  explicit TSource(uint32_t colour) {
    const uint32_t alpha = colour >> 24;
    for (int c = 0; c < 4; ++c) Channels[c] = std::min((colour >> (8 * c)) & 0xFF, alpha);
  }
};

uint32_t Blend(uint32_t destination, const TSource& source, uint32_t weight) {
  const uint32_t alpha = (source.Channels[3] * weight + 128) >> 8;
  const uint32_t keep = 255 - alpha;
  uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t channel = (source.Channels[c] * weight + 128) >> 8;
    result |= (channel + DivideBy255(((destination >> (8 * c)) & 0xFF) * keep)) << (8 * c);
  }
  return result;
}

}  // namespace

void BlendCoverage(const TPixelTarget& target, const TCoverage& coverage, int64_t x, int64_t y, const TPaint& paint) {
  if (coverage.Empty() || paint.Opacity <= 0) return;
  const int64_t left = x + coverage.Left;
  const int64_t top = y + coverage.Top;
  const int64_t firstColumn = std::max<int64_t>(0, -left);
  const int64_t lastColumn = std::min<int64_t>(coverage.Width, target.Width - left);
  const int64_t firstRow = std::max<int64_t>(0, -top);
  const int64_t lastRow = std::min<int64_t>(coverage.Height, target.Height - top);
  if (firstColumn >= lastColumn || firstRow >= lastRow) return;
  const TSource source(paint.Colour);
  const auto opacity = static_cast<uint32_t>(paint.Opacity);
  for (int64_t row = firstRow; row < lastRow; ++row) {
    uint8_t* line = target.Pixels + (top + row) * target.Stride + (left + firstColumn) * 4;
    const uint8_t* values = &coverage.At(static_cast<int32_t>(firstColumn), static_cast<int32_t>(row));
    for (int64_t column = firstColumn; column < lastColumn; ++column, line += 4) {
      const uint32_t value = *values++;
      if (value == 0) continue;
      const uint32_t weight = std::min<uint32_t>(256, ((value + (value >> 7)) * opacity + 128) >> 8);
      uint32_t pixel;
      std::memcpy(&pixel, line, 4);
      pixel = Blend(pixel, source, weight);
      std::memcpy(line, &pixel, 4);
    }
  }
}
