/*
 * Turns a glyph's raw coverage into the body and the optional halo that are drawn. The constructor
 * folds sharpness and the filter's level mapping into one 256-entry table, so that Apply needs no
 * floating point per pixel. Apply maps the levels, runs the filter's neighbourhood step and
 * derives the halo from the finished body. Steps that spread coverage enlarge the bitmap and move
 * Left and Top to match, so the glyph stays in place relative to its origin.
 */
#include "hostlibs/fontcache/GlyphFilter.h"

#include <algorithm>
#include <cmath>

namespace {

// An S-curve through 0, 0.5 and 1, where sharpness 1 changes nothing and higher values push levels
// apart: at sharpness 2, 0.75 becomes 0.5625 / (0.5625 + 0.0625) = 0.9 and 0.25 becomes 0.1.
double SharpnessCurve(double coverage, double sharpness) {
  const double rising = std::pow(coverage, sharpness);
  const double falling = std::pow(1 - coverage, sharpness);
  return rising / (rising + falling);
}

double LevelMapping(TFontFilter filter, double coverage) {
  switch (filter) {
    case FontFilterDefault:
      return std::pow(coverage, 0.8);
    case FontFilterGreyscale:
      // Leaves five levels, which the table stores as 0, 64, 128, 191 and 255.
      return std::nearbyint(coverage * 4) / 4;
    default:
      return coverage;
  }
}

uint8_t ToLevel(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// The same coverage with `border` empty pixels around it, so that filters may spread into them.
TCoverage Padded(const TCoverage& source, int32_t border) {
  TCoverage padded;
  padded.Left = source.Left - border;
  padded.Top = source.Top - border;
  padded.Width = source.Width + 2 * border;
  padded.Height = source.Height + 2 * border;
  padded.Values.assign(static_cast<size_t>(padded.Width) * static_cast<size_t>(padded.Height), 0);
  for (int32_t y = 0; y < source.Height; ++y)
    std::copy_n(&source.At(0, y), source.Width, &padded.At(border, y + border));
  return padded;
}

// The [1 2 1] / 4 kernel along both axes; the result is one pixel larger on every side.
TCoverage Blurred(const TCoverage& source) {
  TCoverage padded = Padded(source, 1);
  // The horizontal pass reads `padded` and writes `across`, the vertical pass the reverse, so
  // neither reads its own output. A lone 255 becomes 64, 128, 64 across, and then 32, 64, 32 down
  // its centre column.
  TCoverage across = padded;
  for (int32_t y = 0; y < padded.Height; ++y) {
    for (int32_t x = 0; x < padded.Width; ++x) {
      const int32_t left = x > 0 ? padded.At(x - 1, y) : 0;
      const int32_t right = x + 1 < padded.Width ? padded.At(x + 1, y) : 0;
      across.At(x, y) = static_cast<uint8_t>((left + 2 * padded.At(x, y) + right + 2) / 4);
    }
  }
  for (int32_t y = 0; y < padded.Height; ++y) {
    for (int32_t x = 0; x < padded.Width; ++x) {
      const int32_t up = y > 0 ? across.At(x, y - 1) : 0;
      const int32_t down = y + 1 < padded.Height ? across.At(x, y + 1) : 0;
      padded.At(x, y) = static_cast<uint8_t>((up + 2 * across.At(x, y) + down + 2) / 4);
    }
  }
  return padded;
}

// Each pixel against its left and right neighbours: c + (2c - l - r) / 4.
TCoverage Sharpened(const TCoverage& source) {
  // Neighbours are read from the unchanged source. Flat areas inside keep their level, while a
  // pixel of 100 between 255 and 0 drops to 100 + (200 - 255) / 4 = 87.
  TCoverage result = source;
  for (int32_t y = 0; y < source.Height; ++y) {
    for (int32_t x = 0; x < source.Width; ++x) {
      const int32_t centre = source.At(x, y);
      const int32_t left = x > 0 ? source.At(x - 1, y) : 0;
      const int32_t right = x + 1 < source.Width ? source.At(x + 1, y) : 0;
      result.At(x, y) = ToLevel(centre + (2 * centre - left - right) / 4);
    }
  }
  return result;
}

// Halfway between the glyph and its blur.
TCoverage Softened(const TCoverage& source) {
  TCoverage blurred = Blurred(source);
  // Blurred adds the same one-pixel border, so equal indices mean the same pixel in both.
  const TCoverage padded = Padded(source, 1);
  for (size_t i = 0; i < blurred.Values.size(); ++i)
    blurred.Values[i] = static_cast<uint8_t>((blurred.Values[i] + padded.Values[i] + 1) / 2);
  return blurred;
}

// Moves only the origin; positive values go right and down.
TCoverage Shifted(TCoverage coverage, int32_t dx, int32_t dy) {
  coverage.Left += dx;
  coverage.Top += dy;
  return coverage;
}

// A blur of two pixels, doubled so that the halo stays visible at its edge.
TCoverage Spread(const TCoverage& source) {
  TCoverage spread = Blurred(Blurred(source));
  for (uint8_t& value : spread.Values) value = ToLevel(2 * value);
  return spread;
}

// Opacities are shares of 256: 85 is about a third, 171 about two thirds, 128 a half. The
// default's zero opacity makes Apply skip the halo.
THaloPaint HaloPaintOf(TFontFilter filter) {
  switch (filter) {
    case FontFilterLightShadow:
      return {85, false};
    case FontFilterStrongShadow:
      return {171, false};
    case FontFilterGlow:
      return {128, true};
    case FontFilterOutGlow:
      return {128, false};
    default:
      return {};
  }
}

}  // namespace

TGlyphFilter::TGlyphFilter(const TFontStyle& style) : FFilter(style.Filter), FHalo(HaloPaintOf(style.Filter)) {
  // For example, with sharpness 1 and the default filter, level 128 is stored as 147: (128 / 255)
  // ^ 0.8 × 255, rounded.
  for (size_t level = 0; level < FCurve.size(); ++level) {
    const double sharpened = SharpnessCurve(static_cast<double>(level) / 255, style.Sharpness);
    FCurve[level] = static_cast<uint8_t>(std::lround(LevelMapping(FFilter, sharpened) * 255));
  }
}

TFilteredGlyph TGlyphFilter::Apply(TCoverage raw) const {
  TFilteredGlyph glyph;
  // Blank glyphs such as a space stay without body and halo; the blurs would otherwise give them a
  // border of empty pixels.
  if (raw.Empty()) return glyph;
  for (uint8_t& value : raw.Values) value = FCurve[value];
  switch (FFilter) {
    case FontFilterSharper:
      glyph.Body = Sharpened(raw);
      break;
    case FontFilterSmoother:
      glyph.Body = Softened(raw);
      break;
    case FontFilterBlur:
      glyph.Body = Blurred(raw);
      break;
    default:
      glyph.Body = std::move(raw);
      break;
  }
  if (FHalo.Opacity > 0) glyph.Halo = Halo(glyph.Body);
  return glyph;
}

// Called only for filters with a halo opacity, so the default case serves the two glows.
TCoverage TGlyphFilter::Halo(const TCoverage& body) const {
  switch (FFilter) {
    case FontFilterLightShadow:
      return Shifted(body, 1, 1);
    case FontFilterStrongShadow:
      return Shifted(Blurred(body), 1, 1);
    default:
      return Spread(body);
  }
}
