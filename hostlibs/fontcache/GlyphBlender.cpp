#include "hostlibs/fontcache/GlyphBlender.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Coverage times opacity, limited to full weight (256).
uint32_t Weight(uint32_t coverage, uint32_t opacity) {
  return std::min<uint32_t>(256, ((coverage + (coverage >> 7)) * opacity + 128) >> 8);
}

// The paint's colour, split, and its opacity, for every row of a glyph.
struct TRowPaint {
  uint32_t Colour;
  TChannelPairs Source;
  uint32_t Opacity;
};

void BlendPixel(uint8_t* pixel, uint8_t coverage, const TRowPaint& paint) {
  if (coverage == 0) return;
  uint32_t value;
  std::memcpy(&value, pixel, 4);
  value = Blend(value, paint.Source, Weight(coverage, paint.Opacity));
  std::memcpy(pixel, &value, 4);
}

struct TScalarRows {
  explicit TScalarRows(const TRowPaint& paint) : Paint(paint) {}
  void operator()(uint8_t* pixels, const uint8_t* coverage, int64_t count) const {
    for (int64_t i = 0; i < count; ++i) BlendPixel(pixels + 4 * i, coverage[i], Paint);
  }
  const TRowPaint Paint;
};

#if defined(__SSE2__)

// The scalar formula in 16-bit lanes, two pixels per register: every intermediate stays below 65536, as
// in the scalar lanes, so the results are the same bytes.
struct TVectorRows {
  explicit TVectorRows(const TRowPaint& paint)
      : Paint(paint), Source(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(paint.Colour)), Zero)) {}

  void operator()(uint8_t* pixels, const uint8_t* coverage, int64_t count) const {
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
      uint32_t four;
      std::memcpy(&four, coverage + i, 4);
      if (four == 0) continue;
      auto* place = reinterpret_cast<__m128i*>(pixels + 4 * i);
      const __m128i destination = _mm_loadu_si128(place);
      const __m128i low = Pair(_mm_unpacklo_epi8(destination, Zero), coverage[i], coverage[i + 1]);
      const __m128i high = Pair(_mm_unpackhi_epi8(destination, Zero), coverage[i + 2], coverage[i + 3]);
      _mm_storeu_si128(place, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) BlendPixel(pixels + 4 * i, coverage[i], Paint);
  }

  __m128i Pair(__m128i destination, uint8_t first, uint8_t second) const {
    const auto w0 = static_cast<int16_t>(Weight(first, Paint.Opacity));
    const auto w1 = static_cast<int16_t>(Weight(second, Paint.Opacity));
    const __m128i weights = _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0);
    const __m128i scaled = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(Source, weights), Half), 8);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(destination, _mm_sub_epi16(Full, alpha)), Half);
    return _mm_add_epi16(scaled, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
  }

  const TRowPaint Paint;
  const __m128i Zero = _mm_setzero_si128();
  const __m128i Half = _mm_set1_epi16(128);
  const __m128i Full = _mm_set1_epi16(255);
  const __m128i Source;
};

#else

using TVectorRows = TScalarRows;

#endif

// The rows and columns of the coverage that land on the target, each row handed to a `Rows` blender.
template <class Rows>
void BlendClipped(const TPixelTarget& target, const TCoverage& coverage, int64_t x, int64_t y, const TPaint& paint) {
  if (coverage.Empty() || paint.Opacity <= 0) return;
  const int64_t left = x + coverage.Left;
  const int64_t top = y + coverage.Top;
  const int64_t firstColumn = std::max<int64_t>(0, -left);
  const int64_t lastColumn = std::min<int64_t>(coverage.Width, target.Width - left);
  const int64_t firstRow = std::max<int64_t>(0, -top);
  const int64_t lastRow = std::min<int64_t>(coverage.Height, target.Height - top);
  if (firstColumn >= lastColumn || firstRow >= lastRow) return;
  const uint32_t colour = Premultiplied(paint.Colour);
  const Rows rows(TRowPaint{colour, Split(colour), static_cast<uint32_t>(paint.Opacity)});
  for (int64_t row = firstRow; row < lastRow; ++row) {
    uint8_t* pixels = target.Pixels + (top + row) * target.Stride + (left + firstColumn) * 4;
    rows(pixels, &coverage.At(static_cast<int32_t>(firstColumn), static_cast<int32_t>(row)), lastColumn - firstColumn);
  }
}

}  // namespace

void BlendCoverage(const TPixelTarget& target, const TCoverage& coverage, int64_t x, int64_t y, const TPaint& paint) {
  BlendClipped<TVectorRows>(target, coverage, x, y, paint);
}

void BlendCoverageScalar(const TPixelTarget& target, const TCoverage& coverage, int64_t x, int64_t y,
                         const TPaint& paint) {
  BlendClipped<TScalarRows>(target, coverage, x, y, paint);
}
