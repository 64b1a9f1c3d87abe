#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "hostlibs/fontcache/Coverage.h"
#include "hostlibs/fontcache/FontFile.h"
#include "hostlibs/fontcache/FontStyle.h"

struct FT_FaceRec_;

static_assert(std::has_single_bit(static_cast<uint32_t>(FontSubpixelPhases)));

// Vertical measures of a face at the font object's size, in pixels.
struct TFaceMetrics {
  double Ascender = 0;
  double Descender = 0;  // below the baseline, positive
  double CapHeight = 0;
  double XHeight = 0;
  double DigitAdvance = 0;
  double MaxAdvance = 0;
  double LineHeight() const { return Ascender + Descender; }
};

// A step along the line, in pixels: as the layout counts it (whole pixels where the hinting fits advances to
// the grid) and as the glyphs are drawn (the font's own, where the hinting leaves the horizontal alone).
struct TAdvance {
  double Layout = 0;
  double Drawn = 0;
};

// One face of a font file at the size, stretch, weight, slant and hinting of a style. Without a usable face
// (no file, not a font, a size the file cannot take) every glyph is empty and takes no room, and the metrics
// are those of a typical face of the style's height. Not thread-safe: the font object serialises its use.
class TGlyphRasterizer {
 public:
  TGlyphRasterizer(std::shared_ptr<const TFontFile> file, const TFontStyle& style);
  ~TGlyphRasterizer();
  TGlyphRasterizer(const TGlyphRasterizer&) = delete;
  TGlyphRasterizer& operator=(const TGlyphRasterizer&) = delete;

  // 0 for a character the face does not have (its "missing" glyph).
  uint32_t GlyphIndex(char32_t codePoint) const;
  bool HasGlyph(char32_t codePoint) const;
  TAdvance Advance(uint32_t glyphIndex);
  // The sub-pixel phases a glyph is drawn at, a power of two: FontSubpixelPhases, or 1 where the hinting fits
  // stems to the pixel grid horizontally, so that they stay on it.
  int32_t Phases() const;
  // The glyph's coverage with its origin `phase` / Phases() of a pixel right of the coverage's own origin.
  TCoverage Rasterize(uint32_t glyphIndex, int32_t phase);
  // The pair adjustment the face's kerning table gives; 0 without one. Remembered, as the table is searched
  // and scaled on every lookup.
  TAdvance Kerning(uint32_t leftIndex, uint32_t rightIndex) const {
    if (FKerning.empty() || leftIndex == 0 || rightIndex == 0) return {};
    const uint64_t pair = (uint64_t{leftIndex} << 32) | rightIndex;
    const TKerningSlot& slot = FKerning[(leftIndex * 31 + rightIndex) & (KerningSlots - 1)];
    return slot.Pair == pair ? slot.Value : RememberKerning(leftIndex, rightIndex);
  }
  const TFaceMetrics& Metrics() const { return FMetrics; }

 private:
  bool OpenFace();
  void MeasureFace();
  void MeasureWithoutFace();
  int32_t LayoutLoadFlags() const;
  int32_t DrawingLoadFlags() const;
  bool FractionalAdvances() const;

  TAdvance RememberKerning(uint32_t leftIndex, uint32_t rightIndex) const;
  TAdvance LookUpKerning(uint32_t leftIndex, uint32_t rightIndex) const;

  // Direct-mapped by pair; a power of two, so that a pair's slot is a mask away.
  static constexpr size_t KerningSlots = 1024;
  static_assert(std::has_single_bit(KerningSlots));
  struct TKerningSlot {
    uint64_t Pair = ~uint64_t{0};
    TAdvance Value;
  };

  std::shared_ptr<const TFontFile> FFile;
  TFontStyle FStyle;
  FT_FaceRec_* FFace = nullptr;
  TFaceMetrics FMetrics;
  mutable std::vector<TKerningSlot> FKerning;  // empty without a kerning table
};
