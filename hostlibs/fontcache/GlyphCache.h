#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "hostlibs/fontcache/GlyphFilter.h"
#include "hostlibs/fontcache/GlyphRasterizer.h"

// A glyph as the text operation draws it, rasterised and filtered once.
struct TGlyph {
  TCoverage Body;
  TCoverage Halo;
  double Advance = 0;
  uint32_t Index = 0;  // in the face; 0 for a character the face lacks
  bool Drawable() const { return !Body.Empty() || !Halo.Empty(); }
};

// The glyphs of one font object by character. References stay valid until Clear.
class TGlyphCache {
 public:
  TGlyphCache(TGlyphRasterizer& rasterizer, const TGlyphFilter& filter);
  ~TGlyphCache();
  TGlyphCache(const TGlyphCache&) = delete;
  TGlyphCache& operator=(const TGlyphCache&) = delete;

  // Counts a hit, or a miss that rasterises the glyph.
  const TGlyph& Find(char32_t codePoint);
  void Clear();

 private:
  const TGlyph& Rasterize(char32_t codePoint);

  TGlyphRasterizer& FRasterizer;
  const TGlyphFilter& FFilter;
  std::unordered_map<char32_t, TGlyph> FGlyphs;
  std::array<const TGlyph*, 128> FAscii{};  // the common case without hashing
  int64_t FBytes = 0;
};
