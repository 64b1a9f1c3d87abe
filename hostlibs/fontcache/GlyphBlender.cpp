#include "hostlibs/fontcache/GlyphBlender.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t Lanes = 0x00FF00FF;
constexpr uint32_t LaneHalves = 0x00800080;

// Two 8-bit channels in the 16-bit lanes of a word; no step below carries from one lane into the other.
struct TChannelPairs {
  uint32_t BlueRed;
  uint32_t GreenAlpha;
};

TChannelPairs Split(uint32_t pixel) { return {pixel & Lanes, (pixel >> 8) & Lanes}; }

// (c × weight + 128) >> 8 in each lane: at most 255 × 256 + 128.
uint32_t Scaled(uint32_t pairs, uint32_t weight) { return ((pairs * weight + LaneHalves) >> 8) & Lanes; }

// c × keep / 255 rounded in each lane, exact for every c × keep up to 255 × 255.
uint32_t ScaledBy255(uint32_t pairs, uint32_t keep) {
  const uint32_t t = pairs * keep + LaneHalves;
  return ((t + ((t >> 8) & Lanes)) >> 8) & Lanes;
}

// Source over destination with the premultiplied source at weight / 256: each channel is
// (s × weight + 128) >> 8 plus the destination's channel times (255 - that alpha) / 255, which never
// exceeds 255 because no source channel exceeds its alpha.
uint32_t Blend(uint32_t destination, const TChannelPairs& source, uint32_t weight) {
  const uint32_t blueRed = Scaled(source.BlueRed, weight);
  const uint32_t greenAlpha = Scaled(source.GreenAlpha, weight);
  const uint32_t keep = 255 - (greenAlpha >> 16);
  const TChannelPairs kept = Split(destination);
  return (blueRed + ScaledBy255(kept.BlueRed, keep)) | ((greenAlpha + ScaledBy255(kept.GreenAlpha, keep)) << 8);
}

// Each channel limited to the colour's alpha.
uint32_t Premultiplied(uint32_t colour) {
  const uint32_t alpha = colour >> 24;
  uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) result |= std::min((colour >> shift) & 0xFF, alpha) << shift;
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
  const uint32_t colour = Premultiplied(paint.Colour);
  const TChannelPairs source = Split(colour);
  const bool opaque = (colour >> 24) == 0xFF;
  const auto opacity = static_cast<uint32_t>(paint.Opacity);
  for (int64_t row = firstRow; row < lastRow; ++row) {
    uint8_t* line = target.Pixels + (top + row) * target.Stride + (left + firstColumn) * 4;
    const uint8_t* values = &coverage.At(static_cast<int32_t>(firstColumn), static_cast<int32_t>(row));
    for (int64_t column = firstColumn; column < lastColumn; ++column, line += 4) {
      const uint32_t value = *values++;
      if (value == 0) continue;
      const uint32_t weight = std::min<uint32_t>(256, ((value + (value >> 7)) * opacity + 128) >> 8);
      uint32_t pixel = colour;
      if (weight < 256 || !opaque) {
        std::memcpy(&pixel, line, 4);
        pixel = Blend(pixel, source, weight);
      }
      std::memcpy(line, &pixel, 4);
    }
  }
}
